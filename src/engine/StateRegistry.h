#pragma once
// Components register a piece of the state that scripts and end-to-end tests query. Each
// provider returns one JSON value as text; the query prints {"frame": N, name: value, ...}.
#include <functional>
#include <string>
#include <vector>

namespace pellix {

class StateRegistry {
public:
    using Provider = std::function<std::string()>;
    static void Register(const std::string& name, Provider provider);  // replaces a same-named one
    static void Unregister(const std::string& name);
    // One line of JSON: {"frame": frame, ...every provider...}.
    static std::string Query(int frame);
    static void Clear();
};

}  // namespace pellix
