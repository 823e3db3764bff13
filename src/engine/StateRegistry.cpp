/*
 * Keeps named providers in registration order and calls each one on a query, joining their texts
 * into one JSON object after the frame number.
 */
#include "engine/StateRegistry.h"

#include <algorithm>
#include <utility>

namespace pellix {
namespace {
struct Entry {
    std::string name;
    StateRegistry::Provider provider;
};
// Built on first use, so registering does not depend on the order of static initialisation.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

void StateRegistry::Register(const std::string& name, Provider provider) {
    for (auto& e : Entries())
        if (e.name == name) {
            // The entry keeps its place in the output.
            e.provider = std::move(provider);
            return;
        }
    Entries().push_back({name, std::move(provider)});
}

void StateRegistry::Unregister(const std::string& name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

// With one provider "score" returning 12, Query(7) gives {"frame": 7, "score": 12}. Values go in
// unquoted, so a provider must quote its own strings.
std::string StateRegistry::Query(int frame) {
    std::string out = "{\"frame\": " + std::to_string(frame);
    for (const auto& e : Entries()) {
        std::string value = e.provider ? e.provider() : "null";
        if (value.empty()) value = "null";
        out += ", " + Quote(e.name) + ": " + value;
    }
    return out + "}";
}

void StateRegistry::Clear() {
    Entries().clear();
}

}  // namespace pellix
