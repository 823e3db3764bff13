// Finding the voice lines by name.
#include "audio/VoiceCore.h"

#include <algorithm>

#include "audio/SoundNames.h"
#include "engine/Resources.h"
#include "game/Pellix.h"
#include "util/KaHelp.h"

namespace pellix {

void VoiceCore::Awake() {
    KaSingleton<VoiceCore>::Awake();
    if (I() != this) return;
    LoadProfiles();
}

void VoiceCore::OnDestroy() {
    if (I() == this) profiles = {};
    KaSingleton<VoiceCore>::OnDestroy();
}

void VoiceCore::LoadProfiles() {
    profiles = {};
    // One listing of the folder answers the two hundred questions of which lines exist; each
    // asked of the disk cost a millisecond of the start between them.
    const std::vector<std::string> present =
        Resources::RegularFilesIn(std::string(SoundNames::kVoiceFolder));
    for (int r = 1; r <= kRanks; ++r) {
        VoiceProfile& p = profiles[size_t(r)];
        p.name = KaHelp::PrependZeroes(Pellix::GetValue(r), 4);
        p.greetings = GetVariations(r, p.name, "greeting", &present);
        p.idle = GetVariations(r, p.name, "idle", &present);
        p.interest = GetVariations(r, p.name, "interest", &present);
        p.nope = GetVariations(r, p.name, "no", &present);
    }
}

VoiceOptions VoiceCore::GetVariations(int rank, const std::string& rankName,
                                      const std::string& typeName,
                                      const std::vector<std::string>* listing) {
    VoiceOptions options;
    options.rank = rank;
    for (int n = 1;; ++n) {
        const std::string path =
            SoundNames::ClipPath(SoundNames::VoiceClip(rankName, typeName, n));
        // Only a missing file ends the list; a damaged one stays in it and plays as silence.
        const std::string_view file =
            std::string_view(path).substr(SoundNames::kVoiceFolder.size() + 1);
        const bool there = listing ? std::binary_search(listing->begin(), listing->end(), file)
                                   : Resources::Exists(path);
        if (!there) break;
        options.clips.push_back(Resources::LoadAudioClip(path, listing != nullptr));
    }
    return options;
}

}  // namespace pellix
