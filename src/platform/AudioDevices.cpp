#include "platform/AudioDevices.h"

#include <SDL.h>

#include "engine/Log.h"

namespace pellix {

void NullAudioDevice::Pump(double seconds) {
    carry_ += seconds * rate_;
    const int frames = int(carry_);
    carry_ -= frames;
    if (frames <= 0) return;
    if (buffer_.size() < size_t(frames) * 2) buffer_.resize(size_t(frames) * 2);
    AudioMixer::Get().Mix(buffer_.data(), frames, rate_);
}

SdlAudioDevice* SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread: the mixer never runs on another thread
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlAudioDevice();
    d->device_ = id;
    d->rate_ = have.freq;
    SDL_PauseAudioDevice(id, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioDevice::Pump(double) {
    // Keep about 70 ms queued: enough to ride out a slow frame, short enough that a sound starts
    // with its move.
    const int target = rate_ * 70 / 1000;
    const int queued = int(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * 2));
    const int frames = target - queued;
    if (frames <= 0) return;
    if (buffer_.size() < size_t(frames) * 2) buffer_.resize(size_t(frames) * 2);
    AudioMixer::Get().Mix(buffer_.data(), frames, rate_);
    SDL_QueueAudio(device_, buffer_.data(), Uint32(frames * sizeof(float) * 2));
}

}  // namespace pellix
