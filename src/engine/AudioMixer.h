#pragma once
// Our own mixer: sums every playing source into stereo float frames. The audio back end asks for
// as many frames as the device needs (the null device: as many as the game clock advanced).
#include <vector>

namespace pellix {

class AudioSource;

class AudioMixer {
public:
    static AudioMixer& Get();
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    // Mixes `frames` stereo frames at `rate` into `out` (size frames * 2), clipped to [-1, 1].
    void Mix(float* out, int frames, int rate);
    float masterVolume = 1;
    bool paused = false;  // the application is paused: only ignorePause sources play
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    std::vector<AudioSource*> sources_;
};

// The device side: the platform back end pulls mixed audio each frame.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int SampleRate() const = 0;
    // Called once per frame on the main thread with the real seconds that passed.
    virtual void Pump(double seconds) = 0;
};

}  // namespace pellix
