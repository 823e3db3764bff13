// Picking a card's line.
#include "audio/VoiceOptions.h"

#include "audio/KaAudio.h"
#include "engine/Random.h"
#include "presentation/EmotionCore.h"

namespace pellix {

void VoiceOptions::ResetLast() {
    thisVoice.clear();
    lastVoice.clear();
    thisEmote = lastEmote = EmoteType::GREETINGS;
    thisVariation = lastVariation = -1;
}

AudioSource* VoiceOptions::Play(bool isRepetition) const {
    const int n = int(clips.size());
    if (n == 0) return nullptr;
    int v = Random::Side().Range(0, n);
    thisVariation = v;
    if (isRepetition) {
        // The early return also keeps the loop below finite: with one clip every pick is 0, so it
        // could never differ from a lastVariation of 0.
        if (n == 1) return nullptr;  // the same line is never said twice in a row
        while (v == lastVariation) v = Random::Side().Range(0, n);
    }
    // The caller has already set thisVoice and thisEmote. They are copied only once a line is
    // picked, so a silent call keeps the old memory.
    lastVoice = thisVoice;
    lastEmote = thisEmote;
    lastVariation = v;
    const EmotionCore* emotion = EmotionCore::I();
    return KaAudio::Play(clips[size_t(v)], emotion ? emotion->voiceVolume : 1.0f, true);
}

}  // namespace pellix
