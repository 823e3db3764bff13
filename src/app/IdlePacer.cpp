// The idle window's pacing decision: full rate while anything changes, waiting when still.
#include "app/IdlePacer.h"

#include <algorithm>

namespace pellix {

void IdlePacer::FrameDone(double frameStart, bool pictureChanged, bool hadEvents) {
    // An idle loop woke for an announced change (the eyes closing): that change is no sign of
    // motion to follow, so the loop waits on for the next one.
    const bool announced = idle_ && frameStart >= announced_;
    followUp_ = pictureChanged && announced;
    if (!started_ || (pictureChanged && !announced) || hadEvents) {
        started_ = true;
        lastActivity_ = frameStart;
    }
    idle_ = frameStart - lastActivity_ >= kStillBeforeIdle;
}

IdlePacer::Wait IdlePacer::Next(double frameStart, double step, double changeDue) {
    announced_ = changeDue;
    const double fullRate = frameStart + step;
    if (!idle_) return {fullRate, false};
    // After an announced change, one frame at the full rate: a hint that slides in on the
    // clock moves on in it (and brings back the full rate), a blink stays still.
    if (followUp_) return {fullRate, true};
    // Never sooner than the full rate would run the next frame: an announced change a
    // fraction of a frame away comes with the next frame, as it did before.
    const double until = std::max(fullRate, std::min(frameStart + kLongestWait, changeDue));
    return {until, true};
}

}  // namespace pellix
