#include "persistence/KaRemember.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "persistence/Crypto.h"
#include "persistence/GameList.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaDevices.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveMerge.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void AppendInt(std::string& out, int32_t value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Every entry followed by the delimiter, into `out`.
void JoinBag(const std::vector<int>& values, std::string& out) {
    out.clear();
    for (int v : values) {
        AppendInt(out, v);
        out.push_back(KaRemember::delimiter);
    }
}

// The game saves after every move: the texts a save puts together are built in these, which
// keep their memory from one save to the next. The store is used from the game's thread only.
struct SaveBuffers {
    std::string scrambled, plain, key;  // a value scrambled, before it, and its key
};
SaveBuffers& Buffers() {
    static SaveBuffers buffers;
    return buffers;
}

// Entries of a stored bag array: every part before the last (empty) one. False when a part is
// not a number or the text does not end with the delimiter.
bool ParseBag(const std::string& text, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return true;
    const auto parts = Split(text, KaRemember::delimiter);
    bool whole = parts.back().empty();
    for (size_t i = 0; i + 1 < parts.size() && out.size() < KaRemember::kMaxBagEntries; ++i) {
        int32_t v;
        if (ParseInt(parts[i], v))
            out.push_back(v);
        else
            whole = false;
    }
    return whole && parts.size() - 1 <= static_cast<size_t>(KaRemember::kMaxBagEntries);
}

template <class T>
const T* As(const CloudValue& v) {
    return std::get_if<T>(&v);
}

// The statistics as the store holds them and as the cloud copy holds them, merged.
GameList MergedStats() {
    const GameList stored =
        GameList::Read(Preferences::GetString(GameList::kMasterKey),
                       Preferences::GetString(GameList::kIdsKey),
                       Preferences::GetInt(GameList::kGenerationKey),
                       Preferences::GetInt(GameList::kBaseKey));
    auto cloudString = [](const char* key) {
        const CloudValue v = GooglePlayData::GetValue(key, CloudValue{});
        const auto* s = As<std::string>(v);
        return s ? *s : std::string();
    };
    auto cloudInt = [](const char* key) {
        const CloudValue v = GooglePlayData::GetValue(key, CloudValue{});
        return As<int32_t>(v) ? *As<int32_t>(v) : 0;
    };
    const GameList cloud = GameList::Read(cloudString(GameList::kMasterKey),
                                          cloudString(GameList::kIdsKey),
                                          cloudInt(GameList::kGenerationKey),
                                          cloudInt(GameList::kBaseKey));
    return GameList::Merge(stored, cloud);
}

// The merged statistics, with the cloud copy caught up: the list, its ids and its generation
// always change there together, or ids would be read against the wrong games.
GameList SyncStats() {
    GameList merged = MergedStats();
    const CloudValue master = GooglePlayData::GetValue(GameList::kMasterKey, CloudValue{});
    const CloudValue ids = GooglePlayData::GetValue(GameList::kIdsKey, CloudValue{});
    const CloudValue gen = GooglePlayData::GetValue(GameList::kGenerationKey, CloudValue{});
    const CloudValue base = GooglePlayData::GetValue(GameList::kBaseKey, CloudValue{});
    const bool anything = !merged.games.empty() || merged.generation != 0 ||
                          !std::holds_alternative<std::monostate>(master);
    if (anything && (master != CloudValue{merged.Master()} || ids != CloudValue{merged.Ids()} ||
                     gen != CloudValue{int32_t(merged.generation)} ||
                     base != CloudValue{int32_t(merged.base)})) {
        GooglePlayData::SetValue(GameList::kMasterKey, merged.Master());
        GooglePlayData::SetValue(GameList::kIdsKey, merged.Ids());
        GooglePlayData::SetValue(GameList::kGenerationKey, int32_t(merged.generation));
        GooglePlayData::SetValue(GameList::kBaseKey, int32_t(merged.base));
    }
    return merged;
}

bool OwnKey(const std::string& key) {
    return !KaDevices::localId.empty() && key.find(KaDevices::localId) != std::string::npos;
}

}  // namespace

void KaRemember::Load() {
    if (cloudListener_ == 0)
        cloudListener_ = GooglePlayData::CloudDataLoaded.Add(&CloudUpdatedEvent);
    LocalSave local;
    if (String("Version").empty()) String("Version", "FirstRun");
    if (String("UniqueID").empty()) {
        String("UniqueID", GenerateUserID());
        firstRun = true;
    }
    if (String("UniqueID").size() > 10) String("UniqueID", GenerateUserID());
    if (String("Version") != kCurrentVersion) newVersion = true;
}

void KaRemember::Reset() {
    if (cloudListener_ != 0) GooglePlayData::CloudDataLoaded.Remove(cloudListener_);
    cloudListener_ = 0;
    saveStrings.clear();
    saveBools.clear();
    saveInts.clear();
    firstRun = newVersion = onlyLocalSave = false;
    batchDepth_ = 0;
    batchFlush_ = ownChanged_ = false;
}

// The store commits first and the local cloud copy follows, so a copy that is behind the store
// (the process died between the two) is caught up by the merge when the keys are next read.
void KaRemember::Flush() {
    if (batchDepth_ > 0) {
        batchFlush_ = true;
        return;
    }
    if (ownChanged_ && !KaDevices::localId.empty()) {
        const std::string key = SaveMerge::ChangesKey(KaDevices::localId);
        Int(key, Int(key) + 1);
    }
    ownChanged_ = false;
    Preferences::Save();
    GooglePlayData::WriteLocalCopy();
}

KaRemember::Batch::Batch() {
    ++batchDepth_;
}

KaRemember::Batch::~Batch() {
    if (--batchDepth_ == 0 && batchFlush_) {
        batchFlush_ = false;
        Flush();
    }
}

void KaRemember::Reload() {
    std::vector<std::string> strings, bools, ints;
    for (const auto& [k, v] : saveStrings) strings.push_back(k);
    for (const auto& [k, v] : saveBools) bools.push_back(k);
    for (const auto& [k, v] : saveInts) ints.push_back(k);
    for (const auto& k : strings) LoadString(k, "");
    for (const auto& k : bools) LoadBool(k, false);
    for (const auto& k : ints) LoadInt(k, 0);
}

void KaRemember::Forget(const std::string& key) {
    Preferences::DeleteKey(key);
    if (CanCloudSave()) GooglePlayData::RemoveValue(key);
    saveStrings.erase(key);
    saveBools.erase(key);
    saveInts.erase(key);
}

void KaRemember::Clear() {
    const bool cloud = CanCloudSave();
    auto forget = [&](const std::string& key) {
        Preferences::DeleteKey(key);
        if (cloud) GooglePlayData::RemoveValue(key);
    };
    for (const auto& [k, v] : saveStrings) forget(k);
    for (const auto& [k, v] : saveBools) forget(k);
    for (const auto& [k, v] : saveInts) forget(k);
    Preferences::DeleteAll();
    if (cloud) GooglePlayData::RemoveAll();
    saveStrings.clear();
    saveBools.clear();
    saveInts.clear();
}

bool KaRemember::CanCloudSave() {
    return !onlyLocalSave;
}

std::string KaRemember::GenerateUserID() {
    std::string id;
    for (int i = 0; i < 10; ++i) {
        if (Random::Value() < 0.5f)
            id.push_back(KaHelp::RandomLetter());
        else
            id.push_back(static_cast<char>('0' + Random::Range(0, 9)));
    }
    return id;
}

// The store's value and the cloud copy's settle by the cloud merge rule, so neither an older
// cloud copy nor an older store can take back what the other holds: counters and records only
// grow, this device's own keys keep the store's value, the statistics merge as a list of games,
// other shared strings and flags follow the cloud. Where the merge differs from the cloud copy,
// the copy is caught up. A cloud value of another kind than the one asked for counts as absent:
// the local value stands, and the key's kind in the cloud is corrected at the next write.
std::string KaRemember::LoadString(const std::string& key, const std::string& defaultValue) {
    std::string value = Preferences::GetString(key, defaultValue);
    if (CanCloudSave()) {
        const CloudValue cloud = GooglePlayData::GetValue(key, CloudValue{});
        const auto* s = As<std::string>(cloud);
        std::string merged = value;
        if (key == GameList::kMasterKey || key == GameList::kIdsKey) {
            const GameList stats = SyncStats();
            value = key == GameList::kMasterKey ? stats.Master() : stats.Ids();
            saveStrings[key] = value;
            return value;
        }
        if (s && !(OwnKey(key) && Preferences::HasKey(key)) && !s->empty()) merged = *s;
        if (!s || *s != merged)
            if (s || merged != value || Preferences::HasKey(key))
                GooglePlayData::SetValue(key, merged);
        value = merged;
    }
    saveStrings[key] = value;
    return value;
}

bool KaRemember::LoadBool(const std::string& key, bool defaultValue) {
    bool value = Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
    if (CanCloudSave())
        if (const CloudValue cloud = GooglePlayData::GetValue(key, value);
            const auto* b = As<bool>(cloud))
            value = *b;
    saveBools[key] = value;
    return value;
}

int32_t KaRemember::LoadInt(const std::string& key, int32_t defaultValue) {
    int32_t value = Preferences::GetInt(key, defaultValue);
    if (CanCloudSave() && (key == GameList::kGenerationKey || key == GameList::kBaseKey)) {
        const GameList stats = SyncStats();
        value = key == GameList::kBaseKey ? stats.base : stats.generation;
    } else if (CanCloudSave()) {
        const CloudValue cloud = GooglePlayData::GetValue(key, CloudValue{});
        if (const auto* i = As<int32_t>(cloud)) {
            if (*i < value && Preferences::HasKey(key)) GooglePlayData::SetValue(key, value);
            value = std::max(value, *i);
        } else if (Preferences::HasKey(key) && !std::holds_alternative<std::string>(cloud)) {
            GooglePlayData::SetValue(key, value);
        }
    }
    saveInts[key] = value;
    return value;
}

std::string KaRemember::String(const std::string& key) {
    auto it = saveStrings.find(key);
    return it != saveStrings.end() ? it->second : LoadString(key, "");
}

void KaRemember::String(const std::string& key, const std::string& value) {
    StoreString(key, value, 0);
}

void KaRemember::StoreString(const std::string& key, const std::string& value, size_t room) {
    if (!saveStrings.count(key)) LoadString(key, "");
    std::string& cached = saveStrings[key];
    if (CanCloudSave() && OwnKey(key) && cached != value) ownChanged_ = true;
    cached.reserve(room);
    cached = value;
    Preferences::SetString(key, value, room);
    if (CanCloudSave()) GooglePlayData::SetValue(key, value);
}

bool KaRemember::Bool(const std::string& key) {
    auto it = saveBools.find(key);
    return it != saveBools.end() ? it->second : LoadBool(key, false);
}

void KaRemember::Bool(const std::string& key, bool value) {
    if (!saveBools.count(key)) LoadBool(key, false);
    saveBools[key] = value;
    Preferences::SetInt(key, value ? 1 : 0);
    if (CanCloudSave()) GooglePlayData::SetValue(key, value);
}

int32_t KaRemember::Int(const std::string& key) {
    auto it = saveInts.find(key);
    return it != saveInts.end() ? it->second : LoadInt(key, 0);
}

void KaRemember::Int(const std::string& key, int32_t value) {
    if (!saveInts.count(key)) LoadInt(key, 0);
    saveInts[key] = value;
    Preferences::SetInt(key, value);
    if (CanCloudSave()) GooglePlayData::SetValue(key, value);
}

std::string KaRemember::CryptoString(const std::string& key) {
    return Crypto::Unscramble(String(key));
}

void KaRemember::CryptoString(const std::string& key, std::string_view value) {
    std::string& scrambled = Buffers().scrambled;
    Crypto::ScrambleInto(value, scrambled);
    // Room for the longest scramble of a value this long: a later save of a same-sized value
    // whose shift makes it longer still fits.
    StoreString(key, scrambled, Crypto::MaxScrambledSize(value.size()));
}

int32_t KaRemember::CryptoInt(const std::string& key) {
    const std::string text = CryptoString(key);
    if (text.empty()) return 0;
    int32_t value = 0;
    if (!ParseInt(text, value)) {
        Log::Warning("Damaged number under '" + key + "' reads as 0");
        return 0;
    }
    return value;
}

void KaRemember::CryptoInt(const std::string& key, int32_t value) {
    std::string& text = Buffers().plain;
    text.clear();
    AppendInt(text, value);
    CryptoString(key, text);
}

void KaRemember::PseudoListInt(const std::string& name, PseudoList<int>& plist) {
    std::string& key = Buffers().key;
    std::string& text = Buffers().plain;
    key.assign("Pseudo").append(name);
    const size_t nameEnd = key.size();
    text.clear();
    AppendInt(text, plist.randomness);
    text.push_back(delimiter);
    AppendInt(text, plist.index);
    CryptoString(key, text);
    if (plist.SaveItems()) {
        JoinBag(plist.items, text);
        CryptoString(key.append("Items"), text);
    }
    if (plist.SaveList()) {
        JoinBag(plist.list, text);
        key.resize(nameEnd);
        CryptoString(key.append("List"), text);
    }
}

PseudoList<int> KaRemember::PseudoListInt(const std::string& name) {
    const std::string key = "Pseudo" + name;
    bool damaged = false;
    int32_t randomness = 1, index = 0;
    const std::string headText = CryptoString(key);
    const auto head = Split(headText, delimiter);
    if (head.size() < 2 || !ParseInt(head[0], randomness) || !ParseInt(head[1], index)) {
        damaged = true;
        if (head.empty() || !ParseInt(head[0], randomness)) randomness = 1;
        if (head.size() < 2 || !ParseInt(head[1], index)) index = 0;
    }
    if (randomness < 1 || randomness > kMaxBagRandomness) {
        damaged = true;
        randomness = 1;
    }
    std::vector<int> items, list;
    damaged |= !ParseBag(CryptoString(key + "Items"), items);
    const bool listWhole = ParseBag(CryptoString(key + "List"), list);
    PseudoList<int> bag(randomness);
    bag.Load(index, items, list);
    if (!listWhole || (list.empty() && !items.empty())) {
        damaged = true;
        bag.GenerateList();
        bag.Shuffle();
    }
    if (damaged) Log::Warning("Damaged shuffle bag '" + name + "' was repaired");
    return bag;
}

PseudoList<int> KaRemember::PseudoListIntOld(const std::string& name) {
    const std::string key = "Pseudo" + name;
    auto readArray = [&](const std::string& countKey, const std::string& itemKey) {
        std::vector<int> values;
        int32_t n = Int(key + countKey);
        if (n < 0 || n > kMaxBagEntries) {
            Log::Warning("Damaged former shuffle bag '" + name + "'");
            n = n < 0 ? 0 : kMaxBagEntries;
        }
        for (int32_t i = 0; i < n; ++i) values.push_back(Int(key + itemKey + std::to_string(i)));
        return values;
    };
    int32_t randomness = Int(key + "Randomness");
    if (randomness < 1 || randomness > kMaxBagRandomness) randomness = 1;
    PseudoList<int> bag(randomness);
    std::vector<int> items = readArray("NumItems", "Item");
    std::vector<int> list = readArray("NumList", "List");
    bag.Load(Int(key + "Index"), std::move(items), std::move(list));
    bag.ForceSave();
    return bag;
}

void KaRemember::CloudUpdatedEvent(const std::vector<std::string>& keys) {
    // The statistics go to the store as one: list, ids and the generation they belong to, the
    // generation last, as the merge of the list reads the store's generation.
    const bool stats = std::any_of(keys.begin(), keys.end(), GameList::IsStatsKey);
    if (stats && CanCloudSave()) {
        const GameList merged = SyncStats();
        Preferences::SetString(GameList::kMasterKey, merged.Master());
        Preferences::SetString(GameList::kIdsKey, merged.Ids());
        Preferences::SetInt(GameList::kGenerationKey, merged.generation);
        Preferences::SetInt(GameList::kBaseKey, merged.base);
        saveInts[GameList::kBaseKey] = merged.base;
        saveStrings[GameList::kMasterKey] = merged.Master();
        saveStrings[GameList::kIdsKey] = merged.Ids();
        saveInts[GameList::kGenerationKey] = merged.generation;
    }
    for (const std::string& key : keys) {
        if (stats && GameList::IsStatsKey(key)) continue;
        if (saveStrings.count(key)) Preferences::SetString(key, LoadString(key, ""));
        if (saveBools.count(key)) Preferences::SetInt(key, LoadBool(key, false) ? 1 : 0);
        if (saveInts.count(key)) Preferences::SetInt(key, LoadInt(key, 0));
    }
    Flush();
}

}  // namespace pellix
