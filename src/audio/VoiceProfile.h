#pragma once
// One card rank's voice: its name (the card value as four digits) and its lines of each kind.
#include <string>

#include "audio/EmoteType.h"
#include "audio/VoiceOptions.h"

namespace pellix {

class VoiceProfile {
public:
    std::string name;  // "0003" … "6144"; empty for the unused entry 0
    VoiceOptions greetings, idle, interest, nope;

    // The options of a kind, or none for an unknown kind.
    const VoiceOptions* OptionsFor(EmoteType emote) const;
    // Says a line of `emote`; none when the kind has no lines (or it would repeat the last line).
    AudioSource* Play(EmoteType emote) const;
};

}  // namespace pellix
