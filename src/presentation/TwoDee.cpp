#include "presentation/TwoDee.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace pellix {
namespace {
#define PELLIX_TWODEE_NAME_ENTRY(name) std::string_view(#name),
constexpr std::string_view kPellixAtlas[] = {PELLIX_ATLAS_NAMES(PELLIX_TWODEE_NAME_ENTRY)};
constexpr std::string_view kPellixAtlasPre[] = {PELLIX_ATLAS_PRE_NAMES(PELLIX_TWODEE_NAME_ENTRY)};
constexpr std::string_view kCards[] = {PELLIX_ATLAS_CARDS_NAMES(PELLIX_TWODEE_NAME_ENTRY)};
constexpr std::string_view kPellixAtlasNight[] = {
    PELLIX_ATLAS_NIGHT_NAMES(PELLIX_TWODEE_NAME_ENTRY)};
constexpr std::string_view kCardsNight[] = {
    PELLIX_ATLAS_CARDS_NIGHT_NAMES(PELLIX_TWODEE_NAME_ENTRY)};
#undef PELLIX_TWODEE_NAME_ENTRY

constexpr std::span<const std::string_view> kAtlasRef[TwoDee::AtlasCount] = {
    kPellixAtlas, kPellixAtlasPre, kCards, kPellixAtlasNight, kCardsNight};

std::array<TwoDee::AtlasTable, TwoDee::AtlasCount>& Tables() {
    static std::array<TwoDee::AtlasTable, TwoDee::AtlasCount> tables;
    return tables;
}
std::array<bool, TwoDee::AtlasCount>& Attempted() {
    static std::array<bool, TwoDee::AtlasCount> attempted{};
    return attempted;
}

// Reads the art's table; pictures are matched by name, so a table in another order (or one that
// lacks or adds pictures) still gives every known picture its own rectangle.
void ReadTable(int atlas, TwoDee::AtlasTable& table) {
    const auto names = kAtlasRef[atlas];
    for (auto& r : table.rects) r.assign(names.size() * 4, 0);
    const std::string path = "Atlases/" + std::string(TwoDee::AtlasNames[atlas]) + ".json";
    std::string text;
    if (!Resources::LoadText(path, text)) {
        Log::Error("Atlas table at " + path + " not found!");
        return;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("names") || !j["names"].is_array() ||
        !j.contains("rects") || !j["rects"].is_array() || j["rects"].size() < TwoDee::ScaleCount) {
        Log::Error("Atlas table at " + path + " is damaged");
        return;
    }
    std::unordered_map<std::string_view, int> index;
    for (size_t i = 0; i < names.size(); ++i) index.emplace(names[i], static_cast<int>(i));
    const auto& fileNames = j["names"];
    int matched = 0;
    for (int s = 0; s < TwoDee::ScaleCount; ++s) {
        const auto& rects = j["rects"][s];
        if (!rects.is_array()) continue;
        for (size_t n = 0; n < fileNames.size(); ++n) {
            if (!fileNames[n].is_string() || rects.size() < (n + 1) * 4) continue;
            const auto it = index.find(fileNames[n].get_ref<const std::string&>());
            if (it == index.end()) continue;
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && rects[n * 4 + k].is_number_integer();
            if (!ok) continue;
            for (int k = 0; k < 4; ++k)
                table.rects[s][it->second * 4 + k] = rects[n * 4 + k].get<int>();
            if (s == 0) ++matched;
        }
    }
    if (j.contains("sizes") && j["sizes"].is_array()) {
        for (int s = 0; s < TwoDee::ScaleCount && s < static_cast<int>(j["sizes"].size()); ++s) {
            const auto& size = j["sizes"][s];
            if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                size[1].is_number_integer())
                table.sizes[s] = {size[0].get<int>(), size[1].get<int>()};
        }
    }
    if (matched < static_cast<int>(names.size()))
        Log::Warning("Atlas table at " + path + " lacks " + std::to_string(names.size() - matched) +
                     " pictures");
    table.loaded = true;
}
}  // namespace

std::span<const std::string_view> TwoDee::AtlasRef(int atlas) {
    if (atlas < 0 || atlas >= AtlasCount) return {};
    return kAtlasRef[atlas];
}

const TwoDee::AtlasTable& TwoDee::AtlasData(int atlas) {
    static const AtlasTable kEmpty;
    if (atlas < 0 || atlas >= AtlasCount) return kEmpty;
    if (!Attempted()[atlas]) {
        Attempted()[atlas] = true;
        ReadTable(atlas, Tables()[atlas]);
    }
    return Tables()[atlas];
}

void TwoDee::ForgetAtlasData() {
    for (auto& t : Tables()) t = AtlasTable{};
    Attempted().fill(false);
}

}  // namespace pellix
