#pragma once
// How long a window's frame loop may wait before its next frame. A frame that changed the
// picture, or that had events, keeps the loop at the full frame rate; once the picture has
// been still for a while, the loop waits for an event or for the next change the game said is
// due (a blink), and looks again now and then for changes nobody announced. A change that came
// when it was announced keeps the loop waiting after one frame at the full rate (a motion that
// starts then shows in it); any other change, and any event, brings back the full rate at once.
// Times are seconds of one steady clock.
#include <limits>

namespace pellix {

class IdlePacer {
public:
    // Still this long before the loop slows down: a face animation holds a picture for a few
    // frames, and the first frames of a change come at the full rate anyway.
    static constexpr double kStillBeforeIdle = 0.25;
    // The longest wait while idle, for changes that are not announced (a reply of the online
    // service): such a change starts at most this late. Below the clock's largest step
    // (Time::maximumDeltaTime), so the frame after a wait keeps the game's time.
    static constexpr double kLongestWait = 0.25;
    static constexpr double kNoChangeDue = std::numeric_limits<double>::infinity();

    struct Wait {
        double until = 0;      // the next frame starts at this time at the latest
        bool onEvents = false; // an event ends the wait early (idle); else a plain sleep
    };

    // After each frame: when it started, whether it changed what the window shows, and
    // whether it had events (input, a window uncovered).
    void FrameDone(double frameStart, bool pictureChanged, bool hadEvents);
    // The wait after the frame that started at `frameStart`, at the full rate of one frame
    // each `step`; `changeDue` is when the next announced change is due (kNoChangeDue: none).
    Wait Next(double frameStart, double step, double changeDue);
    bool idle() const { return idle_; }
    // The window was paused or otherwise stood still outside the loop's frames: the next
    // frames run at the full rate again.
    void Wake() { started_ = false; }

private:
    bool started_ = false;
    double lastActivity_ = 0;  // the start of the last frame that changed or had events
    bool idle_ = false;
    double announced_ = kNoChangeDue;  // the change due when the last wait was chosen
    bool followUp_ = false;            // an announced change came: the next frame looks soon
};

}  // namespace pellix
