#pragma once
// Audio back ends. Both pull mixed frames from the engine's mixer on the main thread each frame:
// the SDL device queues them a little ahead of playback; the null device (headless) just
// advances every source by as many frames as the game clock advanced.
#include <vector>

#include "engine/AudioMixer.h"

namespace pellix {

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int rate = 44100) : rate_(rate) {}
    int SampleRate() const override { return rate_; }
    void Pump(double seconds) override;

private:
    int rate_;
    double carry_ = 0;
    std::vector<float> buffer_;
};

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output; returns null (and logs) when there is none.
    static SdlAudioDevice* Open();
    ~SdlAudioDevice() override;
    int SampleRate() const override { return rate_; }
    void Pump(double seconds) override;

private:
    SdlAudioDevice() = default;
    unsigned device_ = 0;
    int rate_ = 48000;
    std::vector<float> buffer_;
};

}  // namespace pellix
