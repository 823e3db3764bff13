#pragma once
// The rule that settles this device's cloud mirror against the service's copy, key by key:
// counters and records only grow, each device is the authority for its own keys, and shared
// strings and flags follow the cloud.
#include <string>

#include "persistence/CloudDictionary.h"

namespace pellix {

class SaveMerge {
public:
    SaveMerge() = delete;
    // Keys whose two values are of different kinds (left by a version that changed a key's
    // kind) keep the server's value, unless the server holds none.
    static CloudDictionary MergeDictionaries(const CloudDictionary& localDict,
                                             const CloudDictionary& serverDict);
    // Key of device D's change count (an int that grows with every flush that changed one of
    // D's own keys): between two copies, D's own strings come from the one with the higher.
    static std::string ChangesKey(const std::string& device);
};

}  // namespace pellix
