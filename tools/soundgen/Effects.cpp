// The effects share one voice: a soft FM mallet (a sine whose brightness dies away within a few
// milliseconds, with a faint fourth partial like a wooden bar) and one breath: filtered noise
// swept by a band-pass. Both are rounded at the top with a gentle low-pass, like the cards.
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundNames.h"

namespace soundgen {

namespace {

namespace names = pellix::SoundNames;

double Note(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12);
}

Samples Silence(double seconds) {
    return Samples(size_t(Frames(seconds)), 0.0f);
}

// Adds a struck mallet note at `start` seconds. `brightness` is the FM index at the strike.
void AddMallet(Samples& out, double start, double freq, double decay, double gain,
               double brightness = 1.2) {
    const int first = Frames(start);
    const int n = std::min(int(out.size()) - first, Frames(decay * 7 + 0.01));
    double phase = 0, modPhase = 0, barPhase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double env = StrikeEnvelope(t, 0.002, decay);
        const double index = brightness * std::exp(-t / 0.012);
        const double body = std::sin(phase + index * std::sin(modPhase));
        const double bar = 0.18 * std::sin(barPhase) * std::exp(-t / (decay * 0.25));
        out[first + i] += float(gain * env * (body + bar));
        phase += kTwoPi * freq / kRate;
        modPhase += kTwoPi * freq / kRate;
        barPhase += kTwoPi * freq * 3.93 / kRate;
    }
}

// A sine swell under the mallets: warmth for the longer jingles.
void AddPad(Samples& out, double start, double length, double freq, double gain) {
    const int first = Frames(start);
    const int n = std::min(int(out.size()) - first, Frames(length));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double env = SwellEnvelope(t, length, 0.08, length * 0.6);
        const double tremolo = 1 + 0.08 * std::sin(kTwoPi * 5.2 * t);
        out[first + i] +=
            float(gain * env * tremolo * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
        phase += kTwoPi * freq / kRate;
    }
}

// A breath of noise through a band-pass whose centre moves from `from` to `via` to `to` Hz.
void AddBreath(Samples& out, double start, double length, double from, double via, double to,
               double q, double gain, uint64_t seed) {
    Noise noise(seed);
    StateVariable band;
    const int first = Frames(start);
    const int n = std::min(int(out.size()) - first, Frames(length));
    for (int i = 0; i < n; ++i) {
        const double p = double(i) / n;
        const double f =
            p < 0.5 ? from * std::pow(via / from, p * 2) : via * std::pow(to / via, (p - 0.5) * 2);
        band.Process(noise.Bipolar(), f, q);
        const double env = std::pow(std::sin(kPi * std::pow(p, 0.7)), 2);
        out[first + i] += float(gain * env * band.band());
    }
}

// A pitch that glides: the cute blip of bip and spawn.
void AddGlide(Samples& out, double start, double length, double from, double to, double glideTime,
              double gain) {
    const int first = Frames(start);
    const int n = std::min(int(out.size()) - first, Frames(length));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double g = 1 - std::exp(-t / glideTime);
        const double f = from * std::pow(to / from, g);
        const double env = StrikeEnvelope(t, 0.004, length * 0.3);
        out[first + i] += float(gain * env * (std::sin(phase) + 0.12 * std::sin(3 * phase)));
        phase += kTwoPi * f / kRate;
    }
}

void Round(Samples& s, double cutoff) {
    Smoother a, b;
    for (float& v : s) v = float(b.Process(a.Process(v, cutoff), cutoff));
}

Samples Finish(Samples s, double cutoff) {
    Round(s, cutoff);
    TrimTail(s, -50);
    FadeEnds(s, 0.001, 0.01);
    Level(s, -20, -1);
    return s;
}

// The count rises through a major pentatonic scale from C5.
constexpr int kCountSteps[names::kFinalCountTicks] = {72, 74, 76, 79, 81, 84, 86, 88, 91};

}  // namespace

std::vector<std::pair<std::string, Samples>> MakeEffects() {
    std::vector<std::pair<std::string, Samples>> out;
    auto add = [&](std::string_view name, Samples s, double cutoff) {
        out.emplace_back(std::string(name), Finish(std::move(s), cutoff));
    };

    {  // click: a small wooden tap
        Samples s = Silence(0.09);
        AddMallet(s, 0, Note(88), 0.018, 0.8, 0.8);
        AddBreath(s, 0, 0.012, 3000, 3400, 3000, 2, 0.5, 11);
        add(names::kClick, std::move(s), 6000);
    }
    {  // deepClick: the same tap on a bigger bar
        Samples s = Silence(0.14);
        AddMallet(s, 0, Note(69), 0.035, 0.8, 1.0);
        AddBreath(s, 0, 0.018, 1200, 1500, 1200, 2, 0.4, 12);
        add(names::kDeepClick, std::move(s), 3500);
    }
    {  // bip: the hop of a card, a tiny rising blip
        Samples s = Silence(0.13);
        AddGlide(s, 0, 0.13, Note(79), Note(84), 0.02, 0.8);
        add(names::kBip, std::move(s), 5000);
    }
    {  // spawn: a card pops in, a bubble rising into a mallet note
        Samples s = Silence(0.32);
        AddGlide(s, 0, 0.16, Note(64), Note(76), 0.03, 0.6);
        AddMallet(s, 0.05, Note(79), 0.07, 0.35, 1.4);
        add(names::kSpawn, std::move(s), 5000);
    }
    {  // whiff: a short soft breath as the cards slide
        Samples s = Silence(0.2);
        AddBreath(s, 0, 0.2, 2600, 1700, 900, 1.6, 1.0, 21);
        add(names::kWhiff, std::move(s), 2200);
    }
    {  // whoosh: a menu sweeping past
        Samples s = Silence(0.46);
        AddBreath(s, 0, 0.46, 450, 1900, 700, 1.4, 1.0, 22);
        AddBreath(s, 0.04, 0.38, 900, 3000, 1200, 2.5, 0.4, 23);
        add(names::kWhoosh, std::move(s), 2200);
    }
    for (int i = 0; i < names::kFinalCountTicks; ++i) {  // the final count, rising
        Samples s = Silence(0.36);
        const double f = Note(kCountSteps[i]);
        AddMallet(s, 0, f, 0.09, 0.8, 1.3);
        AddMallet(s, 0, f * 2, 0.04, 0.15, 0.6);
        add(names::FinalCount(i), std::move(s), 6000);
    }
    {  // fanfare: an arpeggio up into a held major chord
        Samples s = Silence(1.5);
        const int arp[] = {67, 72, 76, 79};
        for (int k = 0; k < 4; ++k) AddMallet(s, 0.09 * k, Note(arp[k]), 0.12, 0.5, 1.4);
        for (int m : {72, 76, 79, 84}) {
            AddMallet(s, 0.38, Note(m), 0.35, 0.35, 1.2);
            AddPad(s, 0.36, 1.1, Note(m), 0.12);
        }
        AddPad(s, 0.36, 1.1, Note(60), 0.12);
        add(names::kFanfare, std::move(s), 5000);
    }
    {  // endingJingle: a short closing tune under the last of the choir
        Samples s = Silence(2.9);
        struct Step {
            double at;
            int midi;
        };
        const Step tune[] = {{0.0, 72},  {0.18, 76}, {0.36, 79}, {0.6, 81}, {0.78, 79},
                             {0.96, 76}, {1.2, 77},  {1.38, 81}, {1.56, 84}};
        for (const Step& st : tune) AddMallet(s, st.at, Note(st.midi), 0.16, 0.45, 1.3);
        for (int m : {60, 64, 67}) AddPad(s, 0.0, 1.2, Note(m), 0.06);
        for (int m : {65, 69, 72}) AddPad(s, 1.2, 0.4, Note(m), 0.06);
        for (int m : {72, 76, 79, 84}) {
            AddMallet(s, 1.62, Note(m), 0.45, 0.3, 1.1);
            AddPad(s, 1.6, 1.3, Note(m - 12), 0.1);
        }
        add(names::kEndingJingle, std::move(s), 5000);
    }
    return out;
}

}  // namespace soundgen
