#pragma once
// Decoded sound: interleaved float samples.
#include <cstdint>
#include <string>
#include <vector>

namespace pellix {

class AudioClip {
public:
    std::string name;
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples;  // interleaved, frames * channels
    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
    float length() const { return frequency > 0 ? float(frames()) / frequency : 0; }

    // Decodes Ogg Vorbis, WAV or FLAC through libsndfile. False on damaged data.
    bool Decode(const uint8_t* data, size_t size);
};

}  // namespace pellix
