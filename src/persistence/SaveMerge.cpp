/*
 * Merges a local and a server copy of the saved dictionary into a new one, leaving both inputs
 * unchanged. The result starts as the server's copy, and a pass over the local entries adds
 * missing keys and settles shared ones by type: the larger number, or a string chosen by which
 * device it belongs to. The game statistics span four keys and are merged together afterwards,
 * replacing what the pass chose for them.
 */
#include "persistence/SaveMerge.h"

#include <algorithm>

#include "persistence/GameList.h"
#include "persistence/KaDevices.h"

namespace pellix {
namespace {
// Gathers the four statistics keys into one list. A key that is missing or of another type reads
// as empty text or 0.
GameList StatsOf(const CloudDictionary& dict) {
    auto text = [&](const char* key) {
        const CloudValue* v = dict.Find(key);
        const auto* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string();
    };
    auto number = [&](const char* key) {
        const CloudValue* v = dict.Find(key);
        const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
        return i ? *i : 0;
    };
    return GameList::Read(text(GameList::kMasterKey), text(GameList::kIdsKey),
                          number(GameList::kGenerationKey), number(GameList::kBaseKey));
}
// The registered devices' ids in either copy.
std::vector<std::string> DeviceIds(const CloudDictionary& a, const CloudDictionary& b) {
    std::vector<std::string> ids;
    // Accepts keys such as Device12, where digits alone follow the prefix; this keeps out the
    // DeviceChanges counters. An id found in both copies is listed once.
    for (const CloudDictionary* d : {&a, &b})
        d->ForEach([&](const std::string& key, const CloudValue& v) {
            const auto* id = std::get_if<std::string>(&v);
            if (key.rfind("Device", 0) == 0 && key.size() > 6 &&
                std::all_of(key.begin() + 6, key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                id && !id->empty() && std::find(ids.begin(), ids.end(), *id) == ids.end())
                ids.push_back(*id);
        });
    return ids;
}

int32_t ChangesOf(const CloudDictionary& dict, const std::string& device) {
    const CloudValue* v = dict.Find(SaveMerge::ChangesKey(device));
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : 0;
}

bool HasStats(const CloudDictionary& dict) {
    return dict.Contains(GameList::kMasterKey) || dict.Contains(GameList::kIdsKey) ||
           dict.Contains(GameList::kGenerationKey) || dict.Contains(GameList::kBaseKey);
}
}  // namespace

std::string SaveMerge::ChangesKey(const std::string& device) {
    return "DeviceChanges" + device;
}

CloudDictionary SaveMerge::MergeDictionaries(const CloudDictionary& localDict,
                                             const CloudDictionary& serverDict) {
    CloudDictionary result = CloudDictionary::CopyOf(serverDict);
    const std::vector<std::string> devices = DeviceIds(localDict, serverDict);
    // Another device's own string comes from the copy that device changed last: its change
    // count grows with every save that changed one of its keys.
    auto newerLocally = [&](const std::string& key) {
        // The first listed id found inside the key decides. Counts come from the two inputs, not
        // the result, so the order of merging does not matter; equal counts keep the server's
        // string.
        for (const std::string& d : devices)
            if (d != KaDevices::localId && key.find(d) != std::string::npos)
                return ChangesOf(localDict, d) > ChangesOf(serverDict, d);
        return false;
    };
    localDict.ForEach([&](const std::string& key, const CloudValue& local) {
        const CloudValue* server = serverDict.Find(key);
        if (!server) {
            result.Add(key, local);
            return;
        }
        const bool serverAbsent = std::holds_alternative<std::monostate>(*server);
        // With 7 here and 5 on the server the result is 7. If the server holds another type, its
        // value stays.
        if (const auto* i = std::get_if<int32_t>(&local)) {
            if (const auto* s = std::get_if<int32_t>(server))
                result.Set(key, std::max(*i, *s));
            else if (serverAbsent)
                result.Set(key, *i);
        } else if (const auto* l = std::get_if<int64_t>(&local)) {
            if (const auto* s = std::get_if<int64_t>(server))
                result.Set(key, std::max(*l, *s));
            else if (serverAbsent)
                result.Set(key, *l);
        } else if (const auto* str = std::get_if<std::string>(&local)) {
            const auto* s = std::get_if<std::string>(server);
            // The empty test is needed because an empty id is found in any key, which would make
            // every string count as this device's own.
            const bool own =
                !KaDevices::localId.empty() && key.find(KaDevices::localId) != std::string::npos;
            if (own || serverAbsent || (s && s->empty()) || newerLocally(key))
                result.Set(key, *str);
            else if (s)
                result.Set(key, *s);
        }
        // Booleans and absent local values keep the server's value.
    });
    // The statistics are a list of games that every device appends to: merged as one, never
    // by the shared-string rule, which would keep one device's games.
    if (HasStats(localDict) || HasStats(serverDict)) {
        // Must run after the pass above, so that its four values are the ones that remain.
        const GameList stats = GameList::Merge(StatsOf(localDict), StatsOf(serverDict));
        result.Set(GameList::kMasterKey, stats.Master());
        result.Set(GameList::kIdsKey, stats.Ids());
        result.Set(GameList::kGenerationKey, int32_t(stats.generation));
        result.Set(GameList::kBaseKey, int32_t(stats.base));
    }
    return result;
}

}  // namespace pellix
