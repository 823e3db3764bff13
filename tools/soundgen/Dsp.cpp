// Levels, fades and trimming of finished clips.
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

double Peak(const Samples& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

double Rms(const Samples& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / s.size());
}

void Level(Samples& s, double rmsDb, double peakDb) {
    const double rms = Rms(s);
    // A silent or empty clip has no level to scale from, and the division below would fail.
    if (rms <= 0) return;
    double gain = std::pow(10.0, rmsDb / 20) / rms;
    const double peak = Peak(s) * gain;
    const double peakLimit = std::pow(10.0, peakDb / 20);
    // The peak limit wins over the RMS target. With RMS 0.05, peak 0.6 and limits of -20 and -1
    // dB, gain 2 would give a peak of 1.2, so it drops to about 1.49.
    if (peak > peakLimit) gain *= peakLimit / peak;
    for (float& v : s) v = float(v * gain);
}

void FadeEnds(Samples& s, double fadeIn, double fadeOut) {
    const int n = int(s.size());
    const int in = std::min(n, Frames(fadeIn)), out = std::min(n, Frames(fadeOut));
    // A zero-length fade skips its loop, so the division by the length never sees zero.
    for (int i = 0; i < in; ++i) s[i] *= float(0.5 - 0.5 * std::cos(kPi * i / in));
    for (int i = 0; i < out; ++i) s[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * i / out));
}

void TrimTail(Samples& s, double floorDb) {
    const double floor = Peak(s) * std::pow(10.0, floorDb / 20);
    int end = int(s.size());
    while (end > 0 && std::fabs(s[end - 1]) < floor) --end;
    // Keeps up to 480 frames past the last loud sample, for the fade below to use.
    end = std::min(int(s.size()), end + Frames(0.01));
    s.resize(end);
    FadeEnds(s, 0, 0.01);
}

}  // namespace soundgen
