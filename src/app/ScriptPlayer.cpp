/*
 * Plays a script of timed lines: input goes to RawInput, the game or the resize callback at its
 * frame, and queries are handed back to the caller. A script comes either whole, through Load or
 * Parse, or line by line between BeginStream and EndStream; both ways end in AddLine, which checks
 * a line and files it in lines_ by frame. ApplyInput walks that list with next_, which does not
 * turn back for an earlier frame, so frames must be passed in rising order. QueriesFor searches
 * the same list without moving next_.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/RawInput.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"

namespace pellix {
namespace {
// Writes straight into `out`, so "12x" returns false but may leave 12 behind; callers must not use
// the value after a failure. A leading plus sign is refused.
bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// NaN and infinity parse in stof, so they are turned away here, before they can become a position
// or an axis value.
bool ToFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}
// Split has already dropped the original spacing, so a run of spaces in a name or text comes back
// as a single one. A start past the last word gives an empty string.
std::string Rest(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
    return s;
}
}  // namespace

bool ScriptPlayer::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    // An empty file sets the fail state of this stream, but str() is still an empty text, so it
    // loads as a script without lines.
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

// The -1 values mean that no frame has been seen yet, while previousFrame_ starts at 0 so that a
// first line "@+5" lands on frame 5. padConnected_ is left as it is, because nothing here tells
// RawInput that the pad is gone.
void ScriptPlayer::Reset(const std::string& sourceName) {
    lines_.clear();
    next_ = 0;
    lastFrame_ = -1;
    quitFrame_ = -1;
    source_ = sourceName;
    lineNumber_ = 0;
    previousFrame_ = 0;
    streaming_ = false;
    completeThrough_ = -1;
}

// Stops at the first bad line; the lines accepted before it remain in the list.
bool ScriptPlayer::Parse(const std::string& text, const std::string& source, std::string& error) {
    Reset(source);
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw))
        if (!AddLine(raw, error)) return false;
    return true;
}

void ScriptPlayer::BeginStream(const std::string& sourceName) {
    Reset(sourceName);
    // Set after Reset, which clears it.
    streaming_ = true;
}

// Lines already taken still play. What ends is the refusal of lines for complete frames and the
// dropping of played lines.
void ScriptPlayer::EndStream() {
    streaming_ = false;
}

// The line is built in a local ScriptLine and inserted at the very end, so a rejected one changes
// nothing but the line count. Blank and comment lines succeed without adding anything, yet are
// counted, which keeps the numbers in messages in step with the source.
bool ScriptPlayer::AddLine(const std::string& rawLine, std::string& error) {
    ++lineNumber_;
    auto fail = [&](const std::string& what) {
        error = source_ + ":" + std::to_string(lineNumber_) + ": " + what;
        return false;
    };
    std::string raw = rawLine;
    // The cut is made before the words are split and knows no quoting, so "text a#b" types just
    // "a".
    if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    auto w = Split(raw);
    if (w.empty()) return true;
    if (w[0].size() < 2 || w[0][0] != '@')
        return fail("a line starts with @FRAME or @+FRAMES, such as @10 or @+2");
    // @+N: N frames after the previous line, so a program need not count frames itself.
    const bool relative = w[0][1] == '+';
    long long frame = 0;
    // The plus sign has to be skipped by hand, as ToInt does not take one. Bounding the number
    // before previousFrame_ is added keeps the sum small, and the sum is then held to the same
    // limit: after a line at @10, "@+2" gives 12 and another "@+2" gives 14.
    if (!ToInt(w[0].substr(relative ? 2 : 1), frame) || frame < 0 || frame > kMaxFrame)
        return fail("'" + w[0] + "' is not a frame number");
    if (relative) frame += previousFrame_;
    if (frame > kMaxFrame) return fail("'" + w[0] + "' goes past the last frame a script may name");
    if (streaming_ && frame <= completeThrough_)
        return fail("frame " + std::to_string(frame) +
                    " is already complete: lines come in frame order, and state or quit ends "
                    "its frame");
    if (w.size() < 2) return fail("nothing to do at " + w[0]);
    ScriptLine l;
    l.frame = int(frame);
    l.lineNumber = lineNumber_;
    const std::string& verb = w[1];
    const std::string sub = w.size() > 2 ? w[2] : "";
    // Reads X Y, or ID X Y, from word `at` to the end of the line. "@10 touch down 1 360 640" has
    // six words, 3 + 3, with the ID at index 3 and X at 4. The word count must match exactly, so
    // extra words are an error too.
    auto point = [&](size_t at, bool withId) -> bool {
        const size_t need = at + (withId ? 3 : 2);
        if (w.size() != need) return false;
        long long id = 0;
        if (withId && !ToInt(w[at], id)) return false;
        const size_t px = at + (withId ? 1 : 0);
        if (!ToFloat(w[px], l.x) || !ToFloat(w[px + 1], l.y)) return false;
        l.id = id;
        return true;
    };
    if (verb == "key" && (sub == "down" || sub == "up")) {
        // Takes the rest of the line, so a key name may consist of several words.
        const std::string name = Rest(w, 3);
        const Key k = KeyFromName(name);
        if (k == Key::Unknown) return fail("unknown key '" + name + "'");
        l.kind = sub == "down" ? ScriptLine::Kind::KeyDown : ScriptLine::Kind::KeyUp;
        // One int field carries a Key, a PadButton or a PadAxis; the kind tells ApplyInput which
        // of them to cast it back to.
        l.key = int(k);
    } else if (verb == "touch" && (sub == "down" || sub == "move" || sub == "up")) {
        if (!point(3, true)) return fail("touch " + sub + " wants ID X Y");
        l.kind = sub == "down"   ? ScriptLine::Kind::TouchDown
                 : sub == "move" ? ScriptLine::Kind::TouchMove
                                 : ScriptLine::Kind::TouchUp;
    } else if (verb == "mouse" && (sub == "down" || sub == "move" || sub == "up")) {
        if (!point(3, false)) return fail("mouse " + sub + " wants X Y");
        l.kind = sub == "down"   ? ScriptLine::Kind::MouseDown
                 : sub == "move" ? ScriptLine::Kind::MouseMove
                                 : ScriptLine::Kind::MouseUp;
    } else if (verb == "pad" && sub == "connect") {
        l.kind = ScriptLine::Kind::PadConnect;
        l.text = w.size() > 3 ? Rest(w, 3) : "Scripted Gamepad";
    } else if (verb == "pad" && sub == "button" && w.size() == 5 &&
               (w[3] == "down" || w[3] == "up")) {
        const PadButton b = PadButtonFromName(w[4]);
        // The enum's Count value serves as the answer for a name that is not known.
        if (b == PadButton::Count) return fail("unknown pad button '" + w[4] + "'");
        l.kind = w[3] == "down" ? ScriptLine::Kind::PadButtonDown : ScriptLine::Kind::PadButtonUp;
        l.key = int(b);
    } else if (verb == "pad" && sub == "axis" && w.size() == 5) {
        const PadAxis a = PadAxisFromName(w[3]);
        if (a == PadAxis::Count) return fail("unknown pad axis '" + w[3] + "'");
        if (!ToFloat(w[4], l.x) || l.x < -1 || l.x > 1)
            return fail("pad axis wants a value from -1 to 1");
        l.kind = ScriptLine::Kind::PadAxis;
        l.key = int(a);
    } else if (verb == "text" && w.size() > 2) {
        l.kind = ScriptLine::Kind::Text;
        l.text = Rest(w, 2);
    } else if (verb == "board") {
        // Sixteen cells in the order of the state's "cells", then optionally "next V".
        constexpr size_t kCells = 16;
        // The frame and verb are words 0 and 1 and the cells 2 to 17, so "next" must be word 18
        // and its value word 19, 20 words in all.
        const bool withNext = w.size() == 2 + kCells + 2 && w[2 + kCells] == "next";
        if (w.size() != 2 + kCells && !withNext)
            return fail("board wants 16 cells, optionally followed by next V");
        for (size_t i = 0; i < kCells; ++i) {
            long long v = 0;
            if (!ToInt(w[2 + i], v) || v < 0 || v > 1000000)
                return fail("board cell '" + w[2 + i] + "' is not a card value");
            l.cells.push_back(int(v));
        }
        // The next card travels in the id field, which ApplyInput passes on to ArrangeBoard.
        if (withNext && (!ToInt(w[3 + kCells], l.id) || l.id < 0 || l.id > 1000000))
            return fail("board's next card '" + w[3 + kCells] + "' is not a card value");
        l.kind = ScriptLine::Kind::Board;
    } else if (verb == "open" && w.size() == 3 &&
               (w[2] == "leaderboards" || w[2] == "achievements")) {
        l.kind = ScriptLine::Kind::Open;
        l.text = w[2];
    } else if (verb == "resize") {
        long long width = 0, height = 0;
        if (w.size() != 4 || !ToInt(w[2], width) || !ToInt(w[3], height) || width < kMinSize ||
            width > kMaxSize || height < kMinSize || height > kMaxSize)
            return fail("resize wants W H in pixels, each " + std::to_string(kMinSize) + " to " +
                        std::to_string(kMaxSize));
        l.kind = ScriptLine::Kind::Resize;
        l.x = float(width);
        l.y = float(height);
    } else if (verb == "state" && w.size() == 2) {
        l.kind = ScriptLine::Kind::State;
    } else if (verb == "screenshot" && w.size() == 3) {
        l.kind = ScriptLine::Kind::Screenshot;
        l.text = w[2];
    } else if (verb == "quit" && w.size() == 2) {
        l.kind = ScriptLine::Kind::Quit;
        // Keeps the earliest quit, whatever order the lines come in.
        if (quitFrame_ < 0 || l.frame < quitFrame_) quitFrame_ = l.frame;
    } else {
        return fail("cannot read '" + Rest(w, 1) + "'");
    }
    // A frame of a stream is complete once a later frame starts, or with its `state` (what a
    // program waits for) or `quit` line.
    if (streaming_) {
        // This must run before lastFrame_ is updated below. When a line for frame 12 follows one
        // for 10, frames up to 11 are complete; "@12 state" then completes 12 as well, and a
        // further line for 12 is refused.
        if (l.frame > lastFrame_) completeThrough_ = std::max(completeThrough_, l.frame - 1);
        if (l.kind == ScriptLine::Kind::State || l.kind == ScriptLine::Kind::Quit)
            completeThrough_ = l.frame;
    }
    lastFrame_ = std::max(lastFrame_, l.frame);
    // The frame of the latest line, not the highest: in a script file, "@+1" after @10 and then @5
    // means 6.
    previousFrame_ = l.frame;
    // After every line of its frame, before the later ones; lines before `next_` are played.
    const auto at = std::upper_bound(lines_.begin(), lines_.end(), l.frame,
                                     [](int f, const ScriptLine& x) { return f < x.frame; });
    // Lines of the same frame keep the order they were written in, so a down and an up in one
    // frame arrive in that order.
    lines_.insert(at, std::move(l));
    return true;
}

// Lets button and axis lines work without a connect line before them. The first name wins: a "pad
// connect" after such a line has no effect.
void ScriptPlayer::EnsurePad(const std::string& name) {
    if (padConnected_) return;
    padConnected_ = true;
    RawInput::Get().PadConnected(kScriptPadId, name);
}

// next_ stops at the first line of this frame and moves past it on a call for a later one, so a
// second call with the same frame would play its lines again. Input lines of a frame that is
// skipped over are not played.
void ScriptPlayer::ApplyInput(int frame) {
    RawInput& in = RawInput::Get();
    while (next_ < lines_.size() && lines_[next_].frame < frame) ++next_;
    // A program may play through a stream for hours: the lines of frames already played are
    // dropped (a batch at a time, so the erase costs little), or the run would keep every line
    // it was ever sent.
    if (streaming_ && next_ >= kPlayedLinesKept) {
        // Everything before next_ belongs to earlier frames, so the queries of the current frame
        // survive. The indices shift with the erase, hence the reset to 0.
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    for (size_t i = next_; i < lines_.size() && lines_[i].frame == frame; ++i) {
        const ScriptLine& l = lines_[i];
        switch (l.kind) {
            case ScriptLine::Kind::KeyDown:
                in.KeyDown(Key(l.key));
                break;
            case ScriptLine::Kind::KeyUp:
                in.KeyUp(Key(l.key));
                break;
            case ScriptLine::Kind::TouchDown:
                in.TouchDown(l.id, {l.x, l.y});
                break;
            case ScriptLine::Kind::TouchMove:
                in.TouchMove(l.id, {l.x, l.y});
                break;
            case ScriptLine::Kind::TouchUp:
                in.TouchUp(l.id, {l.x, l.y});
                break;
            case ScriptLine::Kind::MouseDown:
                in.MouseButton(0, true, {l.x, l.y});
                break;
            case ScriptLine::Kind::MouseMove:
                in.MouseMove({l.x, l.y});
                break;
            case ScriptLine::Kind::MouseUp:
                in.MouseButton(0, false, {l.x, l.y});
                break;
            case ScriptLine::Kind::PadConnect:
                EnsurePad(l.text);
                break;
            case ScriptLine::Kind::PadButtonDown:
            case ScriptLine::Kind::PadButtonUp:
                // The pad has to be connected before its first change is reported.
                EnsurePad("Scripted Gamepad");
                in.PadButtonChange(kScriptPadId, PadButton(l.key),
                                   l.kind == ScriptLine::Kind::PadButtonDown);
                break;
            case ScriptLine::Kind::PadAxis:
                EnsurePad("Scripted Gamepad");
                in.PadAxisChange(kScriptPadId, PadAxis(l.key), l.x);
                break;
            case ScriptLine::Kind::Text:
                in.TextInput(l.text);
                break;
            case ScriptLine::Kind::Board:
                if (Pellix* game = Pellix::I()) {
                    // A board that cannot be arranged is logged with its script line and the run
                    // goes on.
                    if (!game->ArrangeBoard(l.cells, int(l.id)))
                        Log::Warning("Script line " + std::to_string(l.lineNumber) +
                                     ": the board was not arranged.");
                } else {
                    Log::Warning("Script line " + std::to_string(l.lineNumber) +
                                 ": no game to arrange a board in.");
                }
                break;
            case ScriptLine::Kind::Open:
                // AddLine accepts no other word than these two, so the else means achievements.
                if (l.text == "leaderboards")
                    GameSeams::Online().ShowLeaderboards();
                else
                    GameSeams::Online().ShowAchievements();
                break;
            case ScriptLine::Kind::Resize:
                // Without a callback the line is ignored.
                if (onResize) onResize(int(l.x), int(l.y));
                break;
            // State, screenshot and quit lines end here; they are no input and reach the caller
            // through QueriesFor.
            default:
                break;
        }
    }
}

// The binary search relies on AddLine keeping lines_ sorted by frame. The pointers refer into that
// list, so they must be used before the next AddLine, Reset or ApplyInput, which can move or drop
// its entries.
void ScriptPlayer::QueriesFor(int frame, std::vector<const ScriptLine*>& out) const {
    out.clear();
    auto it = std::lower_bound(lines_.begin(), lines_.end(), frame,
                               [](const ScriptLine& l, int f) { return l.frame < f; });
    for (; it != lines_.end() && it->frame == frame; ++it)
        if (it->kind == ScriptLine::Kind::State || it->kind == ScriptLine::Kind::Screenshot ||
            it->kind == ScriptLine::Kind::Quit)
            out.push_back(&*it);
}

}  // namespace pellix
