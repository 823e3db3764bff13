// The card voices come from a small formant synthesiser of our own: a glottal pulse (with
// breath, vibrato, drift and, for the grumpy, a creak) through four parallel formant
// resonators whose frequencies glide between vowels. A line is a few wordless syllables, each
// with an onset, a vowel glide and a pitch contour. Every kind (greeting, idle, interest, no)
// has three gestures; each character reshapes them after its nature (the newest card says
// hello twice, the sleepy cloud yawns and keeps time, the singer holds its notes with vibrato,
// the spell-caster mutters) and speaks with its own pitch, vocal tract and pace.
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundNames.h"

namespace soundgen {

namespace {

namespace names = pellix::SoundNames;

// Formant frequencies (Hz) and levels of the vowels of an adult voice; 'm' is a closed-mouth
// hum and '@' the neutral "uh".
struct Vowel {
    char name;
    double f[4];
    double a[4];
};
constexpr Vowel kVowels[] = {
    {'a', {750, 1150, 2500, 3500}, {1.0, 0.8, 0.45, 0.25}},
    {'e', {520, 1800, 2550, 3550}, {1.0, 0.7, 0.5, 0.3}},
    {'i', {300, 2250, 3000, 3700}, {1.0, 0.5, 0.55, 0.35}},
    {'o', {560, 880, 2450, 3400}, {1.0, 0.85, 0.25, 0.15}},
    {'u', {320, 800, 2300, 3300}, {1.0, 0.6, 0.15, 0.08}},
    {'@', {520, 1450, 2500, 3500}, {1.0, 0.6, 0.35, 0.2}},
    {'m', {260, 1100, 2300, 3300}, {1.0, 0.15, 0.08, 0.04}},
};

const Vowel& VowelOf(char c) {
    for (const Vowel& v : kVowels)
        if (v.name == c) return v;
    return kVowels[5];
}

// One syllable: onset ('-' none, 'h' breath, 'm' hum, 'n', 'l', 'w', 'y', 'b', 'g' glottal),
// a vowel glide v0 → v1, a length in seconds, a pitch contour in semitones p0 → p1 (with an
// optional peak in the middle), a level and the pause after it.
struct Syllable {
    char onset = '-';
    char v0 = 'a', v1 = 'a';
    double length = 0.2;
    double p0 = 0, p1 = 0;
    double amp = 1;
    double gap = 0.05;
    double peak = 0;   // semitones added at the middle of the syllable (rise and fall)
    double trill = 0;  // depth of a rolled "rrr" (amplitude flutter)
};
using Phrase = std::vector<Syllable>;

struct Character {
    const char* who;      // the card, for the reader
    double f0;            // Hz
    double tract;         // formant scale: higher is a smaller head
    double pace;          // length scale
    double range;         // contour scale
    double breath;        // 0 … 1
    double openQuotient;  // 0.4 pressed … 0.8 soft
    double vibrato;       // semitones
    double vibratoRate;   // Hz
    double creak;         // 0 … 1
    double bright;        // low-pass cutoff of the source, Hz
    double levelDb;       // loudness relative to the others
    double chorus;        // a second, slightly detuned voice (the oracle's)
};

// Ranks 1 … 12: the cards 3 … 6144.
// clang-format off
constexpr Character kCast[names::kVoiceRanks] = {
    // rng contour scale, brth breath, oq open quotient, vib vibrato (semitones), crk creak,
    // brite source cutoff (Hz), chor the second voice an octave below
    // who                  f0   tract pace  rng  brth  oq    vib   rate crk  brite dB   chor
    {"Trey, sprout",        440, 1.34, 0.78, 1.4, 0.08, 0.55, 0.15, 6.5, 0,   8000, 0,   0},
    {"Hexley, mint bean",   350, 1.24, 0.9,  1.0, 0.05, 0.55, 0.05, 5.5, 0,   6500, 0,   0},
    {"Dozy, grumpy block",  150, 1.0,  1.2,  0.6, 0.12, 0.45, 0,    5,   0.7, 4500, 0,   0},
    {"Tock, sleepy cloud",  235, 1.12, 1.3,  0.7, 0.35, 0.75, 0.05, 4,   0,   3500, -2,  0},
    {"Forte, bug",          520, 1.3,  1.0,  1.5, 0.03, 0.42, 0.55, 6.2, 0,   9000, 1.5, 0},
    {"Flip, cat",           480, 1.3,  0.9,  1.5, 0.1,  0.5,  0.1,  6,   0,   7500, 0,   0},
    {"Sonnet, glasses",     270, 1.16, 1.05, 1.1, 0.08, 0.55, 0.12, 5,   0,   5000, 0,   0},
    {"Captain Knot, buns",  160, 1.02, 0.95, 1.2, 0.06, 0.5,  0.2,  5.5, 0.1, 6000, 0.5, 0},
    {"Doc Gizmo, gentleman",118, 0.92, 1.1,  0.9, 0.1,  0.5,  0.08, 5,   0.2, 5000, 0,   0},
    {"Merlix, cherry",      215, 1.08, 0.75, 0.8, 0.3,  0.6,  0.1,  7,   0,   5500, -1,  0},
    {"Duchess, wizard hat", 305, 1.14, 1.1,  1.5, 0.06, 0.5,  0.3,  5.5, 0,   6000, 0.5, 0},
    {"Oracle, king",        92,  0.88, 1.3,  0.8, 0.2,  0.55, 0.1,  4.5, 0,   4000, 0,   0.3},
};
// clang-format on

Syllable S(char onset, char v0, char v1, double length, double p0, double p1, double gap = 0.05,
           double peak = 0, double amp = 1) {
    Syllable s;
    s.onset = onset;
    s.v0 = v0;
    s.v1 = v1;
    s.length = length;
    s.p0 = p0;
    s.p1 = p1;
    s.gap = gap;
    s.peak = peak;
    s.amp = amp;
    return s;
}

// The three gestures of each kind, before a character reshapes them.
Phrase Gesture(int kind, int n) {
    switch (kind * 3 + n) {
        // greeting: bright, rising
        case 0:
            return {S('h', 'a', 'i', 0.26, 0, 5)};  // "hai!"
        case 1:
            return {S('-', 'e', 'e', 0.12, 2, 4, 0.03), S('l', 'o', 'u', 0.26, 7, 3)};
        case 2:
            return {S('w', 'a', 'a', 0.15, 0, 4, 0.03), S('h', 'e', 'i', 0.22, 4, 9)};
        // idle: musing, humming
        case 3:
            return {S('m', 'm', 'm', 0.26, 0, 2, 0.05), S('h', 'm', 'm', 0.32, 2, -1)};
        case 4:
            return {S('l', 'a', 'a', 0.13, 0, 0, 0.02), S('l', 'a', 'a', 0.13, 4, 4, 0.02),
                    S('l', 'i', 'e', 0.22, 7, 5)};
        case 5:
            return {S('h', 'a', '@', 0.55, 3, -4, 0.05, 1)};  // a sigh
        // interest: ooh, oh?, wow
        case 6:
            return {S('-', 'u', 'o', 0.42, -2, 6)};
        case 7:
            return {S('h', 'o', 'o', 0.34, 0, 8)};
        case 8:
            return {S('w', 'u', 'a', 0.18, 0, 5, 0.0), S('-', 'a', 'u', 0.3, 5, -1)};
        // no: uh-uh, mm-mm, naw
        case 9:
            return {S('g', '@', '@', 0.14, 3, 3, 0.08), S('g', '@', '@', 0.22, 0, -3)};
        case 10:
            return {S('m', 'm', 'm', 0.16, 2, 2, 0.07), S('m', 'm', 'm', 0.24, -1, -4)};
        default:
            return {S('n', 'o', '@', 0.32, 4, -3, 0.05, 1)};
    }
}

double Length(const Phrase& p) {
    double t = 0;
    for (const Syllable& s : p) t += s.length + s.gap;
    return t;
}

// A long, falling yawn: the sleepy ones' idle line.
Phrase Yawn(double tilt) {
    return {S('h', 'a', 'o', 0.6, 2 + tilt, -5, 0.04, 3), S('m', 'm', 'm', 0.2, -5, -6, 0.0)};
}

Phrase Shape(int rank, int kind, int n, Noise& rng) {
    const Character& c = kCast[rank - 1];
    Phrase p = Gesture(kind, n);
    constexpr int kGreeting = 0, kIdle = 1, kInterest = 2, kNo = 3;
    switch (rank) {
        case 1:  // Trey says hello to everyone, twice
            if (kind == kGreeting || (kind == kInterest && n == 1)) {
                Phrase again = p;
                for (Syllable& s : again) s.p0 += 2, s.p1 += 2;
                p.back().gap = 0.06;
                p.insert(p.end(), again.begin(), again.end());
            }
            break;
        case 2: {  // Hexley keeps everything even
            const double mean = Length(p) / p.size();
            for (Syllable& s : p) s.length = mean * 0.8, s.gap = mean * 0.2;
            break;
        }
        case 3:  // Dozy grumbles awake
            if (kind == kIdle && n == 2) p = Yawn(0);
            if (kind == kGreeting) p.insert(p.begin(), S('m', 'm', 'm', 0.16, -2, -3, 0.06));
            for (Syllable& s : p)
                if (s.v0 == 'i') s.v0 = 'e';
            break;
        case 4:  // Tock: sleepy, and every syllable on the beat
            if (kind == kIdle && n != 1) p = Yawn(1);
            if (p.size() > 1)
                for (Syllable& s : p) s.length = 0.2, s.gap = 0.1;
            break;
        case 5:  // Forte sings: the last note is held
            p.back().length *= 1.7;
            if (kind == kIdle && n == 0)
                p = {S('l', 'a', 'a', 0.14, 0, 0, 0.01), S('l', 'a', 'a', 0.14, 2, 2, 0.01),
                     S('l', 'a', 'a', 0.14, 4, 4, 0.01), S('l', 'a', 'o', 0.4, 7, 7)};
            break;
        case 6:  // Flip the cat: mrrow, meow
            p.front().onset = 'm';
            if (kind == kGreeting || kind == kInterest) {
                p.front().v0 = 'i';
                p.back().v1 = 'u';
                p.back().peak += 3;
            }
            if (kind == kIdle) p.front().trill = 0.6;  // a purr
            break;
        case 7:  // Sonnet: da-DUM, and the answer rhymes with the call
            for (size_t i = 0; i < p.size(); ++i) p[i].length *= (i % 2 ? 1.25 : 0.75);
            if (p.size() == 1) {
                Syllable answer = p[0];
                p[0].length *= 0.6;
                p[0].gap = 0.04;
                answer.onset = 'l';
                answer.p0 -= 2;
                answer.p1 -= 2;
                p.push_back(answer);
            }
            break;
        case 8:  // Captain Knot: round, hearty "ho"
            for (Syllable& s : p) {
                if (s.v0 == 'a' || s.v0 == 'e') s.v0 = 'o';
                if (s.v1 == 'i' || s.v1 == 'e') s.v1 = 'a';
                if (s.onset == '-' || s.onset == 'w') s.onset = 'h';
            }
            if (kind == kGreeting) p.push_back(S('h', 'o', 'o', 0.16, 2, 0));
            break;
        case 9:  // Doc Gizmo clears his throat, then has an idea
            if (kind != kNo) p.insert(p.begin(), S('m', 'm', '@', 0.18, 0, -1, 0.05));
            if (kind == kInterest) p.back().peak += 4;
            break;
        case 10: {  // Merlix mutters between the words
            Phrase muttered;
            for (size_t i = 0; i < p.size(); ++i) {
                muttered.push_back(p[i]);
                if (i + 1 == p.size() && kind != kIdle) break;
                const char vowels[] = "aeiou@";
                for (int k = 0; k < 3; ++k) {
                    const char v = vowels[rng.Next() % 6];
                    muttered.push_back(S(k % 2 ? 'm' : 'b', v, vowels[rng.Next() % 6], 0.07,
                                         rng.Range(-1, 1), rng.Range(-1, 1), 0.015, 0, 0.6));
                }
            }
            p = muttered;
            break;
        }
        case 11:  // the Duchess: grand, falling glides
            p.back().p1 -= 3;
            p.back().length *= 1.2;
            if (kind == kInterest) p.back().peak += 2;
            break;
        case 12:  // the Oracle: knowing hums
            if (kind == kIdle && n == 1)
                p = {S('m', 'm', 'm', 0.18, 0, 0, 0.05), S('m', 'm', 'm', 0.18, 2, 2, 0.05),
                     S('m', 'm', 'm', 0.36, 0, -2)};
            for (Syllable& s : p)
                if (s.onset == '-') s.onset = 'm';
            break;
    }
    // Each line gets a small variation of its own.
    const double shift = rng.Range(-1, 1);
    const double stretch = rng.Range(0.92, 1.08);
    for (Syllable& s : p) {
        s.p0 = (s.p0 + shift) * c.range;
        s.p1 = (s.p1 + shift) * c.range;
        s.peak *= c.range;
        s.length *= c.pace * stretch;
        s.gap *= c.pace * stretch;
    }
    p.back().gap = 0;
    // Lines stay between 0.3 and 1.4 s.
    const double total = Length(p) + 0.12;
    double fit = 1;
    if (total > 1.4) fit = 1.4 / total;
    if (total < 0.4) fit = 0.4 / total;
    for (Syllable& s : p) s.length *= fit, s.gap *= fit;
    return p;
}

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// The glottal flow derivative over one period (phase 0 … 1): a rising cosine opening, a fast
// close, then the closed phase. `oq` is the open quotient.
double GlottalPulse(double phase, double oq) {
    const double rise = oq * 0.7, fall = oq * 0.3;
    if (phase < rise) return std::sin(kPi * phase / rise) * 0.5;
    if (phase < rise + fall) return -std::sin(kPi * (phase - rise) / fall) * 1.1;
    return 0;
}

// Onset shaping: the formants a syllable starts from, and how long the onset lasts (s).
struct Onset {
    char from;
    double time;
    double level;  // voicing level during the onset
};
Onset OnsetOf(char onset) {
    switch (onset) {
        case 'm':
            return {'m', 0.07, 0.55};
        case 'n':
            return {'m', 0.06, 0.5};
        case 'l':
            return {'@', 0.035, 0.6};
        case 'w':
            return {'u', 0.07, 0.8};
        case 'y':
            return {'i', 0.06, 0.8};
        case 'b':
            return {'u', 0.015, 0.4};
        default:
            return {'\0', 0, 1};
    }
}

constexpr double kEmphasis = 0.85;
constexpr double kTopCutoff = 7000;

Samples Synthesize(const Character& c, const Phrase& p, uint64_t seed) {
    Noise noise(seed);
    const double tail = 0.1;
    Samples out(size_t(Frames(Length(p) + tail + 0.02)), 0.0f);
    Formant formants[4], chorusFormants[4];
    Smoother tilt, breathTilt;
    double phase = 0, chorusPhase = 0.37, drift = 0, driftGoal = 0;
    double creakScale = 1;
    double lastY = 0;
    Smoother softTop;  // and keep the breath from hissing
    double dcIn = 0, dcOut = 0;
    double t0 = 0.01;
    for (const Syllable& s : p) {
        const Onset onset = OnsetOf(s.onset);
        const Vowel& va = VowelOf(s.v0);
        const Vowel& vb = VowelOf(s.v1);
        const Vowel& vo = onset.from ? VowelOf(onset.from) : va;
        const int first = Frames(t0);
        const int count = Frames(s.length + 0.06);  // the release rings past the length
        for (int i = 0; i < count && first + i < int(out.size()); ++i) {
            const double t = double(i) / kRate;
            const double u = std::clamp(t / s.length, 0.0, 1.0);
            // Pitch: contour, a rise and fall at the middle, vibrato growing in, slow drift.
            if (i % 480 == 0) driftGoal = noise.Range(-0.25, 0.25);
            drift += (driftGoal - drift) * 0.0004;
            const double vib =
                c.vibrato * std::min(1.0, t / 0.15) * std::sin(kTwoPi * c.vibratoRate * t);
            const double semis =
                s.p0 + (s.p1 - s.p0) * Smooth(u) + s.peak * std::sin(kPi * u) + vib + drift;
            const double f0 = c.f0 * std::pow(2.0, semis / 12) * creakScale;
            // Formants: the onset's, then the glide between the two vowels.
            const double w = Smooth(u);
            const double onsetMix = onset.time > 0 ? 1 - Smooth(t / onset.time) : 0;
            double f[4], a[4];
            for (int k = 0; k < 4; ++k) {
                const double vf = va.f[k] + (vb.f[k] - va.f[k]) * w;
                const double vl = va.a[k] + (vb.a[k] - va.a[k]) * w;
                f[k] = (vf + (vo.f[k] - vf) * onsetMix) * c.tract;
                a[k] = vl + (vo.a[k] - vl) * onsetMix;
            }
            // Level: attack (sharp for a glottal stop), release, the onset's dip, a trill.
            const double attack = s.onset == 'g' ? 0.006 : s.onset == 'h' ? 0.05 : 0.025;
            double env =
                Smooth(t / attack) * (t > s.length ? 1 - Smooth((t - s.length) / 0.06) : 1);
            env *= 1 - onsetMix * (1 - onset.level);
            if (s.trill > 0) env *= 1 - s.trill * (0.5 + 0.5 * std::sin(kTwoPi * 26 * t));
            env *= s.amp;
            // Source: the pulse, breath noise strongest while the glottis is open, and for 'h'
            // a breathy start.
            const double hBreath = s.onset == 'h' ? (1 - Smooth(t / 0.07)) * 0.8 : 0;
            const double voiced = GlottalPulse(phase, c.openQuotient) * (1 - hBreath);
            const double breath =
                noise.Bipolar() * (c.breath * (phase < c.openQuotient ? 1.0 : 0.4) + hBreath);
            const double src =
                tilt.Process(voiced, c.bright) + breathTilt.Process(breath, 5000) * 0.6;
            double y = 0;
            for (int k = 0; k < 4; ++k)
                y += a[k] * formants[k].Process(src, f[k], 70 + f[k] * 0.06);
            if (c.chorus > 0) {
                // A second voice a little flat and an octave below: the oracle's depth.
                const double chorusSrc = GlottalPulse(chorusPhase, c.openQuotient);
                double yc = 0;
                for (int k = 0; k < 4; ++k)
                    yc +=
                        a[k] * chorusFormants[k].Process(chorusSrc, f[k] * 0.96, 90 + f[k] * 0.06);
                y += c.chorus * yc;
                chorusPhase += f0 * 0.5 * 1.004 / kRate;
                if (chorusPhase >= 1) chorusPhase -= 1;
            }
            // Lift the upper formants (lips radiate the highs): the low voices stay clear on
            // small speakers that cannot play their fundamental.
            const double lifted = y - kEmphasis * lastY;
            lastY = y;
            out[first + i] += float(env * softTop.Process(lifted, kTopCutoff));
            phase += f0 / kRate;
            if (phase >= 1) {
                phase -= 1;
                // A creaky voice: the next period comes a little early or late.
                creakScale = 1 + c.creak * noise.Range(-0.12, 0.12) * (s.onset == 'h' ? 0.5 : 1);
            }
        }
        t0 += s.length + s.gap;
    }
    // Take out any offset the pulse leaves.
    for (float& v : out) {
        const double x = v;
        dcOut = x - dcIn + 0.995 * dcOut;
        dcIn = x;
        v = float(dcOut);
    }
    TrimTail(out, -45);
    FadeEnds(out, 0.003, 0.02);
    Level(out, -19 + c.levelDb, -1);
    return out;
}

}  // namespace

std::vector<std::pair<std::string, Samples>> MakeVoices() {
    std::vector<std::pair<std::string, Samples>> out;
    for (int rank = 1; rank <= names::kVoiceRanks; ++rank) {
        const std::string profile = names::VoiceProfileName(rank);
        for (int kind = 0; kind < int(names::kVoiceKinds.size()); ++kind) {
            for (int n = 0; n < names::kVoiceLines; ++n) {
                const uint64_t seed = uint64_t(rank) * 1000 + kind * 10 + n;
                Noise rng(seed);
                const Phrase phrase = Shape(rank, kind, n, rng);
                out.emplace_back(names::VoiceClip(profile, names::kVoiceKinds[kind], n + 1),
                                 Synthesize(kCast[rank - 1], phrase, seed));
            }
        }
    }
    return out;
}

}  // namespace soundgen
