// An audio source: the game's settings and transport, and the voice the mixer plays from.
#include "engine/AudioSource.h"

#include <cmath>

#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"

namespace pellix {
namespace {
static_assert((AudioSource::kMeterSize & (AudioSource::kMeterSize - 1)) == 0,
              "the meter wraps with a mask");
constexpr int kMeterMask = AudioSource::kMeterSize - 1;
}  // namespace

AudioSource::AudioSource() : voice_(std::make_unique<Voice>()) {}
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      ignorePause(o.ignorePause),
      voice_(std::make_unique<Voice>()) {}
AudioSource::~AudioSource() = default;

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
    // Decoding here, on the game's thread, keeps the mixer from ever waiting for it.
    if (clip && !clip->streamed()) clip->EnsureDecoded();
    position_ = 0;
    playing_ = clip != nullptr;
    paused_ = false;
    transportChanged_ = true;
}
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    transportChanged_ = true;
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
    transportChanged_ = true;
}
void AudioSource::SetTimeSamples(int64_t frame) {
    position_ = frame > 0 ? double(frame) : 0.0;
    transportChanged_ = true;
}

void AudioSource::SyncVoice(bool applicationPaused) {
    Voice& v = *voice_;
    if (transportChanged_) {
        v.playing = playing_;
        v.position = position_;
        transportChanged_ = false;
    }
    if (v.clip != clip) {
        v.clip = clip;
        v.stream.reset();
    }
    v.volume = mute || !isActiveAndEnabled() ? 0.0f : volume;
    v.pitch = pitch;
    v.loop = loop;
    v.audible = !paused_ && (!applicationPaused || ignorePause);
    playing_ = v.playing;
    position_ = v.position;
    if (meter_.version != v.meter.version) meter_ = v.meter;
}

// A source that makes no sound shows silence on its meter, so a mouth that follows the voice
// closes when the voice stops.
void AudioSource::PushSilence(int frames) {
    Meter& m = voice_->meter;
    if (m.silent) return;
    for (int i = 0; i < frames && i < kMeterSize; ++i) {
        m.samples[size_t(m.head)] = 0;
        m.head = (m.head + 1) & kMeterMask;
    }
    m.silentFrames += frames;
    if (m.silentFrames >= kMeterSize) m.silent = true;
    ++m.version;
}

void AudioSource::GetOutputData(float* out, int count) const {
    for (int i = 0; i < count; ++i) {
        const int age = count - 1 - i;  // 0 is the newest sample
        out[i] = age < kMeterSize ? meter_.samples[size_t((meter_.head - 1 - age) & kMeterMask)]
                                  : 0;
    }
}

float AudioSource::OutputLevel() const {
    float sum = 0;
    for (float v : meter_.samples) sum += v * v;
    return std::sqrt(sum / kMeterSize);
}

namespace {
// The inner loop, for in-memory and streamed clips alike. Returns the frames written; stops
// early when a one-shot clip ends.
template <class Fetch>
int MixLoop(Fetch fetch, int ch, int64_t total, bool loop, double step, float vol, double& pos,
            float* stereo, int frames, float* meter, int& head) {
    int i = 0;
    for (; i < frames; ++i) {
        if (pos >= double(total)) {
            if (loop && total > 0) {
                pos = std::fmod(pos, double(total));
            } else {
                break;
            }
        }
        const int64_t f0 = int64_t(pos);
        const int64_t f1 = f0 + 1 < total ? f0 + 1 : (loop ? 0 : f0);
        const float t = float(pos - double(f0));
        float l = fetch(f0, 0) * (1 - t) + fetch(f1, 0) * t;
        float r = ch > 1 ? fetch(f0, 1) * (1 - t) + fetch(f1, 1) * t : l;
        l *= vol;
        r *= vol;
        stereo[2 * i] += l;
        stereo[2 * i + 1] += r;
        meter[head] = 0.5f * (l + r);
        head = (head + 1) & kMeterMask;
        pos += step;
    }
    return i;
}
}  // namespace

bool AudioSource::MixInto(float* stereo, int frames, int rate) {
    Voice& v = *voice_;
    if (!v.playing || !v.audible || !v.clip || rate <= 0) {
        PushSilence(frames);
        return false;
    }
    const AudioClip& c = *v.clip;
    const bool streamed = c.streamed();
    const int64_t total = streamed || c.ready() ? c.frames() : 0;
    if (total <= 0) {
        // An empty or damaged clip plays as silence and frees its source at once.
        v.playing = false;
        v.position = 0;
        PushSilence(frames);
        return false;
    }
    // Playing backwards is not supported: a negative (or NaN) pitch holds the position.
    const double step = v.pitch > 0 ? v.pitch * double(c.frequency) / rate : 0.0;
    if (!(v.position >= 0)) v.position = 0;
    Meter& m = v.meter;
    m.silent = false;
    m.silentFrames = 0;
    ++m.version;
    int done;
    if (streamed) {
        if (!v.stream || v.stream->clip() != &c) {
            v.stream = c.TakeFirstReader(int64_t(v.position));
            if (!v.stream) v.stream = std::make_unique<AudioStreamReader>(&c);
        }
        AudioStreamReader& reader = *v.stream;
        done = MixLoop([&reader](int64_t f, int ch) { return reader.Sample(f, ch); }, c.channels,
                       total, v.loop, step, v.volume, v.position, stereo, frames,
                       m.samples.data(), m.head);
    } else {
        done = MixLoop([&c](int64_t f, int ch) { return c.Sample(f, ch); }, c.channels, total,
                       v.loop, step, v.volume, v.position, stereo, frames, m.samples.data(),
                       m.head);
    }
    if (done < frames) {
        // The clip ended inside this buffer.
        v.playing = false;
        v.position = 0;
        PushSilence(frames - done);
    }
    return true;
}

}  // namespace pellix
