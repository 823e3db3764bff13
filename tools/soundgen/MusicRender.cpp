// FluidSynth rendering of our scores. Notes are sent straight to the synthesiser at exact
// sample times (no MIDI file, no clock), so a render is the same on every run. A looping clip is
// rendered a few seconds past its end and that tail is added onto its start: what rings over
// the loop point then sounds at the start of the next pass, and the clip is cut to exactly the
// length of its bars.
#include "MusicRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "Dsp.h"
#include "Score.h"

namespace soundgen {

namespace {

// Turns a parsed score into levelled stereo clips. RenderScore reads and parses the text, then
// gives each wanted clip its own Synth and hands both to RenderClip. That lays the clip's form out
// as one flat list of Event, sorts it by frame and feeds it to the synthesiser between short
// blocks of audio. The buffer is then folded if it loops, interleaved, scaled, and faded if it
// does not loop. OpenSynth must succeed first, because RenderClip picks its presets from the font
// loaded there.
struct Event {
    int64_t frame;
    int order;  // note-offs before note-ons at the same frame
    // Velocity 0 marks a note-off. Note-ons are clamped to 1 or more, so the two cannot be
    // confused.
    int channel, key, velocity;
};

struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = -1;
    // The synthesiser goes first because it still refers to its settings. This struct owns both
    // handles, so pass it by reference: a copy would delete them twice. It also cleans up after an
    // OpenSynth that failed halfway.
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

void Quiet(int, const char*, void*) {}

bool OpenSynth(Synth& s, const std::string& soundfontPath) {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, level <= FLUID_ERR ? nullptr : Quiet, nullptr);
    // Settings come before new_fluid_synth, which reads values such as the sample rate and
    // polyphony when it builds the synthesiser.
    s.settings = new_fluid_settings();
    fluid_settings_setnum(s.settings, "synth.sample-rate", kRate);
    fluid_settings_setint(s.settings, "synth.chorus.active", 0);  // its LFO would break the fold
    fluid_settings_setint(s.settings, "synth.reverb.active", 1);
    fluid_settings_setnum(s.settings, "synth.reverb.room-size", 0.55);
    fluid_settings_setnum(s.settings, "synth.reverb.damp", 0.45);
    fluid_settings_setnum(s.settings, "synth.reverb.width", 0.9);
    fluid_settings_setnum(s.settings, "synth.reverb.level", 0.7);
    fluid_settings_setnum(s.settings, "synth.gain", 0.5);
    fluid_settings_setint(s.settings, "synth.polyphony", 256);
    fluid_settings_setint(s.settings, "synth.cpu-cores", 1);
    fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
    s.synth = new_fluid_synth(s.settings);
    if (!s.synth) return false;
    s.font = fluid_synth_sfload(s.synth, soundfontPath.c_str(), 1);
    if (s.font == FLUID_FAILED) {
        std::fprintf(stderr, "soundgen: cannot load the soundfont %s\n", soundfontPath.c_str());
        return false;
    }
    return true;
}

bool RenderClip(const Score& score, const ClipSetup& clip, Synth& s, RenderedClip& out) {
    // At tempo 120 and 48 kHz a beat is 48000 * 60 / 120 = 24000 frames. ParseScore has already
    // refused a tempo of 0 or less.
    const double framesPerBeat = kRate * 60.0 / score.tempo;
    const int64_t lead = Frames(clip.lead);
    std::vector<Event> events;
    double beat = 0;
    for (const std::string& name : clip.form) {
        const Section& section = score.sections.at(name);
        for (const auto& [part, notes] : section.parts) {
            auto setup = clip.parts.find(part);
            if (setup == clip.parts.end()) continue;
            const PartSetup& p = setup->second;
            for (const ScoreNote& n : notes) {
                const int key = std::clamp(n.key + p.transpose, 0, 127);
                const int velocity =
                    std::clamp(int(std::lround(n.velocity * p.velocityScale)), 1, 127);
                // Both ends are rounded from the absolute beat, not added up note by note, so
                // rounding errors do not build up over a long clip. With 24000 frames a beat, no
                // lead and a gate of 0.95, a one-beat note at beat 2 runs from frame 48000 to
                // 70800.
                const int64_t on = lead + std::llround((beat + n.beat) * framesPerBeat);
                const int64_t off =
                    lead + std::llround((beat + n.beat + n.length * p.gate) * framesPerBeat);
                events.push_back({on, 1, p.channel, key, velocity});
                // The note-off lands at least one frame after its note-on. On the same frame it
                // would sort ahead of it, and the note would never be released.
                events.push_back({std::max(off, on + 1), 0, p.channel, key, 0});
            }
        }
        // The form advances by the section's written bars, whatever parts this clip plays, so
        // silent parts still take up their time.
        beat += section.bars * score.meter;
    }
    const int64_t body = std::llround(beat * framesPerBeat);
    const bool loops = clip.loopTail > 0;
    // A loop ignores `tail`: its length is lead plus bars, and the extra `loopTail` is rendered
    // only to be folded back. Eight bars of 4 at tempo 120 give 768000 frames; with a loopTail of
    // 3 seconds, 912000 are rendered.
    const int64_t length = lead + body + (loops ? 0 : Frames(clip.tail));
    const int64_t rendered = length + (loops ? Frames(clip.loopTail) : 0);
    // Releasing first lets a key be struck again on the frame where its last note ends; the other
    // order would cut the new note off. The stable sort keeps equal events in score order, so the
    // result does not depend on the sort's internals.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });

    for (const auto& [part, p] : clip.parts) {
        if (fluid_synth_program_select(s.synth, p.channel, s.font, p.bank, p.program) != FLUID_OK) {
            std::fprintf(stderr, "soundgen: the soundfont has no preset %d:%d for '%s'\n", p.bank,
                         p.program, part.c_str());
            return false;
        }
        // MIDI controllers: 7 is volume, 10 pan, 91 the reverb send and 93 the chorus send.
        fluid_synth_cc(s.synth, p.channel, 7, p.volume);
        fluid_synth_cc(s.synth, p.channel, 10, p.pan);
        fluid_synth_cc(s.synth, p.channel, 91, p.reverb);
        fluid_synth_cc(s.synth, p.channel, 93, 0);
    }

    std::vector<float> left(size_t(rendered), 0.0f), right(size_t(rendered), 0.0f);
    int64_t at = 0;
    size_t next = 0;
    constexpr int64_t kBlock = 64;
    while (at < rendered) {
        while (next < events.size() && events[next].frame <= at) {
            const Event& e = events[next++];
            if (e.velocity > 0)
                fluid_synth_noteon(s.synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(s.synth, e.channel, e.key);
        }
        int64_t until = std::min(rendered, at + kBlock);
        // A block stops early at the next event, so that event is sent before the frame it belongs
        // to is rendered. From frame 128 with an event at 150, this block is 22 frames instead of
        // 64.
        if (next < events.size()) until = std::min(until, std::max(at + 1, events[next].frame));
        const int n = int(until - at);
        fluid_synth_write_float(s.synth, n, left.data(), int(at), 1, right.data(), int(at), 1);
        at = until;
    }
    if (loops) {
        for (int64_t i = length; i < rendered; ++i) {
            // The modulo lets a tail longer than the clip wrap more than once: with a length of
            // 1000, frame 2100 is added to frame 100.
            left[size_t((i - length) % length)] += left[size_t(i)];
            right[size_t((i - length) % length)] += right[size_t(i)];
        }
    }
    out.name = clip.name;
    out.stereo.resize(size_t(length) * 2);
    for (int64_t i = 0; i < length; ++i) {
        out.stereo[size_t(i) * 2] = left[size_t(i)];
        out.stereo[size_t(i) * 2 + 1] = right[size_t(i)];
    }
    // Level: to the clip's own RMS, or by the score's gain; never above -1 dBFS.
    double gain = std::pow(10.0, score.gainDb / 20);
    // The RMS is taken after the fold, so it covers what is really heard. For a level of -20 dB
    // and a measured 0.05, the gain is 0.1 / 0.05 = 2. The lower bound avoids dividing by zero on
    // a silent clip.
    if (clip.levelDb < 0)
        gain = std::pow(10.0, clip.levelDb / 20) / std::max(1e-9, Rms(out.stereo));
    const double peak = Peak(out.stereo) * gain, limit = std::pow(10.0, -1.0 / 20);
    // The whole clip is turned down instead of clipping its peaks, so a peaky clip can end up
    // quieter than the level it asked for.
    if (peak > limit) gain *= limit / peak;
    for (float& v : out.stereo) v = float(v * gain);
    if (!loops) {
        // A clip that does not loop fades its ring-out to silence over its last moments.
        const int64_t fade = std::min<int64_t>(length, Frames(std::min(0.4, clip.tail)));
        // Counts back from the last frame, which gets factor 0. Without a tail the fade is 0
        // frames long and the clip is left as it is.
        for (int64_t i = 0; i < fade; ++i)
            for (int c = 0; c < 2; ++c)
                out.stereo[size_t(length - 1 - i) * 2 + c] *= float(double(i) / fade);
    }
    return true;
}

}  // namespace

bool RenderScore(const std::string& scorePath, const std::string& soundfontPath,
                 const std::string& onlyClip, std::vector<RenderedClip>& clips) {
    std::ifstream in(scorePath);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", scorePath.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    std::string error;
    if (!ParseScore(text.str(), score, error)) {
        std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), error.c_str());
        return false;
    }
    bool found = false;
    for (const ClipSetup& clip : score.clips) {
        if (!onlyClip.empty() && clip.name != onlyClip) continue;
        found = true;
        // A fresh synthesiser per clip: nothing of the last clip's reverb rings into the next.
        Synth synth;
        if (!OpenSynth(synth, soundfontPath)) return false;
        // The entry is added before rendering, so after a failure the list may end with an
        // unfinished clip; use it only when the result is true.
        clips.push_back({});
        if (!RenderClip(score, clip, synth, clips.back())) return false;
    }
    if (!found)
        std::fprintf(stderr, "soundgen: %s has no clip %s\n", scorePath.c_str(), onlyClip.c_str());
    return found;
}

}  // namespace soundgen
