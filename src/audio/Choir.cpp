// The finale's choir: intro, loop and outro with their cross-fades.
#include "audio/Choir.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"

namespace pellix {
namespace {
bool Plays(const AudioSource* s) {
    return s && s->isPlaying();
}
float Length(const AudioSource* s) {
    return s && s->clip ? s->clip->length() : 0;
}
// The cross-fade fraction once `position` has passed `from`.
float Fade(double position, float from) {
    // 1 / kCrossFade is 4 per second, so 0.1 s past `from` gives 0.4; the clamp holds 0 before it
    // and 1 after the overlap.
    return std::clamp(float(position - from) * (1 / Choir::kCrossFade), 0.0f, 1.0f);
}
}  // namespace

bool Choir::IsPlaying() const {
    return Plays(startSource) || Plays(midSource) || Plays(endSource);
}

// Clearing outroStarted_ here lets a choir that starts over play its outro again.
void Choir::StartIntro() {
    if (!startSource) return;
    startSource->loop = false;
    startSource->volume = atVolume_;
    startSource->Play();
    startSource->SetTime(kIntroSkip);
    outroStarted_ = false;
}

void Choir::Update() {
    atVolume_ = volume * kVolumeScale;
    // With nothing playing, a raised `stop` completes at once, so the finale does not wait for a
    // choir that never started.
    if (!IsPlaying()) {
        if (stop) {
            complete = true;
            return;
        }
        if (volume < kStartVolume) return;
        StartIntro();
        return;
    }
    // The intro is tested first, so during the overlap this branch sets both volumes. `stop` is
    // not read here: it takes effect once the intro has ended and the loop plays alone.
    if (Plays(startSource)) {
        const float e = Length(startSource) - kCrossFade;
        const double at = startSource->time();
        if (at >= e) {
            // Later frames of the overlap find the loop already playing and must not start it
            // again.
            if (midSource && !midSource->isPlaying()) {
                midSource->loop = true;
                midSource->Play();
            }
            const float f = Fade(at, e);
            startSource->volume = (1 - f) * atVolume_;
            if (midSource) midSource->volume = f * atVolume_;
        } else {
            startSource->volume = atVolume_;
            if (midSource) midSource->volume = 0;
        }
    } else if (Plays(midSource)) {
        if (stop) {
            // With looping off, the clip plays to its end, and its last kCrossFade seconds overlap
            // the outro.
            midSource->loop = false;
            const float e = Length(midSource) - kCrossFade;
            const double at = midSource->time();
            if (at >= e) {
                if (endSource && !outroStarted_) {
                    endSource->loop = false;
                    endSource->Play();
                    outroStarted_ = true;
                }
                const float f = Fade(at, e);
                midSource->volume = (1 - f) * atVolume_;
                if (endSource) endSource->volume = f * atVolume_;
            } else {
                midSource->volume = atVolume_;
                if (endSource) endSource->volume = 0;
            }
        } else {
            midSource->loop = true;
            midSource->volume = atVolume_;
            // atVolume_ is half of `volume`, so 0.05 here is a `volume` of 0.1, the same level
            // kStartVolume asks for a new start.
            if (atVolume_ <= kStopVolume) {
                // The finale fell back (the cards were pulled apart): the choir falls silent and
                // starts over from the intro when the progress returns.
                midSource->Stop();
                atVolume_ = 0;
            }
        }
    } else if (Plays(endSource) && stop) {
        endSource->volume = atVolume_;
        if (endSource->time() >= Length(endSource) - kOutroTail) complete = true;
    }
}

}  // namespace pellix
