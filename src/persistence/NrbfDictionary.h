#pragma once
// The cloud blob: the MS-NRBF (.NET binary serialization) form of a
// Dictionary<string, object> holding Int32, Int64, Boolean, String and null values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/CloudDictionary.h"

namespace pellix {

class NrbfDictionary {
public:
    // The bytes BinaryFormatter writes for the dictionary.
    static std::vector<uint8_t> Write(const CloudDictionary& dict);
    // Reads a blob of exactly that shape into `out`. Anything else (truncated, unknown records,
    // other types, absurd sizes, dangling or repeated references) is refused: false, `out`
    // empty and `why` saying what was wrong. Zero bytes read as an empty dictionary.
    static bool Read(const uint8_t* data, size_t size, CloudDictionary& out,
                     std::string* why = nullptr);

    // Bounds on what a blob may claim; the game keeps a few hundred keys.
    static constexpr size_t kMaxBlobBytes = 8u << 20;
    static constexpr int kMaxEntries = 100000;
    static constexpr int kMaxHashSize = 1 << 20;

    static constexpr const char* kDictionaryType =
        "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, "
        "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    static constexpr const char* kComparerType =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, "
        "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    static constexpr const char* kPairType =
        "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, "
        "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
};

}  // namespace pellix
