#pragma once
// Plays a script of timed raw input and queries (see docs/SCRIPTING.md). Input lines feed the
// same RawInput calls as real devices; queries run after the frame they name.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pellix {

struct ScriptLine {
    enum class Kind {
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        MouseDown,
        MouseMove,
        MouseUp,
        PadConnect,
        PadButtonDown,
        PadButtonUp,
        PadAxis,
        Text,
        Board,
        Open,    // opens the leaderboard or achievement screen as its buttons do
        Resize,  // the window (or headless frame) takes a new size: x by y pixels
        State,
        Screenshot,
        Quit
    };
    int frame = 0;
    int lineNumber = 0;
    Kind kind = Kind::State;
    int key = 0;         // Key, PadButton or PadAxis value
    long long id = 0;    // touch id
    float x = 0, y = 0;  // pixels, or the axis value in x
    std::string text;    // file name, pad name or typed text
    // board: the sixteen cells; `id` holds the next card (0: drawn)
    std::vector<int> cells;
};

class ScriptPlayer {
public:
    // Parses the whole script; false with a message "FILE:LINE: what is wrong" on the first error.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& sourceName, std::string& error);

    // A script that arrives line by line (a program playing through standard input). Its lines
    // come in frame order; a frame is complete, and may be played, once a line of a later frame
    // or a `state` or `quit` line of that frame has arrived, or the input has ended. A line for
    // a complete frame is an error, so what is played never depends on when the lines arrive.
    void BeginStream(const std::string& sourceName);
    bool AddLine(const std::string& raw, std::string& error);
    void EndStream();
    bool streaming() const { return streaming_; }
    // Whether every line of `frame` is known (always, for a whole script).
    bool Ready(int frame) const { return !streaming_ || frame <= completeThrough_; }

    // Feeds this frame's input lines into RawInput.
    void ApplyInput(int frame);
    // The query lines of this frame, in script order.
    void QueriesFor(int frame, std::vector<const ScriptLine*>& out) const;
    int lastFrame() const { return lastFrame_; }
    bool hasQuit() const { return quitFrame_ >= 0; }
    int quitFrame() const { return quitFrame_; }
    const std::vector<ScriptLine>& lines() const { return lines_; }

    // Gives the window (or the headless frame) a new size in pixels; set by the application.
    std::function<void(int width, int height)> onResize;

    static constexpr int kScriptPadId = 1000;
    static constexpr long long kMinSize = 64, kMaxSize = 16384;  // as --size allows
    static constexpr long long kMaxFrame = 100000000;
    // A stream keeps at most about this many lines of frames already played.
    static constexpr size_t kPlayedLinesKept = 256;

private:
    void EnsurePad(const std::string& name);
    void Reset(const std::string& sourceName);
    std::vector<ScriptLine> lines_;  // sorted by frame; lines of one frame in script order
    size_t next_ = 0;
    int lastFrame_ = -1;
    int quitFrame_ = -1;
    std::string source_;
    int lineNumber_ = 0;
    int previousFrame_ = 0;  // what @+N counts from
    bool streaming_ = false;
    int completeThrough_ = -1;  // streams: the last frame whose lines are all known
    bool padConnected_ = false;
};

}  // namespace pellix
