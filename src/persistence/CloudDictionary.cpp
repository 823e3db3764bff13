/*
 * Stores string keys and their values in an array of slots, with a separate index from key to slot
 * number. Removal links the slot into a free list, and additions use that list up before they take
 * fresh slots or grow the array. Growth roughly doubles the size and rounds it up to a prime from
 * the table. Adding, overwriting, removing and clearing entries step version_, while a refused
 * duplicate leaves it alone.
 */
#include "persistence/CloudDictionary.h"

#include <array>

namespace pellix {
namespace {
// The bucket sizes the .NET dictionary grows through.
constexpr std::array<int, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int kHashPrime = 101;
constexpr int kMaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int candidate) {
    // Even numbers are settled here, so the loop tries odd divisors only.
    if ((candidate & 1) == 0) return candidate == 2;
    for (int divisor = 3; static_cast<long long>(divisor) * divisor <= candidate; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

// The doubling is done in 64 bits so it can't overflow before it is compared with the cap. A size
// of 3 doubles to 6 and becomes 7; 7 doubles to 14 and becomes 17.
int ExpandPrime(int oldSize) {
    const long long newSize = 2LL * oldSize;
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize)
        return kMaxPrimeArrayLength;
    return CloudDictionary::GetPrime(static_cast<int>(newSize));
}
}  // namespace

// Takes the first table entry not below min, so 8 gives 11 and 0 gives 3. Past the table it tries
// odd numbers upwards, skipping primes that are one more than a multiple of kHashPrime.
int CloudDictionary::GetPrime(int min) {
    for (int p : kPrimes)
        if (p >= min) return p;
    for (long long i = (min | 1); i < 0x7FFFFFFF; i += 2)
        if (IsPrime(static_cast<int>(i)) && (i - 1) % kHashPrime != 0) return static_cast<int>(i);
    return min;
}

CloudDictionary::CloudDictionary(int capacity) {
    if (capacity > 0) Grow(GetPrime(capacity));
}

// Uses the given size as it stands, without rounding it to a prime as the constructor does.
CloudDictionary CloudDictionary::WithHashSize(int hashSize) {
    CloudDictionary d;
    if (hashSize > 0) d.Grow(hashSize);
    return d;
}

// Entries are added afresh, so gaps left by removals in the source are not carried over, and the
// capacity fits the entry count rather than the source's.
CloudDictionary CloudDictionary::CopyOf(const CloudDictionary& other) {
    CloudDictionary copy(other.Count());
    other.ForEach([&](const std::string& k, const CloudValue& v) { copy.Add(k, v); });
    return copy;
}

// Existing entries keep their slot numbers, so index_ stays valid.
void CloudDictionary::Grow(int newSize) {
    capacity_ = newSize;
    slots_.resize(static_cast<size_t>(newSize));
}

// The pointer leads into slots_, so don't hold it across a call that adds, removes or clears.
const CloudValue* CloudDictionary::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second].value;
}

void CloudDictionary::Set(const std::string& key, CloudValue value) {
    if (auto it = index_.find(key); it != index_.end()) {
        slots_[it->second].value = std::move(value);
        ++version_;
        return;
    }
    Add(key, std::move(value));
}

// A key already present keeps its old value and the call returns false; Set is the one that
// overwrites.
bool CloudDictionary::Add(const std::string& key, CloudValue value) {
    if (capacity_ == 0) Grow(GetPrime(0));
    if (index_.count(key)) return false;
    int slot;
    if (freeCount_ > 0) {
        slot = freeList_;
        freeList_ = slots_[slot].next;
        --freeCount_;
    } else {
        // count_ includes freed slots, but the free list is empty here, so reaching capacity_
        // means that no slot is left.
        if (count_ == capacity_) Grow(ExpandPrime(count_));
        slot = count_++;
    }
    slots_[slot] = Slot{key, std::move(value), true, -1};
    index_.emplace(key, slot);
    ++version_;
    return true;
}

bool CloudDictionary::Remove(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const int slot = it->second;
    index_.erase(it);
    slots_[slot] = Slot{};
    // The freed slot becomes the head of the list: after removing slots 0 and then 2, the next
    // addition takes 2 and the one after it 0.
    slots_[slot].next = freeList_;
    freeList_ = slot;
    ++freeCount_;
    ++version_;
    return true;
}

void CloudDictionary::Clear() {
    // Tests slots ever used, not live entries, so a dictionary emptied by Remove still has its
    // free list reset. The capacity is kept.
    if (count_ == 0) return;
    for (int i = 0; i < count_; ++i) slots_[i] = Slot{};
    index_.clear();
    count_ = 0;
    freeList_ = -1;
    freeCount_ = 0;
    ++version_;
}

std::vector<std::string> CloudDictionary::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(Count()));
    ForEach([&](const std::string& k, const CloudValue&) { keys.push_back(k); });
    return keys;
}

// Entries are compared pair by pair in ForEach order, so the same contents enumerated in a
// different order count as unequal.
bool CloudDictionary::operator==(const CloudDictionary& o) const {
    if (Count() != o.Count()) return false;
    std::vector<std::pair<const std::string*, const CloudValue*>> mine, theirs;
    ForEach([&](const std::string& k, const CloudValue& v) { mine.emplace_back(&k, &v); });
    o.ForEach([&](const std::string& k, const CloudValue& v) { theirs.emplace_back(&k, &v); });
    for (size_t i = 0; i < mine.size(); ++i)
        if (*mine[i].first != *theirs[i].first || *mine[i].second != *theirs[i].second)
            return false;
    return true;
}

}  // namespace pellix
