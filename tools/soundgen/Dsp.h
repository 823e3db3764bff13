#pragma once
// Small building blocks of our own synthesis: a seeded noise source, envelopes, resonant and
// state-variable filters, and helpers to shape and level finished clips. Everything is
// deterministic: the same seed gives the same samples on every machine.
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 48000;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using Samples = std::vector<float>;

// xorshift64*: portable, seeded, no library randomness.
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Bipolar() { return Uniform() * 2 - 1; }                                  // [-1, 1)
    double Range(double a, double b) { return a + (b - a) * Uniform(); }

private:
    uint64_t s_;
};

// Attack, then exponential decay towards silence: the shape of a struck or plucked sound.
inline double StrikeEnvelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return std::exp(-(t - attack) / decay);
}

// Raised-cosine rise and fall over [0, length]: a soft swell.
inline double SwellEnvelope(double t, double length, double rise, double fall) {
    if (t < 0 || t > length) return 0;
    double g = 1;
    if (t < rise) g *= 0.5 - 0.5 * std::cos(kPi * t / rise);
    if (t > length - fall) g *= 0.5 - 0.5 * std::cos(kPi * (length - t) / fall);
    return g;
}

// Band-pass biquad with 0 dB gain at its centre, retuned as the frequency glides: a formant.
// The coefficients are refreshed every few samples, which is plenty for vowel glides.
class Formant {
public:
    double Process(double x, double freq, double bandwidth) {
        if (count_++ % 16 == 0) {
            const double w0 = kTwoPi * std::min(freq, kRate * 0.45) / kRate;
            const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * (bandwidth / freq) *
                                                          w0 / std::sin(w0));
            const double a0 = 1 + alpha;
            b0_ = alpha / a0;
            a1_ = -2 * std::cos(w0) / a0;
            a2_ = (1 - alpha) / a0;
        }
        const double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    unsigned count_ = 0;
    double b0_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Chamberlin state-variable filter: low-pass and band-pass outputs from one cutoff.
class StateVariable {
public:
    void Process(double x, double cutoff, double q) {
        const double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        low_ += f * band_;
        const double high = x - low_ - band_ / q;
        band_ += f * high;
    }
    double low() const { return low_; }
    double band() const { return band_; }

private:
    double low_ = 0, band_ = 0;
};

// One-pole low-pass: takes the edge off.
class Smoother {
public:
    double Process(double x, double cutoff) {
        const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

inline int Frames(double seconds) {
    return int(std::lround(seconds * kRate));
}

double Peak(const Samples& s);
double Rms(const Samples& s);
// Scales so the RMS is `rmsDb` dBFS, then lowers the gain if the peak would pass `peakDb`.
void Level(Samples& s, double rmsDb, double peakDb);
// Short fades at both ends so a clip never starts or stops with a click.
void FadeEnds(Samples& s, double fadeIn, double fadeOut);
// Drops near-silent samples at the end (below `floorDb` of the peak), keeping a short fade.
void TrimTail(Samples& s, double floorDb);

}  // namespace soundgen
