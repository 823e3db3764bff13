/*
 * Loads each atlas's JSON rectangle table and rearranges it into the index order of the picture
 * enums. A table is read either in place, when AtlasData first asks for it, or ahead of time on a
 * worker started by PrefetchAtlasData, which leaves a shared future in Early(). AtlasData collects
 * that result, writes the log lines gathered during the read and keeps the table in Tables().
 * These shared arrays have no lock, so they belong to the main thread; the worker and the calls
 * from StripCountLater touch only what they were handed.
 */
#include "presentation/TwoDee.h"

#include <future>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StripedPicture.h"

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

// The order must match TwoDee::AtlasNames, since one atlas number indexes both.
constexpr std::span<const std::string_view> kAtlasRef[TwoDee::AtlasCount] = {
    kPellixAtlas, kPellixAtlasPre, kCards, kPellixAtlasNight, kCardsNight};

std::array<TwoDee::AtlasTable, TwoDee::AtlasCount>& Tables() {
    static std::array<TwoDee::AtlasTable, TwoDee::AtlasCount> tables;
    return tables;
}
// Marks tables already asked for, including those whose read failed, so a missing file is read and
// logged once until ForgetAtlasData.
std::array<bool, TwoDee::AtlasCount>& Attempted() {
    static std::array<bool, TwoDee::AtlasCount> attempted{};
    return attempted;
}

// Keeps the std::async futures alive: destroying one blocks until its task ends, which would make
// the prefetch wait for its own worker.
std::vector<std::future<void>>& Readers() {
    static std::vector<std::future<void>> readers;
    return readers;
}

std::string TablePath(int atlas) {
    return "Atlases/" + std::string(TwoDee::AtlasNames[atlas]) + ".json";
}

// A table as read, with what is to be said about it: the log is the main thread's, and a
// table may be read on a worker.
struct TableRead {
    TwoDee::AtlasTable table;
    std::vector<std::pair<LogLevel, std::string>> said;
};
// Shared: the atlas's decode may wait for its table's strip count on a worker.
std::array<std::shared_future<TableRead>, TwoDee::AtlasCount>& Early() {
    // A valid entry is a read that is running or finished but not yet collected by AtlasData.
    static std::array<std::shared_future<TableRead>, TwoDee::AtlasCount> early;
    return early;
}

// Reads the art's table from `full` (its resolved path); pictures are matched by name, so a
// table in another order (or one that lacks or adds pictures) still gives every known picture
// its own rectangle. Safe on any thread.
TableRead ReadTable(int atlas, const std::string& full) {
    TableRead r;
    TwoDee::AtlasTable& table = r.table;
    const auto names = kAtlasRef[atlas];
    // Sized before the early returns, so even a missing or damaged file leaves a zero rectangle
    // for every known picture.
    for (auto& rect : table.rects) rect.assign(names.size() * 4, 0);
    const std::string path = TablePath(atlas);
    std::vector<uint8_t> bytes;
    std::string why;
    if (!Resources::ReadResolved(full, bytes, Resources::kMaxTextBytes, why)) {
        if (why != "missing") r.said.emplace_back(LogLevel::Warning, "Cannot read asset '" + path + "': " + why);
        r.said.emplace_back(LogLevel::Error, "Atlas table at " + path + " not found!");
        return r;
    }
    // The last argument turns off exceptions; bad JSON comes back as a discarded value instead.
    const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("names") || !j["names"].is_array() ||
        !j.contains("rects") || !j["rects"].is_array() || j["rects"].size() < TwoDee::ScaleCount) {
        r.said.emplace_back(LogLevel::Error, "Atlas table at " + path + " is damaged");
        return r;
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
            // All four numbers are checked before any is copied, so a bad rectangle stays zero
            // rather than half filled.
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && rects[n * 4 + k].is_number_integer();
            if (!ok) continue;
            // If the file's third name (n = 2) has index 5 here, numbers 8 to 11 of the file go to
            // places 20 to 23.
            for (int k = 0; k < 4; ++k)
                table.rects[s][it->second * 4 + k] = rects[n * 4 + k].get<int>();
            // Counted at the first density only, so a picture present at both is not counted
            // twice.
            if (s == 0) ++matched;
        }
    }
    // Unlike the strip counts, each size stands alone: a malformed one leaves 0 by 0 for its own
    // density only.
    if (j.contains("sizes") && j["sizes"].is_array()) {
        for (int s = 0; s < TwoDee::ScaleCount && s < static_cast<int>(j["sizes"].size()); ++s) {
            const auto& size = j["sizes"][s];
            if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                size[1].is_number_integer())
                table.sizes[s] = {size[0].get<int>(), size[1].get<int>()};
        }
    }
    if (j.contains("strips")) {
        // All or nothing: a picture read in the wrong number of strips is not the picture.
        const auto& strips = j["strips"];
        bool ok = strips.is_array() && strips.size() == TwoDee::ScaleCount;
        for (size_t s = 0; ok && s < strips.size(); ++s)
            ok = strips[s].is_number_integer() && strips[s].get<int>() >= 1 &&
                 strips[s].get<int>() <= StripedPicture::kMaxStrips;
        for (int s = 0; ok && s < TwoDee::ScaleCount; ++s) table.strips[s] = strips[s].get<int>();
        if (!ok)
            r.said.emplace_back(LogLevel::Warning,
                                "Atlas table at " + path + " has a damaged strip count");
    }
    if (matched < static_cast<int>(names.size()))
        r.said.emplace_back(LogLevel::Warning, "Atlas table at " + path + " lacks " +
                                                   std::to_string(names.size() - matched) +
                                                   " pictures");
    table.loaded = true;
    return r;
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
        std::shared_future<TableRead>& early = Early()[atlas];
        // Taking the early result waits if the worker is not done. It is copied out of the shared
        // future, so moving the table below leaves the copy that strip count calls may still read
        // intact.
        TableRead r = early.valid() ? early.get()
                                    : ReadTable(atlas, Resources::ResolvePath(TablePath(atlas)));
        early = {};
        for (const auto& [level, text] : r.said) Log::Write(level, text);
        Tables()[atlas] = std::move(r.table);
    }
    return Tables()[atlas];
}

void TwoDee::PrefetchAtlasData() {
    // One worker reads them in index order, the first frame's first. The paths are resolved
    // here: the asset folder is the main thread's to change.
    std::vector<std::pair<int, std::string>> wanted;
    std::vector<std::promise<TableRead>> promises;
    for (int a = 0; a < AtlasCount; ++a) {
        if (Attempted()[a] || Early()[a].valid()) continue;
        wanted.emplace_back(a, Resources::ResolvePath(TablePath(a)));
        promises.emplace_back();
        // The future is stored before the worker starts, so AtlasData and StripCountLater find it
        // at once and do not read the table again.
        Early()[a] = promises.back().get_future();
    }
    if (wanted.empty()) return;
    Readers().push_back(std::async(std::launch::async, [wanted = std::move(wanted),
                                                        promises = std::move(promises)]() mutable {
        // Each promise is kept as soon as its table is read, so a caller waiting for the first
        // atlas does not wait for the rest.
        for (size_t i = 0; i < wanted.size(); ++i)
            promises[i].set_value(ReadTable(wanted[i].first, wanted[i].second));
    }));
}

std::function<int()> TwoDee::StripCountLater(int atlas, int scale) {
    if (atlas < 0 || atlas >= AtlasCount || scale < 0 || scale >= ScaleCount)
        return [] { return 1; };
    if (!Attempted()[atlas] && !Early()[atlas].valid()) PrefetchAtlasData();
    // The call holds its own copy of the future, so it still works after AtlasData or
    // ForgetAtlasData empties the entry.
    if (Early()[atlas].valid())
        return [early = Early()[atlas], scale] { return early.get().table.strips[scale]; };
    // With no early read pending, AtlasData has already filled this table, so the number is
    // captured now and the call never touches Tables().
    const int strips = Tables()[atlas].strips[scale];
    return [strips] { return strips; };
}

void TwoDee::ForgetAtlasData() {
    for (auto& e : Early()) e = {};
    Readers().clear();  // waits for them
    for (auto& t : Tables()) t = AtlasTable{};
    Attempted().fill(false);
}

}  // namespace pellix
