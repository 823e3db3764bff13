// The score reader. A note is NAME OCTAVE ':' BEATS ['@' VELOCITY], chords join names with '+',
// 'r' is a rest, '|' checks a bar line, '[ … ]*N' repeats.
#include "Score.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace soundgen {

namespace {

// Reads the score text line by line into sections of timed notes and clips with their arrangement.
// ParseScore keeps at most one section or clip open and uses the first word to decide what a line
// means. Note lines go through ParseNotes, which unrolls repeats with Expand and turns names into
// keys with ParseKey; `play` lines go to ParseSetting. Beats are counted per part across lines and
// compared with the section's bars when it closes. Links from clips to sections are checked at the
// very end, so either may come first.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Accidentals add up, and the octave is the number that remains. "c#4" gives 12 * 5 + 1 = 61,
// "bb3" gives 12 * 4 + 10 = 58. Keys outside 0 to 127 are refused.
bool ParseKey(const std::string& name, int& key) {
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.empty()) return false;
    const char letter = char(std::tolower(name[0]));
    if (letter < 'a' || letter > 'g') return false;
    size_t i = 1;
    int step = kSteps[letter - 'a'];
    // The first letter is already taken, so a 'b' here is a flat. The last character is never read
    // as an accidental, which leaves something for the octave.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b') && i + 1 < name.size()) {
        step += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return false;
    try {
        size_t used = 0;
        const int octave = std::stoi(name.substr(i), &used);
        // Rejects trailing characters that stoi would quietly ignore, as in "c4x".
        if (i + used != name.size()) return false;
        key = 12 * (octave + 1) + step;
    } catch (...) {
        return false;
    }
    return key >= 0 && key <= 127;
}

// Expands '[ a b ]*N' groups into plain tokens.
bool Expand(const std::vector<std::string>& in, size_t& i, std::vector<std::string>& out,
            std::string& error) {
    while (i < in.size()) {
        const std::string& w = in[i];
        if (w == "[") {
            std::vector<std::string> group;
            ++i;
            // The recursion handles nesting and stops with `i` on the closing token. "[ a:1 [ b:1
            // ]*2 ]*2" becomes a b b a b b.
            if (!Expand(in, i, group, error)) return false;
            if (i >= in.size() || in[i].rfind("]*", 0) != 0) {
                error = "a '[' group needs a closing ']*N'";
                return false;
            }
            // atoi gives 0 for a missing or unreadable count, which the next test refuses.
            const int times = std::atoi(in[i].c_str() + 2);
            if (times < 1) {
                error = "a repeat count must be 1 or more";
                return false;
            }
            for (int t = 0; t < times; ++t) out.insert(out.end(), group.begin(), group.end());
            ++i;
        } else if (w.rfind("]*", 0) == 0) {
            return true;  // the caller consumes it
        } else {
            out.push_back(w);
            ++i;
        }
    }
    return true;
}

// `beat` and `notes` carry on from the part's earlier lines in the same section, so a part may be
// spread over several lines. A repeat group may not, because each line is expanded alone.
bool ParseNotes(const std::vector<std::string>& words, int meter, double& beat,
                std::vector<ScoreNote>& notes, std::string& error) {
    std::vector<std::string> tokens;
    size_t i = 0;
    if (!Expand(words, i, tokens, error)) return false;
    // Expand also returns true at a closing token; at the top level that means no group was open.
    if (i != words.size()) {
        error = "a ']*N' without its '['";
        return false;
    }
    for (const std::string& t : tokens) {
        if (t == "|") {
            // The remainder is taken to the nearest bar, so a beat just under or just over a bar
            // line both give a value near 0. The tolerance absorbs rounding from lengths such as
            // 0.333333333. In 4/4, beat 8 passes and beat 7 gives -1 and fails.
            if (std::fabs(std::remainder(beat, meter)) > 1e-6) {
                error = "a bar line after " + std::to_string(beat) + " beats";
                return false;
            }
            continue;
        }
        const size_t colon = t.find(':');
        if (colon == std::string::npos) {
            error = "'" + t + "' has no ':' length";
            return false;
        }
        std::string lengthText = t.substr(colon + 1);
        int velocity = 80;
        if (const size_t at = lengthText.find('@'); at != std::string::npos) {
            // The velocity is read before the text is cut at '@'; without an '@' it stays at 80.
            velocity = std::atoi(lengthText.c_str() + at + 1);
            lengthText.resize(at);
        }
        const double length = std::atof(lengthText.c_str());
        // Text that is not a number reads as 0 and fails here. The negated test also catches NaN.
        if (!(length > 0) || velocity < 1 || velocity > 127) {
            error = "'" + t + "' has a bad length or velocity";
            return false;
        }
        const std::string names = t.substr(0, colon);
        if (names != "r") {
            std::istringstream keys(names);
            // The notes of a chord share one start, length and velocity; time moves on once, after
            // the whole chord. A rest only moves time.
            for (std::string name; std::getline(keys, name, '+');) {
                ScoreNote n;
                if (!ParseKey(name, n.key)) {
                    error = "'" + name + "' is not a note";
                    return false;
                }
                n.beat = beat;
                n.length = length;
                n.velocity = velocity;
                notes.push_back(n);
            }
        }
        beat += length;
    }
    return true;
}

// Only the settings named are changed, so a second `play` line for the same part adds to the
// first.
bool ParseSetting(const std::vector<std::string>& w, size_t i, PartSetup& p, std::string& error) {
    for (; i + 1 < w.size(); i += 2) {
        const std::string& k = w[i];
        const double v = std::atof(w[i + 1].c_str());
        if (k == "channel")
            p.channel = int(v);
        else if (k == "bank")
            p.bank = int(v);
        else if (k == "program")
            p.program = int(v);
        else if (k == "volume")
            p.volume = int(v);
        else if (k == "pan")
            p.pan = int(v);
        else if (k == "reverb")
            p.reverb = int(v);
        else if (k == "velocity")
            p.velocityScale = v;
        else if (k == "gate")
            p.gate = v;
        else if (k == "transpose")
            p.transpose = int(v);
        else {
            error = "unknown part setting '" + k + "'";
            return false;
        }
    }
    // The loop steps in pairs, so a name without a value leaves `i` one short of the end.
    if (i != w.size()) {
        error = "a part setting without its value";
        return false;
    }
    return true;
}

}  // namespace

bool ParseScore(const std::string& text, Score& score, std::string& error) {
    std::istringstream in(text);
    // At most one of these two is set: opening a section clears the clip, and opening a clip
    // closes the section.
    Section* section = nullptr;
    ClipSetup* clip = nullptr;
    std::map<std::string, double> partBeats;  // per part of the open section
    std::string openPart;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        // The new text is built in full before it is assigned, so callers may pass `error` itself
        // to add the line number.
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    auto closeSection = [&]() {
        if (!section) return true;
        // Only parts that had a line in this section are here; one left out is simply silent. Two
        // bars of 4 need 8 beats from each. The check uses the meter in force when the section
        // closes, so set the meter before the sections.
        for (const auto& [part, beats] : partBeats)
            if (std::fabs(beats - section->bars * score.meter) > 1e-6)
                return fail("part '" + part + "' of section '" + section->name + "' lasts " +
                            std::to_string(beats) + " beats, not " +
                            std::to_string(section->bars * score.meter));
        partBeats.clear();
        section = nullptr;
        return true;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // '#' starts a comment at the start of a word; inside a note it is a sharp.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace((unsigned char)line[i - 1]))) {
                line.resize(i);
                break;
            }
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        const std::string& head = w[0];
        if (head == "tempo" && w.size() == 2) {
            score.tempo = std::atof(w[1].c_str());
        } else if (head == "gain" && w.size() == 2) {
            score.gainDb = std::atof(w[1].c_str());
        } else if (head == "meter" && w.size() == 2) {
            score.meter = std::atoi(w[1].c_str());
        } else if (head == "section" && w.size() == 3) {
            if (!closeSection()) return false;
            clip = nullptr;
            // Map entries stay where they are as others are added, so this pointer holds while the
            // section is open.
            section = &score.sections[w[1]];
            section->name = w[1];
            section->bars = std::atoi(w[2].c_str());
            openPart.clear();
        } else if (head == "clip" && w.size() >= 2) {
            if (!closeSection()) return false;
            score.clips.push_back({});
            // Adding a clip may move the earlier ones, so the pointer is taken afresh after each
            // push_back.
            clip = &score.clips.back();
            clip->name = w[1];
            for (size_t i = 2; i + 1 < w.size(); i += 2) {
                const double v = std::atof(w[i + 1].c_str());
                if (w[i] == "loop")
                    clip->loopTail = v;
                else if (w[i] == "tail")
                    clip->tail = v;
                else if (w[i] == "lead")
                    clip->lead = v;
                else if (w[i] == "level")
                    clip->levelDb = v;
                else
                    return fail("unknown clip setting '" + w[i] + "'");
            }
        } else if (clip && head == "form") {
            clip->form.assign(w.begin() + 1, w.end());
        } else if (clip && head == "play" && w.size() >= 2) {
            if (!ParseSetting(w, 2, clip->parts[w[1]], error)) return fail(error);
        } else if (section) {
            std::vector<std::string> notes = w;
            // "lead: c4:1" opens part "lead". A line without such a first word continues the part
            // opened last.
            if (head.back() == ':') {
                openPart = head.substr(0, head.size() - 1);
                notes.erase(notes.begin());
            }
            if (openPart.empty()) return fail("notes before a part name");
            if (!ParseNotes(notes, score.meter, partBeats[openPart], section->parts[openPart],
                            error))
                return fail(error);
        } else {
            return fail("cannot read '" + head + "' here");
        }
    }
    // The last section has no following header to close it, so its lengths are checked here.
    if (!closeSection()) return false;
    // RenderClip looks sections up with at(), which would throw on an unknown name; this check
    // keeps that from happening.
    for (const ClipSetup& c : score.clips)
        for (const std::string& s : c.form)
            if (!score.sections.count(s)) {
                error = "clip '" + c.name + "' plays unknown section '" + s + "'";
                return false;
            }
    // The renderer divides by the tempo, so zero must not get through.
    if (!(score.tempo > 0) || score.meter < 1) {
        error = "tempo and meter must be positive";
        return false;
    }
    return true;
}

}  // namespace soundgen
