// Ogg Vorbis output through libsndfile, with the stream serial fixed for reproducible files.
#include "OggWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Dsp.h"

namespace soundgen {

namespace {

// Encodes samples to a temporary Vorbis file, then rewrites its page headers in memory so the
// result no longer depends on the encoder's serial number. WriteOgg drives the steps: encode,
// close, read back, patch with FixOggSerial, and write to the real path. FixOggSerial walks the
// pages and uses OggCrc to renew each checksum, since changing the serial makes the old one
// invalid.
uint32_t OggCrc(const unsigned char* data, size_t n) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            // Ogg's CRC runs from the top bit down, starts at 0 and has no final inversion, so the
            // common zip-style CRC-32 gives other values. Entry 1 shifts up to the top bit in
            // seven steps and becomes 0x04C11DB7 on the eighth.
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            table[i] = r;
        }
        ready = true;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

}  // namespace

// Every page gets the same serial, so the input must hold a single logical stream. Pages are
// changed in place as they are checked: on false, earlier ones may already be altered.
bool FixOggSerial(std::vector<unsigned char>& bytes, unsigned serial) {
    size_t pos = 0;
    while (pos + 27 <= bytes.size()) {
        unsigned char* page = bytes.data() + pos;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
        const int segments = page[26];
        if (pos + 27 + segments > bytes.size()) return false;
        size_t body = 0;
        // The segment table follows the 27-byte header, one length byte per segment. Two segments
        // of 255 and 40 give a body of 295 and a page of 27 + 2 + 295 = 324 bytes.
        for (int i = 0; i < segments; ++i) body += page[27 + i];
        const size_t pageSize = 27 + segments + body;
        if (pos + pageSize > bytes.size()) return false;
        for (int i = 0; i < 4; ++i) page[14 + i] = (serial >> (8 * i)) & 0xFF;
        // The checksum is defined over the page with its own field zeroed, and it must come after
        // the new serial is in place.
        for (int i = 0; i < 4; ++i) page[22 + i] = 0;
        const uint32_t crc = OggCrc(page, pageSize);
        for (int i = 0; i < 4; ++i) page[22 + i] = (crc >> (8 * i)) & 0xFF;
        pos += pageSize;
    }
    return pos == bytes.size();
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels,
              double quality) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, sf_open fails next and
    // prints the message.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".part";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // The quality has to be set before the first samples are written.
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const sf_count_t frames = sf_count_t(samples.size() / channels);
    // The Vorbis encoder takes its input in modest blocks (one huge write overruns it).
    bool wrote = true;
    constexpr sf_count_t kBlock = 4096;
    for (sf_count_t at = 0; at < frames && wrote; at += kBlock) {
        const sf_count_t n = std::min(kBlock, frames - at);
        wrote = sf_writef_float(f, samples.data() + at * channels, n) == n;
    }
    // Closing flushes the last pages, so the file is complete only after this and must not be read
    // back earlier.
    sf_close(f);
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(temp, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(temp, ec);
    if (!wrote || !FixOggSerial(bytes, 0x50454C58u)) {
        std::fprintf(stderr, "soundgen: writing %s failed\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace soundgen
