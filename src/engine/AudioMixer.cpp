#include "engine/AudioMixer.h"

#include <algorithm>

#include "engine/AudioSource.h"

namespace pellix {

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Register(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioMixer::Unregister(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioMixer::Mix(float* out, int frames, int rate) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    for (AudioSource* s : sources_)
        if (!paused || s->ignorePause) s->MixInto(out, frames, rate);
    for (size_t i = 0; i < size_t(frames) * 2; ++i) {
        float v = out[i] * masterVolume;
        out[i] = v > 1 ? 1 : (v < -1 ? -1 : v);
    }
}

}  // namespace pellix
