// Decoding clips through libsndfile: at once, deferred (with a background decoder), or streamed.
#include "engine/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace pellix {
namespace {
// libsndfile reads from memory through these callbacks.
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};
sf_count_t GetLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t target = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? f->pos + offset
                                             : f->size + offset;
    if (target < 0 || target > f->size) return -1;
    f->pos = target;
    return f->pos;
}
sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = count < f->size - f->pos ? count : f->size - f->pos;
    if (n <= 0) return 0;
    std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}
SF_VIRTUAL_IO g_io{GetLength, Seek, Read, Write, Tell};

// Ten minutes of stereo is far beyond any clip of the game; refuse absurd headers.
bool SaneHeader(const SF_INFO& info) {
    return info.channels >= 1 && info.channels <= 2 && info.samplerate >= 8000 &&
           info.samplerate <= 192000 && info.frames >= 0 &&
           info.frames <= int64_t(info.samplerate) * 600;
}

SNDFILE* OpenMemory(MemoryFile& file, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* snd = sf_open_virtual(&g_io, SFM_READ, &info, &file);
    if (snd && !SaneHeader(info)) {
        sf_close(snd);
        return nullptr;
    }
    return snd;
}

// Reads the whole file as 16-bit samples; false (and `out` empty) on damaged data.
bool DecodeAll(const uint8_t* data, size_t size, std::vector<int16_t>& out, SF_INFO& info) {
    out.clear();
    if (!data || size == 0) return false;
    MemoryFile file{data, static_cast<sf_count_t>(size), 0};
    SNDFILE* snd = OpenMemory(file, info);
    if (!snd) return false;
    // Decoded peaks slightly above full scale are clipped instead of wrapping around.
    sf_command(snd, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<int16_t> buf(static_cast<size_t>(info.frames) * size_t(info.channels));
    const sf_count_t got = info.frames > 0 ? sf_readf_short(snd, buf.data(), info.frames) : 0;
    sf_close(snd);
    if (got <= 0) return false;
    buf.resize(static_cast<size_t>(got) * size_t(info.channels));
    out = std::move(buf);
    return true;
}

// The background decoder: one thread, started on first use, stopped before clips go away.
struct Decoder {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<AudioClip*> queue;
    std::thread thread;
    bool stopping = false;

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            AudioClip* clip = queue.front();
            queue.pop_front();
            lock.unlock();
            clip->EnsureDecoded();
            lock.lock();
        }
    }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        stopping = false;
    }
    ~Decoder() { Stop(); }
};
Decoder& TheDecoder() {
    static Decoder d;
    return d;
}
}  // namespace

AudioClip::~AudioClip() {
    delete firstReader_.exchange(nullptr);
}

void AudioClip::PrepareFirstReader() {
    if (kind_ != Kind::Stream || firstReader_.load()) return;
    auto reader = std::make_unique<AudioStreamReader>(this);
    // The same call the mixer's first fetch makes, so the reader is the one it would have made.
    reader->Sample(0, 0);
    firstReader_.store(reader.release(), std::memory_order_release);
}

std::unique_ptr<AudioStreamReader> AudioClip::TakeFirstReader(int64_t startFrame) const {
    if (startFrame != 0 || !firstReader_.load(std::memory_order_acquire)) return nullptr;
    return std::unique_ptr<AudioStreamReader>(firstReader_.exchange(nullptr));
}

void AudioClip::SetSamples(std::span<const float> interleaved) {
    samples.resize(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        const float v = std::clamp(interleaved[i], -1.0f, 1.0f) * 32767.0f;
        samples[i] = int16_t(std::lround(v));
    }
    kind_ = Kind::Memory;
    encoded_.clear();
    state_.store(kReady, std::memory_order_release);
}

bool AudioClip::Decode(const uint8_t* data, size_t size) {
    SF_INFO info{};
    std::vector<int16_t> out;
    if (!DecodeAll(data, size, out, info)) return false;
    samples = std::move(out);
    channels = info.channels;
    frequency = info.samplerate;
    kind_ = Kind::Memory;
    encoded_.clear();
    state_.store(kReady, std::memory_order_release);
    return true;
}

bool AudioClip::KeepEncoded(std::vector<uint8_t> bytes, Kind kind, int state) {
    if (bytes.empty()) return false;
    MemoryFile file{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_INFO info{};
    SNDFILE* snd = OpenMemory(file, info);
    if (!snd) return false;
    sf_close(snd);
    channels = info.channels;
    frequency = info.samplerate;
    frames_ = info.frames;
    encoded_ = std::move(bytes);
    kind_ = kind;
    samples.clear();
    state_.store(state, std::memory_order_release);
    return true;
}

bool AudioClip::DecodeLater(std::vector<uint8_t> bytes) {
    return KeepEncoded(std::move(bytes), Kind::Deferred, kEncoded);
}

void AudioClip::LoadLater(std::string fullPath, size_t maxBytes) {
    path_ = std::move(fullPath);
    maxBytes_ = maxBytes;
    encoded_.clear();
    kind_ = Kind::Deferred;
    frames_ = 0;
    samples.clear();
    state_.store(kEncoded, std::memory_order_release);
}

bool AudioClip::OpenStream(std::vector<uint8_t> bytes) {
    // Streamed clips decode as they play: ready as soon as the header is read.
    return KeepEncoded(std::move(bytes), Kind::Stream, kReady);
}

bool AudioClip::DecodeNow() const {
    SF_INFO info{};
    std::vector<int16_t> out;
    bool ok;
    if (!path_.empty()) {
        // Read late: the header comes with the samples. Only a regular file within the size
        // limit is read, so a FIFO put there since the load cannot stall the decoder (and the
        // game waiting on it), and a file beyond any clip of the game is refused unread.
        std::vector<uint8_t> bytes;
        ok = AtomicFile::Read(path_, bytes, maxBytes_) && !bytes.empty() &&
             DecodeAll(bytes.data(), bytes.size(), out, info);
        if (ok) {
            auto* self = const_cast<AudioClip*>(this);
            self->channels = info.channels;
            self->frequency = info.samplerate;
            frames_ = int64_t(out.size()) / info.channels;
        }
    } else {
        ok = DecodeAll(encoded_.data(), encoded_.size(), out, info);
    }
    if (ok && info.channels == channels) {
        // The length stays the header's, which callers may already have read.
        out.resize(size_t(frames_.load()) * size_t(channels), 0);
        samples = std::move(out);
    } else {
        samples.clear();
        frames_ = 0;
    }
    encoded_.clear();
    encoded_.shrink_to_fit();
    const bool good = !samples.empty();
    state_.store(good ? kReady : kFailed, std::memory_order_release);
    return good;
}

bool AudioClip::EnsureDecoded() const {
    int s = state_.load(std::memory_order_acquire);
    if (s == kEncoded && state_.compare_exchange_strong(s, kDecoding)) {
        const bool good = DecodeNow();
        // Said once per clip, for whoever looks for a hitch: the caller (the game's thread, a
        // sound's first play) decoded it, the background decoder had not come to it yet.
        if (good && std::this_thread::get_id() != TheDecoder().thread.get_id())
            Log::Debug("Audio clip '" + name + "' decoded on first play");
        return good;
    }
    // The background decoder has it in hand: a clip takes a few milliseconds at most.
    while ((s = state_.load(std::memory_order_acquire)) == kDecoding) std::this_thread::yield();
    if (s == kFailed && !reported_ && std::this_thread::get_id() != TheDecoder().thread.get_id()) {
        reported_ = true;
        Log::Error("Damaged audio clip '" + name + "': it plays as silence");
    }
    return s == kReady;
}

void AudioClip::DecodeInBackground(AudioClip* clip) {
    if (!clip || clip->state_.load() != kEncoded) return;
    Decoder& d = TheDecoder();
    {
        std::lock_guard lock(d.mutex);
        d.queue.push_back(clip);
        if (!d.thread.joinable()) d.thread = std::thread([&d] { d.Run(); });
    }
    d.wake.notify_one();
}

void AudioClip::DecodeSoon(const AudioClip* clip) {
    if (!clip || clip->state_.load() != kEncoded) return;
    Decoder& d = TheDecoder();
    {
        std::lock_guard lock(d.mutex);
        auto* c = const_cast<AudioClip*>(clip);
        std::erase(d.queue, c);
        d.queue.push_front(c);
        if (!d.thread.joinable()) d.thread = std::thread([&d] { d.Run(); });
    }
    d.wake.notify_one();
}

void AudioClip::StopBackgroundDecoding() {
    TheDecoder().Stop();
}

// ---- Streaming ----

struct AudioStreamReader::Memory {
    MemoryFile file;
};

AudioStreamReader::AudioStreamReader(const AudioClip* clip) : clip_(clip) {
    if (!clip || clip->encoded_.empty()) {
        failed_ = true;
        return;
    }
    memory_ = std::make_unique<Memory>();
    memory_->file = {clip->encoded_.data(), static_cast<sf_count_t>(clip->encoded_.size()), 0};
    SF_INFO info{};
    SNDFILE* snd = OpenMemory(memory_->file, info);
    if (!snd || info.channels != clip->channels) {
        if (snd) sf_close(snd);
        failed_ = true;
        return;
    }
    file_ = snd;
    buffer_.resize(size_t(kBufferFrames + 1) * size_t(clip->channels));  // one frame kept over
}

AudioStreamReader::~AudioStreamReader() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

bool AudioStreamReader::Fill(int64_t frame) {
    auto* snd = static_cast<SNDFILE*>(file_);
    const size_t ch = size_t(clip_->channels);
    // The mixer reads a frame and the one after it: across a refill it still asks for the old
    // buffer's last frame, so a sequential refill keeps that frame in front instead of seeking
    // back for it (a Vorbis seek costs more than decoding the buffer).
    size_t kept = 0;
    if (frame == next_ && bufferFrames_ > 0 && frame == bufferStart_ + bufferFrames_) {
        std::copy_n(buffer_.begin() + ptrdiff_t(size_t(bufferFrames_ - 1) * ch), ch,
                    buffer_.begin());
        kept = 1;
    } else if (frame != next_) {
        if (sf_seek(snd, frame, SEEK_SET) < 0) return false;
        next_ = frame;
    }
    const sf_count_t got = sf_readf_float(snd, buffer_.data() + kept * ch, kBufferFrames);
    if (got <= 0) return false;
    bufferStart_ = frame - int64_t(kept);
    bufferFrames_ = got + int64_t(kept);
    next_ = frame + got;
    return true;
}

float AudioStreamReader::SampleAfterRefill(int64_t frame, int channel) {
    if (failed_ || frame < 0 || frame >= clip_->frames()) return 0;
    if (!Fill(frame)) {
        bufferFrames_ = 0;
        return 0;
    }
    return buffer_[size_t((frame - bufferStart_) * clip_->channels + channel)];
}

}  // namespace pellix
