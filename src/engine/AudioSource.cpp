#include "engine/AudioSource.h"

#include <cmath>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"

namespace pellix {

void AudioSource::Awake() {
    AudioMixer::Get().Register(this);
}
void AudioSource::OnDestroy() {
    AudioMixer::Get().Unregister(this);
}
void AudioSource::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void AudioSource::Play() {
    position_ = 0;
    playing_ = clip != nullptr;
    paused_ = false;
}
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}
void AudioSource::Pause() {
    paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

double AudioSource::time() const {
    return clip && clip->frequency ? position_ / clip->frequency : 0;
}
void AudioSource::SetTime(double seconds) {
    position_ = clip && seconds > 0 ? seconds * clip->frequency : 0;  // also refuses NaN
}

// A source that makes no sound shows silence on its meter, so a mouth that follows the voice
// closes when the voice stops.
void AudioSource::PushSilence(int frames) {
    if (meterSilent_) return;
    for (int i = 0; i < frames && i < kMeterSize; ++i) {
        meter_[size_t(meterHead_)] = 0;
        meterHead_ = (meterHead_ + 1) % kMeterSize;
    }
    silentFrames_ += frames;
    if (silentFrames_ >= kMeterSize) meterSilent_ = true;
}

void AudioSource::GetOutputData(float* out, int count) const {
    for (int i = 0; i < count; ++i) {
        const int age = count - 1 - i;  // 0 is the newest sample
        out[i] = age < kMeterSize
                     ? meter_[size_t((meterHead_ - 1 - age + 2 * kMeterSize) % kMeterSize)]
                     : 0;
    }
}

float AudioSource::OutputLevel() const {
    float sum = 0;
    for (float v : meter_) sum += v * v;
    return std::sqrt(sum / kMeterSize);
}

void AudioSource::MixInto(float* stereo, int frames, int rate) {
    if (!playing_ || paused_ || !clip || clip->samples.empty() || rate <= 0) {
        PushSilence(frames);
        return;
    }
    const int ch = clip->channels;
    const int64_t total = clip->frames();
    // Playing backwards is not supported: a negative (or NaN) pitch holds the position.
    const double step = pitch > 0 ? pitch * double(clip->frequency) / rate : 0.0;
    if (!(position_ >= 0)) position_ = 0;
    meterSilent_ = false;
    silentFrames_ = 0;
    const float vol = mute || !isActiveAndEnabled() ? 0.0f : volume;
    int i = 0;
    for (; i < frames; ++i) {
        if (position_ >= total) {
            if (loop && total > 0) {
                position_ = std::fmod(position_, double(total));
            } else {
                playing_ = false;
                position_ = 0;
                break;
            }
        }
        const int64_t f0 = int64_t(position_);
        const int64_t f1 = f0 + 1 < total ? f0 + 1 : (loop ? 0 : f0);
        const float t = float(position_ - double(f0));
        float l = clip->samples[size_t(f0 * ch)] * (1 - t) + clip->samples[size_t(f1 * ch)] * t;
        float r = ch > 1 ? clip->samples[size_t(f0 * ch + 1)] * (1 - t) +
                               clip->samples[size_t(f1 * ch + 1)] * t
                         : l;
        l *= vol;
        r *= vol;
        stereo[2 * i] += l;
        stereo[2 * i + 1] += r;
        meter_[meterHead_] = 0.5f * (l + r);
        meterHead_ = (meterHead_ + 1) % kMeterSize;
        position_ += step;
    }
    if (i < frames) PushSilence(frames - i);  // the clip ended inside this buffer
}

}  // namespace pellix
