#pragma once
// Our text form for music: sections of bars with one line per part, and clips that play a form
// of sections with an arrangement (which instrument plays each part). See scores/README.md.
#include <map>
#include <string>
#include <vector>

namespace soundgen {

struct ScoreNote {
    double beat = 0;    // start, in beats from the start of the section
    double length = 0;  // in beats
    int key = 60;       // MIDI key
    int velocity = 80;
};

struct Section {
    std::string name;
    int bars = 0;
    std::map<std::string, std::vector<ScoreNote>> parts;  // part name -> notes
};

struct PartSetup {
    int channel = 0;  // MIDI channel; 9 is the percussion kit
    int bank = 0, program = 0;
    int volume = 100, pan = 64, reverb = 40;
    double velocityScale = 1;
    double gate = 0.95;  // fraction of the written length a note sounds
    int transpose = 0;   // semitones (the same notes an octave up or down)
};

struct ClipSetup {
    std::string name;                        // clip name, "Music/day"
    std::vector<std::string> form;           // section names in order
    std::map<std::string, PartSetup> parts;  // parts not named here are silent
    double loopTail = -1;  // > 0: render this much longer and fold it onto the start (a loop)
    double tail = 0;       // seconds of ring-out after the last bar (clips that do not loop)
    double lead = 0;       // seconds of silence before the first bar
    double levelDb = 0;    // < 0: the clip is scaled to this RMS (dBFS); else the score's gain
};

struct Score {
    double tempo = 120;  // beats a minute
    int meter = 4;       // beats a bar
    double gainDb = 0;   // applied to every clip without a level of its own
    std::map<std::string, Section> sections;
    std::vector<ClipSetup> clips;
};

// Parses a score; false with a message naming the line when anything does not add up (a part
// whose bar lengths do not match the section, an unknown note or section).
bool ParseScore(const std::string& text, Score& score, std::string& error);

}  // namespace soundgen
