// Clip measures: levels over the samples, pitch by normalised autocorrelation of 40 ms windows,
// centroid from a Hann-windowed FFT of the same windows.
#include "SoundMeasure.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace soundgen {

namespace {

// Decodes a clip and measures how loud, how high and how bright it is. ReadClip fills the
// interleaved samples; Measure takes peak and overall RMS from every channel, then mixes to mono
// for the rest. It first finds the energy of each hop, then runs WindowPitch and Fft only on
// windows near the loudest, so silence and faint tails do not skew the pitch or the centroid.
// Levels go through Db, which gives -200 for silence instead of minus infinity.
double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -200;
}

// Works in place and without scaling; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, as the butterflies below expect. With 8 values, index
    // 1 swaps with 4; `i < j` makes each pair swap once instead of swapping back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * 3.14159265358979323846 / double(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Pitch of one window in Hz (60 … 1200), or 0 when it is not clearly periodic.
double WindowPitch(const std::vector<double>& x, int rate) {
    const int n = int(x.size());
    // A lag is a period in samples: at 48 kHz and 2048 samples, the search runs from 40 (1200 Hz)
    // to 800 (60 Hz).
    const int minLag = rate / 1200, maxLag = std::min(n / 2, rate / 60);
    std::vector<double> d(size_t(maxLag + 1), 0.0);
    // YIN's cumulative mean normalised difference.
    double running = 0;
    for (int lag = 1; lag <= maxLag; ++lag) {
        double sum = 0;
        for (int i = 0; i + lag < n; ++i) {
            const double diff = x[i] - x[i + lag];
            sum += diff * diff;
        }
        running += sum;
        // Each difference is divided by the mean of all differences up to this lag, so one
        // threshold suits loud and quiet windows. A silent window gives 1, which counts as no
        // pitch.
        d[lag] = running > 0 ? sum * lag / running : 1;
    }
    for (int lag = minLag; lag < maxLag; ++lag) {
        // Takes the first clear dip, not the deepest, because multiples of the period dip as well
        // and would give a pitch an octave or more too low. The inner loop then walks down to the
        // bottom of that dip.
        if (d[lag] < 0.2) {
            while (lag + 1 < maxLag && d[lag + 1] < d[lag]) ++lag;
            // Parabolic refinement of the minimum.
            const double a = d[lag - 1], b = d[lag], c = d[lag + 1];
            // Fits a parabola through three points to find a minimum between samples. Values 0.10,
            // 0.05 and 0.08 around lag 109 give a shift of 0.125, so 48000 / 109.125 is about
            // 439.9 Hz.
            const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

}  // namespace

bool ReadClip(const std::string& path, DecodedClip& clip) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    clip.channels = info.channels;
    clip.rate = info.samplerate;
    clip.samples.assign(size_t(info.frames) * info.channels, 0.0f);
    const sf_count_t got = sf_readf_float(f, clip.samples.data(), info.frames);
    sf_close(f);
    // A short read or an empty file counts as failure, so use the clip only when this is true.
    return got == info.frames && info.frames > 0;
}

ClipMeasures Measure(const DecodedClip& clip) {
    ClipMeasures m;
    if (clip.frames() == 0 || clip.rate <= 0) return m;
    m.seconds = double(clip.frames()) / clip.rate;
    std::vector<double> mono(size_t(clip.frames()));
    double peak = 0, sum = 0;
    for (long long i = 0; i < clip.frames(); ++i) {
        double v = 0;
        for (int c = 0; c < clip.channels; ++c) {
            const double s = clip.samples[size_t(i * clip.channels + c)];
            peak = std::max(peak, std::fabs(s));
            sum += s * s;
            v += s;
        }
        mono[size_t(i)] = v / clip.channels;
    }
    m.peakDb = Db(peak);
    m.rmsDb = Db(std::sqrt(sum / double(clip.samples.size())));

    // 20 ms hops, 40 ms windows (2048 samples at 48 kHz for the FFT).
    const int hop = clip.rate / 50;
    const int win = 2048;
    std::vector<double> energies;
    // Only full hops count. A clip shorter than one hop keeps its length, peak and RMS, and the
    // other measures stay at their defaults.
    for (long long s = 0; s + hop <= clip.frames(); s += hop) {
        double e = 0;
        for (int i = 0; i < hop; ++i) e += mono[size_t(s + i)] * mono[size_t(s + i)];
        energies.push_back(e / hop);
    }
    if (energies.empty()) return m;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    const double floor = loudest * 1e-3;  // 30 dB down
    double activeSum = 0;
    int active = 0;
    std::vector<double> pitches;
    double centroidNum = 0, centroidDen = 0;
    for (size_t w = 0; w < energies.size(); ++w) {
        // In a silent clip the floor is 0 and would let every window through, hence the second
        // test.
        if (energies[w] < floor || loudest <= 0) continue;
        activeSum += energies[w];
        ++active;
        const long long start = (long long)(w)*hop;
        std::vector<double> x(win, 0.0);
        // Windows are longer than a hop, so they overlap; past the end of the clip the rest stays
        // zero.
        for (int i = 0; i < win && start + i < clip.frames(); ++i) x[i] = mono[size_t(start + i)];
        const double p = WindowPitch(std::vector<double>(x.begin(), x.begin() + win), clip.rate);
        if (p > 0) pitches.push_back(p);
        std::vector<std::complex<double>> spectrum(win);
        for (int i = 0; i < win; ++i)
            spectrum[i] = x[i] * (0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * i / (win - 1)));
        Fft(spectrum);
        // Bin 0 is skipped so that a constant offset does not pull the centroid down. Bins are
        // weighted by power and summed over all windows, so louder moments count more. Bin 43
        // stands for 43 * 48000 / 2048, about 1008 Hz.
        for (int k = 1; k < win / 2; ++k) {
            const double mag = std::norm(spectrum[k]);
            centroidNum += mag * k * double(clip.rate) / win;
            centroidDen += mag;
        }
    }
    if (active) m.activeRmsDb = Db(std::sqrt(activeSum / active));
    if (!pitches.empty()) {
        // The median ignores a few windows with a wrong octave, which would shift a mean. For an
        // even count it takes the upper of the two middle values.
        std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
        m.pitchHz = pitches[pitches.size() / 2];
    }
    if (centroidDen > 0) m.centroidHz = centroidNum / centroidDen;
    return m;
}

}  // namespace soundgen
