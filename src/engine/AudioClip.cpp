#include "engine/AudioClip.h"

#include <sndfile.h>

#include <cstring>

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
}  // namespace

bool AudioClip::Decode(const uint8_t* data, size_t size) {
    if (!data || size == 0) return false;
    MemoryFile file{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{GetLength, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!snd) return false;
    // Ten minutes of stereo is far beyond any clip of the game; refuse absurd headers.
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 8000 ||
        info.samplerate > 192000 || info.frames < 0 ||
        info.frames > int64_t(info.samplerate) * 600) {
        sf_close(snd);
        return false;
    }
    std::vector<float> buf(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(snd, buf.data(), info.frames);
    sf_close(snd);
    if (got <= 0) return false;
    buf.resize(static_cast<size_t>(got) * info.channels);
    samples = std::move(buf);
    channels = info.channels;
    frequency = info.samplerate;
    return true;
}

}  // namespace pellix
