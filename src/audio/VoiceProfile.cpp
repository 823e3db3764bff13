// A card rank's voice.
#include "audio/VoiceProfile.h"

namespace pellix {

const VoiceOptions* VoiceProfile::OptionsFor(EmoteType emote) const {
    switch (emote) {
        case EmoteType::GREETINGS: return &greetings;
        case EmoteType::IDLE: return &idle;
        case EmoteType::INTEREST: return &interest;
        case EmoteType::NOPE: return &nope;
    }
    return nullptr;
}

AudioSource* VoiceProfile::Play(EmoteType emote) const {
    const VoiceOptions* options = OptionsFor(emote);
    if (!options) return nullptr;
    // Set before options->Play, which copies both into lastVoice and lastEmote once it has picked
    // a line.
    VoiceOptions::thisVoice = name;
    VoiceOptions::thisEmote = emote;
    // Must be worked out before options->Play overwrites the last voice and kind. Both have to
    // match: the same card with another kind is no repetition.
    const bool isRepetition =
        name == VoiceOptions::lastVoice && emote == VoiceOptions::lastEmote;
    return options->Play(isRepetition);
}

}  // namespace pellix
