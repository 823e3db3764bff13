// The null and SDL audio devices.
#include "platform/AudioDevices.h"

#include <SDL.h>

#include <chrono>

#include "engine/Log.h"
#include "platform/AlsaMessages.h"

namespace pellix {
namespace {
int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
void RaiseMax(std::atomic<long long>& slot, long long v) {
    long long old = slot.load(std::memory_order_relaxed);
    while (v > old && !slot.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}
// Advances the mixer by `seconds` of clock, frame-locked, keeping the fraction of a frame.
void MixByClock(double seconds, int rate, double& carry, std::vector<float>& buffer) {
    carry += seconds * rate;
    const int frames = int(carry);
    carry -= frames;
    if (frames <= 0) return;
    if (buffer.size() < size_t(frames) * 2) buffer.resize(size_t(frames) * 2);
    AudioMixer::Get().Mix(buffer.data(), frames, rate);
}
}  // namespace

void NullAudioDevice::Pump(double seconds) {
    MixByClock(seconds, rate_, carry_, buffer_);
}

SdlAudioDevice* SdlAudioDevice::Open() {
    RouteAlsaMessagesToLog();  // the one line below says it all when there is no device
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlAudioDevice();
    if (!d->OpenDevice()) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError());
        delete d;
        return nullptr;
    }
    return d;
}

void SdlAudioDevice::QuitUnused() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts if the hardware wants another format, so the mixer
    // always runs at 48 kHz stereo.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return false;
    device_ = id;
    lastCallbackUs_ = 0;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlAudioDevice::CloseDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
}

SdlAudioDevice::~SdlAudioDevice() {
    CloseDevice();
}

void SdlAudioDevice::SimulateLoss() {
    CloseDevice();
    sinceLoss_ = 0;
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    static_cast<SdlAudioDevice*>(user)->Serve(reinterpret_cast<float*>(stream),
                                              bytes / int(sizeof(float) * 2));
}

void SdlAudioDevice::Serve(float* out, int frames) {
    const int64_t start = NowUs();
    if (lastCallbackUs_ != 0 &&
        start - lastCallbackUs_ > int64_t(1.5 * 1e6 * frames / kSampleRate))
        late_.fetch_add(1, std::memory_order_relaxed);
    lastCallbackUs_ = start;
    AudioMixer::Get().Render(out, frames, kSampleRate);
    const int64_t end = NowUs();
    callbacks_.fetch_add(1, std::memory_order_relaxed);
    RaiseMax(maxMix_, end - start);
}

SdlAudioDevice::Stats SdlAudioDevice::stats() const {
    Stats s;
    s.callbacks = callbacks_.load();
    s.lateCallbacks = late_.load();
    s.maxSyncUs = maxSync_.load();
    s.maxMixUs = maxMix_.load();
    return s;
}

void SdlAudioDevice::Pump(double seconds) {
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        Log::Warning("The audio device went away; the game plays on and sound returns with a "
                     "device");
        CloseDevice();
        sinceLoss_ = 0;
    }
    if (device_) {
        const int64_t before = NowUs();
        AudioMixer::Get().Sync();
        RaiseMax(maxSync_, NowUs() - before);
        return;
    }
    // No device: the sources advance with the clock, so sounds end and music moves on.
    MixByClock(seconds, kSampleRate, carry_, buffer_);
    sinceLoss_ += seconds;
    if (sinceLoss_ >= kRetrySeconds) {
        sinceLoss_ = 0;
        if (OpenDevice()) Log::Info("Audio device back");
    }
}

}  // namespace pellix

