#pragma once
// The recorded lines of one kind for one card rank, and the pick of a line that never repeats
// the line said last (by any card).
#include <string>
#include <vector>

#include "audio/EmoteType.h"

namespace pellix {

class AudioClip;
class AudioSource;

class VoiceOptions {
public:
    int rank = 0;
    std::vector<const AudioClip*> clips;  // in number order; may be empty

    // The line being played and the line played last, shared by every voice.
    static inline std::string thisVoice, lastVoice;  // a profile's name
    static inline EmoteType thisEmote = EmoteType::GREETINGS, lastEmote = EmoteType::GREETINGS;
    static inline int thisVariation = -1, lastVariation = -1;
    // Forget the last line (a new run, a test).
    static void ResetLast();

    // Says a random line; for a repetition (the same voice and kind as last time) never the
    // line said last, so with a single line nothing plays. The source, or none.
    AudioSource* Play(bool isRepetition) const;
};

}  // namespace pellix
