// The mixer, its lock between the game's and the device's threads, and the WAV recording.
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"

namespace pellix {

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Register(AudioSource* s) {
    std::lock_guard lock(mutex_);
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
// Waits for a render in progress, so once this returns the device's thread no longer touches `s`.
void AudioMixer::Unregister(AudioSource* s) {
    std::lock_guard lock(mutex_);
    std::erase(sources_, s);
}

void AudioMixer::SetRecorder(WavRecorder* recorder) {
    std::lock_guard lock(mutex_);
    recorder_ = recorder;
}

// Only the game's thread changes the source list, so it reads it here without the lock.
void AudioMixer::PrepareClips() {
    // EnsureDecoded can decode a whole clip or wait for the background decoder, so this runs
    // before the lock is taken; under it, the device's thread would stall in Render.
    for (AudioSource* s : sources_)
        if (s->clip && !s->clip->streamed() && !s->clip->ready()) s->clip->EnsureDecoded();
}

void AudioMixer::SyncLocked() {
    for (AudioSource* s : sources_) s->SyncVoice(paused);
    // Copied under the lock, so the device's thread never reads masterVolume while the game
    // changes it.
    masterVoice_ = masterVolume;
}

void AudioMixer::RenderLocked(float* out, int frames, int rate) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    bool sounding = false;
    // |= does not short-circuit: every source is mixed even after one has reported sound.
    for (AudioSource* s : sources_) sounding |= s->MixInto(out, frames, rate);
    // Silence needs no volume or clipping: an idle mixer costs the clearing of the buffer.
    for (size_t i = 0; sounding && i < size_t(frames) * 2; ++i) {
        // Clipped only after the sum and the master volume: two samples of 0.8 at master 0.5 give
        // 0.8, not 0.5.
        float v = out[i] * masterVoice_;
        out[i] = v > 1 ? 1 : (v < -1 ? -1 : v);
    }
    if (recorder_) recorder_->Append(out, frames);
}

void AudioMixer::Mix(float* out, int frames, int rate) {
    PrepareClips();
    std::lock_guard lock(mutex_);
    SyncLocked();
    RenderLocked(out, frames, rate);
    SyncLocked();
}

void AudioMixer::Sync() {
    PrepareClips();
    std::lock_guard lock(mutex_);
    SyncLocked();
}

void AudioMixer::Render(float* out, int frames, int rate) {
    std::lock_guard lock(mutex_);
    RenderLocked(out, frames, rate);
}

// ---- WAV ----

namespace {
void PutU32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void PutU16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void WriteHeader(std::FILE* f, int rate, long long frames) {
    const uint32_t data = uint32_t(std::min<long long>(frames * 4, 0xFFFFFFF0LL));
    std::fseek(f, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header make 36.
    PutU32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, 2);  // stereo
    PutU32(f, uint32_t(rate));
    PutU32(f, uint32_t(rate) * 4);
    PutU16(f, 4);
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, data);
}
}  // namespace

bool WavRecorder::Open(const std::string& path, int rate) {
    // Completes the header of a recording still open before its handle is replaced.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    frames_ = 0;
    rate_ = rate;
    // Sizes are zero for now; this also leaves the file position at byte 44, where Append's
    // samples start.
    WriteHeader(file_, rate, 0);
    return true;
}

void WavRecorder::Append(const float* stereo, int frames) {
    if (!file_ || frames <= 0) return;
    if (buffer_.size() < size_t(frames) * 2) buffer_.resize(size_t(frames) * 2);
    // 0.5 becomes 16383.5 and rounds to 16384; a factor of 32768 would push 1.0 past the range of
    // a short.
    for (size_t i = 0; i < size_t(frames) * 2; ++i)
        buffer_[i] = short(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f));
    std::fwrite(buffer_.data(), sizeof(short), size_t(frames) * 2, file_);
    frames_ += frames;
}

void WavRecorder::Close() {
    if (!file_) return;
    // Overwrites the same 44 bytes, now with the final frame count; the samples behind them stay
    // as they are.
    WriteHeader(file_, rate_, frames_);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace pellix
