#pragma once
// A sound: effects and voices decoded into memory as 16-bit samples (on first play, or earlier
// by the background decoder), music streamed from its encoded bytes while it plays.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pellix {

class AudioStreamReader;

class AudioClip {
public:
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int channels = 1;
    int frequency = 44100;
    // In-memory clips: interleaved, frames * channels (filled late for deferred clips).
    mutable std::vector<int16_t> samples;

    int64_t frames() const {
        return kind_ == Kind::Memory ? (channels > 0 ? int64_t(samples.size()) / channels : 0)
                                     : frames_.load(std::memory_order_relaxed);
    }
    float length() const { return frequency > 0 ? float(frames()) / frequency : 0; }
    bool streamed() const { return kind_ == Kind::Stream; }
    // Sample `channel` of `frame` of an in-memory clip, -1 … 1.
    float Sample(int64_t frame, int channel) const {
        return samples[size_t(frame * channels + channel)] * (1.0f / 32768);
    }
    // Fills an in-memory clip from float samples (-1 … 1), e.g. for clips made in code.
    void SetSamples(std::span<const float> interleaved);

    // Decodes Ogg Vorbis, WAV or FLAC through libsndfile at once. False on damaged data.
    bool Decode(const uint8_t* data, size_t size);
    // Reads only the header now and keeps the bytes; the samples are decoded by the background
    // decoder or, at the latest, by EnsureDecoded. False when the header is damaged.
    bool DecodeLater(std::vector<uint8_t> bytes);
    // Like DecodeLater, but even the file is read later (by the background decoder or on first
    // play), so loading costs the game's thread nothing. A damaged file is found then.
    void LoadLater(std::string fullPath, size_t maxBytes);
    // Keeps the encoded bytes; the mixer decodes while the clip plays. False on a bad header.
    bool OpenStream(std::vector<uint8_t> bytes);
    // A streamed clip's reader set up now, its first buffer decoded: a loading thread does this
    // for the track that plays from the first frame, so the game's thread does not set up a
    // Vorbis decoder in the middle of that frame. Call before the clip is shared.
    void PrepareFirstReader();
    // That reader, once, for a source that starts at frame 0 (where it was decoded; any other
    // start gets a reader of its own); null otherwise. Safe on the mixer's thread.
    std::unique_ptr<AudioStreamReader> TakeFirstReader(int64_t startFrame) const;
    bool hasFirstReader() const { return firstReader_.load(std::memory_order_acquire); }
    // Makes the samples of a deferred clip available (decoding now unless the background
    // decoder has them already). False when the data is damaged: the clip then has no frames
    // and plays as silence; the first such call logs one line.
    bool EnsureDecoded() const;
    // Safe from any thread: the samples may be read.
    bool ready() const { return state_.load(std::memory_order_acquire) == kReady; }

    const std::vector<uint8_t>& encoded() const { return encoded_; }
    // Bytes this clip holds in memory (samples and encoded data).
    size_t MemoryBytes() const { return samples.capacity() * 2 + encoded_.capacity(); }

    // The background decoder: decodes queued deferred clips one after another on its own
    // thread. Stop (and wait for it) before clips go away.
    static void DecodeInBackground(AudioClip* clip);
    // Puts a queued (or not yet queued) deferred clip at the head of the decoder's queue: a
    // sound wanted soon, which must not wait behind a long list.
    static void DecodeSoon(const AudioClip* clip);
    static void StopBackgroundDecoding();

private:
    enum class Kind { Memory, Deferred, Stream };
    static constexpr int kEncoded = 0, kDecoding = 1, kReady = 2, kFailed = 3;
    // Keeps the encoded `bytes` once their header reads sane; false (nothing kept) otherwise.
    bool KeepEncoded(std::vector<uint8_t> bytes, Kind kind, int state);
    bool DecodeNow() const;
    Kind kind_ = Kind::Memory;
    mutable std::atomic<int64_t> frames_{0};  // from the header (deferred, streamed)
    mutable std::vector<uint8_t> encoded_;
    std::string path_;  // LoadLater: the file still to read
    size_t maxBytes_ = 0;
    mutable std::atomic<int> state_{kReady};
    mutable bool reported_ = false;
    mutable std::atomic<AudioStreamReader*> firstReader_{nullptr};
    friend class AudioStreamReader;
};

// Decodes a streamed clip for one source, sequentially with a buffer, seeking when the source
// jumps. Used by the mixer.
class AudioStreamReader {
public:
    explicit AudioStreamReader(const AudioClip* clip);
    ~AudioStreamReader();
    AudioStreamReader(const AudioStreamReader&) = delete;
    AudioStreamReader& operator=(const AudioStreamReader&) = delete;
    const AudioClip* clip() const { return clip_; }
    // Sample `channel` of `frame`; silence past the end or on damaged data. Inline: the mixer
    // asks four times a frame, and nearly always the buffer has it.
    float Sample(int64_t frame, int channel) {
        if (frame >= bufferStart_ && frame < bufferStart_ + bufferFrames_)
            return buffer_[size_t((frame - bufferStart_) * clip_->channels + channel)];
        return SampleAfterRefill(frame, channel);
    }

private:
    static constexpr int kBufferFrames = 4096;  // decoded per refill
    bool Fill(int64_t frame);
    float SampleAfterRefill(int64_t frame, int channel);
    const AudioClip* clip_;
    struct Memory;
    std::unique_ptr<Memory> memory_;
    void* file_ = nullptr;  // SNDFILE
    std::vector<float> buffer_;
    int64_t bufferStart_ = 0, bufferFrames_ = 0, next_ = 0;
    bool failed_ = false;
};

}  // namespace pellix
