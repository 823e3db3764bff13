#pragma once
// Audio back ends. The null device (headless, or no sound card) mixes on the game's thread as
// many frames as the game clock advanced, so a run is deterministic. The SDL device is opened
// once at 48 kHz stereo and mixes on SDL's audio thread; the game's thread only syncs the
// sources once per frame, so a slow frame leaves no gap. When the device goes away (headphones
// pulled), the game runs on with the sources advancing by the clock, and the device is opened
// again as soon as one is there.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/AudioMixer.h"

namespace pellix {

class NullAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    explicit NullAudioDevice(int rate = kSampleRate) : rate_(rate) {}
    int SampleRate() const override { return rate_; }
    void Pump(double seconds) override;

private:
    int rate_;
    double carry_ = 0;
    std::vector<float> buffer_;
};

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 512;     // about 11 ms per callback
    static constexpr double kRetrySeconds = 1.0;  // between attempts to reopen a lost device

    // Opens the default output; returns null (and logs) when there is none.
    static SdlAudioDevice* Open();
    // After an Open that found no device: the game goes on without one for the run, so SDL's
    // thread watching for one (ten wake-ups a second) may go. Stopping it waits out that
    // thread's sleep (up to 0.1 s), so the caller picks a moment when nothing moves.
    static void QuitUnused();
    ~SdlAudioDevice() override;
    int SampleRate() const override { return kSampleRate; }
    void Pump(double seconds) override;

    // How the device thread fared: callbacks served, those that came late (more than one and a
    // half buffers after the one before: the device was starved), the longest the game's thread
    // held the mixer for a sync (the longest the device could have waited) and the longest mix,
    // in microseconds.
    struct Stats {
        long long callbacks = 0;
        long long lateCallbacks = 0;
        long long maxSyncUs = 0;
        long long maxMixUs = 0;
    };
    Stats stats() const;
    bool hasDevice() const { return device_ != 0; }
    // Closes the device as if it had been unplugged (tests).
    void SimulateLoss();

private:
    SdlAudioDevice() = default;
    bool OpenDevice();
    void CloseDevice();
    static void Callback(void* user, unsigned char* stream, int bytes);
    void Serve(float* out, int frames);

    unsigned device_ = 0;
    double sinceLoss_ = 0;  // seconds since the device went away
    double carry_ = 0;
    std::vector<float> buffer_;  // mixing while there is no device
    std::atomic<long long> callbacks_{0}, late_{0}, maxSync_{0}, maxMix_{0};
    int64_t lastCallbackUs_ = 0;  // device thread only
};

}  // namespace pellix
