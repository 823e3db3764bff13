// The cloud blob reader on arbitrary bytes: it must refuse or accept without crashing, and what
// it accepts must write back to a blob that reads as the same dictionary.
#include <cstdint>
#include <cstdlib>

#include "persistence/NrbfDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pellix::CloudDictionary dict;
    if (!pellix::NrbfDictionary::Read(data, size, dict)) {
        if (!dict.Empty()) std::abort();
        return 0;
    }
    const auto again = pellix::NrbfDictionary::Write(dict);
    pellix::CloudDictionary back;
    if (!pellix::NrbfDictionary::Read(again.data(), again.size(), back) || !(back == dict))
        std::abort();
    return 0;
}
