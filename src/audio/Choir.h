#pragma once
// The choir under the finale: an intro that cross-fades into a seamless loop, and an outro the
// loop cross-fades into when the finale asks it to stop. The finale sets `volume` every frame
// to its progress and raises `stop`; `complete` tells it the outro is nearly over.
#include "engine/Component.h"

namespace pellix {

class AudioSource;

class Choir : public Component {
public:
    // Scene data: the intro, the loop and the outro.
    AudioSource* startSource = nullptr;
    AudioSource* midSource = nullptr;
    AudioSource* endSource = nullptr;
    float volume = 0;   // the finale's progress, 0 … 1
    bool stop = false;  // the finale asks the choir to end
    static inline bool complete = false;

    static constexpr float kVolumeScale = 0.5f;
    static constexpr float kStartVolume = 0.1f;  // below this the choir does not start
    static constexpr float kStopVolume = 0.05f;  // at or below this the loop stops
    static constexpr float kIntroSkip = 0.1f;    // the intro starts this far into its clip
    static constexpr float kCrossFade = 0.25f;   // seconds of overlap between parts
    static constexpr float kOutroTail = 0.5f;    // complete this long before the outro ends

    bool IsPlaying() const;
    void Update() override;
    float atVolume() const { return atVolume_; }

private:
    float atVolume_ = 0;
    bool outroStarted_ = false;
    void StartIntro();
};

}  // namespace pellix
