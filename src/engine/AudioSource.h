#pragma once
// Plays a clip through the mixer: volume, pitch, loop, position in samples, and the last
// output samples for level metering (mouths that move with the voice).
//
// The game sets and reads the fields on the main thread; the mixer plays from a copy of its own
// (`Voice`), which may live on the audio thread. AudioMixer::Sync brings the two together once
// per frame: the game's settings and transport changes (play, stop, seek) go to the voice, and
// the voice's progress (playing, position, meter) comes back.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Component.h"

namespace pellix {

class AudioClip;
class AudioStreamReader;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource();
    // A template copy takes the settings, never the playback (position, meter) of the original.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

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
    void SetTimeSamples(int64_t frame);

    // The most recent output samples (mono, after volume), newest last; samples older than the
    // meter holds read as silence.
    static constexpr int kMeterSize = 1024;
    void GetOutputData(float* out, int count) const;
    float OutputLevel() const;  // RMS of the meter window

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    // ---- Mixer side (AudioMixer only) ----
    // Game settings and transport to the voice, then the voice's progress back.
    void SyncVoice(bool applicationPaused);
    // Adds `frames` frames at `rate` into the interleaved stereo buffer; false when the source
    // added nothing (silent, paused away or stopped).
    bool MixInto(float* stereo, int frames, int rate);

private:
    struct Meter {
        std::array<float, kMeterSize> samples{};
        int head = 0;
        bool silent = true;
        int silentFrames = 0;
        unsigned version = 0;  // bumped when the samples change
    };
    // What the mixer plays from.
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 0;
        float pitch = 1;
        bool loop = false;
        bool audible = false;  // playing through: active, enabled, not paused away
        bool playing = false;
        double position = 0;
        Meter meter;
        std::unique_ptr<AudioStreamReader> stream;
    };
    void PushSilence(int frames);

    // The game's view.
    double position_ = 0;  // in clip frames
    bool playing_ = false;
    bool paused_ = false;
    bool transportChanged_ = false;  // Play, Stop, Pause or a seek since the last sync
    Meter meter_;
    std::unique_ptr<Voice> voice_;
};

}  // namespace pellix
