#pragma once
// Loads every card rank's voice lines once at start: "Voices/" + the value as four digits + "_"
// + kind + "_" + n, numbered from 1; a kind's list ends at its first missing number.
#include <array>
#include <string>
#include <vector>

#include "audio/VoiceProfile.h"
#include "util/KaSingleton.h"

namespace pellix {

class VoiceCore : public KaSingleton<VoiceCore> {
public:
    static constexpr int kRanks = 12;
    // Entry 0 is empty; entries 1 to 12 are the cards 3 to 6144.
    static inline std::array<VoiceProfile, kRanks + 1> profiles;

    VoiceCore() { frameCalls = false; }
    void Awake() override;
    void OnDestroy() override;

    // A kind's lines, numbered from 1 until the first missing one: looked up in `listing`
    // (the voice folder's regular files, sorted) when given, else on the disk.
    static VoiceOptions GetVariations(int rank, const std::string& rankName,
                                      const std::string& typeName,
                                      const std::vector<std::string>* listing = nullptr);
    // Fills `profiles` from the asset folder (creation does this).
    static void LoadProfiles();
};

}  // namespace pellix
