#pragma once
// Plays a clip through the mixer: volume, pitch, loop, position in samples, and the last
// output samples for level metering (mouths that move with the voice).
#include <array>
#include <cstdint>

#include "engine/Component.h"

namespace pellix {

class AudioClip;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A template copy takes the settings, never the playback (position, meter) of the original.
    AudioSource(const AudioSource& o)
        : Cloneable<AudioSource>(o),
          clip(o.clip),
          volume(o.volume),
          pitch(o.pitch),
          loop(o.loop),
          mute(o.mute),
          playOnAwake(o.playOnAwake),
          ignorePause(o.ignorePause) {}

    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool ignorePause = false;  // keeps playing while the application is paused

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    double time() const;  // seconds into the clip
    void SetTime(double seconds);
    int64_t timeSamples() const { return int64_t(position_); }
    void SetTimeSamples(int64_t frame) { position_ = frame > 0 ? double(frame) : 0.0; }

    // The most recent output samples (mono, after volume), newest last; samples older than the
    // meter holds read as silence.
    static constexpr int kMeterSize = 1024;
    void GetOutputData(float* out, int count) const;
    float OutputLevel() const;  // RMS of the meter window

    // Mixer side: adds `frames` frames at `rate` into the interleaved stereo buffer.
    void MixInto(float* stereo, int frames, int rate);

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    double position_ = 0;  // in clip frames
    bool playing_ = false;
    bool paused_ = false;
    std::array<float, kMeterSize> meter_{};
    int meterHead_ = 0;
    bool meterSilent_ = true;
    int silentFrames_ = 0;
    void PushSilence(int frames);
};

}  // namespace pellix
