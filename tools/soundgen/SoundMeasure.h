#pragma once
// Measures of finished clips: length, peak and RMS level, median pitch and spectral centroid.
// Used by soundmeasure (the table in docs/SOUND.md) and by the tests of the built clips.
#include <string>
#include <vector>

namespace soundgen {

struct DecodedClip {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved
    long long frames() const { return channels ? (long long)samples.size() / channels : 0; }
};

// Reads any file libsndfile knows (the clips are Ogg Vorbis). False when missing or damaged.
bool ReadClip(const std::string& path, DecodedClip& clip);

struct ClipMeasures {
    double seconds = 0;
    double peakDb = -200;       // dBFS of the largest sample
    double rmsDb = -200;        // dBFS over the whole clip
    double activeRmsDb = -200;  // dBFS over the 20 ms windows within 30 dB of the loudest
    double pitchHz = 0;         // median of the voiced windows' pitch, 0 when none
    double centroidHz = 0;      // energy-weighted mean frequency of the active windows
};

ClipMeasures Measure(const DecodedClip& clip);

}  // namespace soundgen
