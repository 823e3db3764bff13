#pragma once
// The one place through which the game keeps everything between runs. Values are cached in
// memory per kind, written to the engine's preferences, and mirrored to the cloud save unless
// a `LocalSave` scope marks a device-local access (see persistence/LocalSave.h); reads overlay
// the cloud's value.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/PseudoList.h"

namespace pellix {

class KaRemember {
public:
    KaRemember() = delete;

    static constexpr const char* kCurrentVersion = "1.2.3.4.6";
    static constexpr char delimiter = '|';
    // A stored bag or former bag claiming more entries than this is damaged.
    static constexpr int kMaxBagEntries = 4096;
    static constexpr int kMaxBagRandomness = 64;

    static inline bool firstRun = false;
    static inline bool newVersion = false;
    static inline bool onlyLocalSave = false;

    static inline std::unordered_map<std::string, std::string> saveStrings;
    static inline std::unordered_map<std::string, bool> saveBools;
    static inline std::unordered_map<std::string, int32_t> saveInts;

    // Lifecycle.
    static void Load();
    // Commits the store, then brings the local cloud copy up to date; a flush that changed one
    // of this device's own strings counts one more change of the device (see SaveMerge).
    static void Flush();
    // While one lives, flushes wait and happen once as the outermost ends: everything written
    // in its scope reaches the store in one transaction.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    static void Reload();
    static void Forget(const std::string& key);
    static void Clear();
    static bool CanCloudSave();
    static std::string GenerateUserID();
    // Forgets this run's caches, flags and cloud listener, as a new run starts without them.
    static void Reset();

    // Typed access: the one-argument forms read, the two-argument forms write.
    static std::string String(const std::string& key);
    static void String(const std::string& key, const std::string& value);
    static std::string LoadString(const std::string& key, const std::string& defaultValue);
    static bool Bool(const std::string& key);
    static void Bool(const std::string& key, bool value);
    static bool LoadBool(const std::string& key, bool defaultValue);
    static int32_t Int(const std::string& key);
    static void Int(const std::string& key, int32_t value);
    static int32_t LoadInt(const std::string& key, int32_t defaultValue);
    static std::string CryptoString(const std::string& key);
    static void CryptoString(const std::string& key, std::string_view value);
    // A stored text that is not a decimal int (damaged) reads as 0.
    static int32_t CryptoInt(const std::string& key);
    static void CryptoInt(const std::string& key, int32_t value);

    // Shuffle bags. A damaged stored bag reads back as well as it can: a bad randomness counts
    // as 1, a bad index as 0, unreadable entries are dropped, and a draw order that does not
    // fit the entries is dealt anew from them.
    static void PseudoListInt(const std::string& name, PseudoList<int>& plist);
    static PseudoList<int> PseudoListInt(const std::string& name);
    static PseudoList<int> PseudoListIntOld(const std::string& name);

    // Attached to the cloud's load event: refreshes every cached key from the merged data.
    static void CloudUpdatedEvent(const std::vector<std::string>& keys);

private:
    // Writes a text, keeping room for at least `room` bytes in the copies it keeps.
    static void StoreString(const std::string& key, const std::string& value, size_t room);
    static inline int cloudListener_ = 0;
    static inline int batchDepth_ = 0;
    static inline bool batchFlush_ = false;
    static inline bool ownChanged_ = false;  // a string of this device's own changed since a flush
};

}  // namespace pellix
