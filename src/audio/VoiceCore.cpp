// Finding the voice lines by name.
#include "audio/VoiceCore.h"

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
    for (int r = 1; r <= kRanks; ++r) {
        VoiceProfile& p = profiles[size_t(r)];
        p.name = KaHelp::PrependZeroes(Pellix::GetValue(r), 4);
        p.greetings = GetVariations(r, p.name, "greeting");
        p.idle = GetVariations(r, p.name, "idle");
        p.interest = GetVariations(r, p.name, "interest");
        p.nope = GetVariations(r, p.name, "no");
    }
}

VoiceOptions VoiceCore::GetVariations(int rank, const std::string& rankName,
                                      const std::string& typeName) {
    VoiceOptions options;
    options.rank = rank;
    for (int n = 1;; ++n) {
        const std::string path =
            SoundNames::ClipPath(SoundNames::VoiceClip(rankName, typeName, n));
        // Only a missing file ends the list; a damaged one stays in it and plays as silence.
        if (!Resources::Exists(path)) break;
        options.clips.push_back(Resources::LoadAudioClip(path));
    }
    return options;
}

}  // namespace pellix
