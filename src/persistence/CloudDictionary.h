#pragma once
// The cloud mirror: string keys to boxed values, kept in the same slots, order, version count and
// bucket count as the .NET generic dictionary whose serialized form the cloud blob is, so a blob
// written here is the one that dictionary would write after the same changes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pellix {

// A boxed value: none (a null entry), a 32-bit int, a 64-bit int, a bool or a string.
using CloudValue = std::variant<std::monostate, int32_t, int64_t, bool, std::string>;

class CloudDictionary {
public:
    CloudDictionary() = default;
    // An empty dictionary sized for `capacity` entries (no buckets when 0), as the .NET
    // constructor with a capacity.
    explicit CloudDictionary(int capacity);
    // An empty dictionary with exactly `hashSize` buckets, as a deserialized one starts.
    static CloudDictionary WithHashSize(int hashSize);
    // A copy built by adding every entry of `other` in its order, as the .NET copy constructor.
    static CloudDictionary CopyOf(const CloudDictionary& other);

    int Count() const { return count_ - freeCount_; }
    bool Empty() const { return Count() == 0; }
    bool Contains(const std::string& key) const { return index_.count(key) > 0; }
    const CloudValue* Find(const std::string& key) const;
    // Adds or replaces (the indexer). `Add` refuses an existing key and returns false.
    void Set(const std::string& key, CloudValue value);
    bool Add(const std::string& key, CloudValue value);
    bool Remove(const std::string& key);
    void Clear();

    // Entries in enumeration order.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (int i = 0; i < count_; ++i)
            if (slots_[i].used) fn(slots_[i].key, slots_[i].value);
    }
    std::vector<std::string> Keys() const;

    int32_t Version() const { return version_; }
    int32_t HashSize() const { return capacity_; }
    // Restores the serialized bookkeeping after a blob is read back.
    void SetVersion(int32_t version) { version_ = version; }

    bool operator==(const CloudDictionary& o) const;  // same entries in the same order

    static int GetPrime(int min);

private:
    struct Slot {
        std::string key;
        CloudValue value;
        bool used = false;
        int next = -1;  // free-list link
    };
    void Grow(int newSize);

    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> index_;
    int count_ = 0;      // slots handed out so far
    int freeList_ = -1;  // last freed slot, reused first
    int freeCount_ = 0;
    int capacity_ = 0;  // bucket count; 0 until the first entry
    int32_t version_ = 0;
};

}  // namespace pellix
