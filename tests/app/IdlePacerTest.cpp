// The idle window's pacing: full rate while anything changes, waiting on events when still.
#include <gtest/gtest.h>

#include "app/IdlePacer.h"
#include "engine/Time.h"

namespace pellix {
namespace {

constexpr double kStep = 1.0 / 64;  // a frame, exact in binary: times add up without error

// Runs still frames at the full rate until the pacer goes idle; returns the next frame's start.
double RunUntilIdle(IdlePacer& pacer, double t) {
    for (int i = 0; i < 1000 && !pacer.idle(); ++i) {
        pacer.FrameDone(t, i == 0, false);
        t = pacer.Next(t, kStep, IdlePacer::kNoChangeDue).until;
    }
    return t;
}

TEST(IdlePacer, ChangingFramesKeepTheFullRateAndStillOnesSlowDownAfterAWhile) {
    IdlePacer pacer;
    double t = 0;
    for (int i = 0; i < 60; ++i, t += kStep) {
        pacer.FrameDone(t, true, false);
        const IdlePacer::Wait w = pacer.Next(t, kStep, IdlePacer::kNoChangeDue);
        EXPECT_DOUBLE_EQ(w.until, t + kStep);
        EXPECT_FALSE(w.onEvents);
    }
    // Still frames: the full rate until the picture has stood still long enough.
    const double lastChange = t - kStep;
    for (; t - lastChange < IdlePacer::kStillBeforeIdle; t += kStep) {
        pacer.FrameDone(t, false, false);
        EXPECT_FALSE(pacer.Next(t, kStep, IdlePacer::kNoChangeDue).onEvents) << t;
    }
    pacer.FrameDone(t, false, false);
    const IdlePacer::Wait w = pacer.Next(t, kStep, IdlePacer::kNoChangeDue);
    EXPECT_TRUE(w.onEvents);
    EXPECT_DOUBLE_EQ(w.until, t + IdlePacer::kLongestWait) << "nothing announced: looks again";
}

TEST(IdlePacer, AnIdleWaitEndsWhenTheAnnouncedChangeIsDueButNeverSoonerThanAFrame) {
    struct Case {
        double dueIn;  // from the frame's start
        double waitsFor;
    } cases[] = {{0.05, 0.05},
                 {5.0, IdlePacer::kLongestWait},
                 {kStep / 4, kStep},
                 {-1.0, kStep},  // overdue: the next frame comes at the full rate
                 {IdlePacer::kNoChangeDue, IdlePacer::kLongestWait}};
    for (const Case& c : cases) {
        IdlePacer pacer;
        const double t = RunUntilIdle(pacer, 10);
        pacer.FrameDone(t, false, false);
        const IdlePacer::Wait w = pacer.Next(t, kStep, t + c.dueIn);
        EXPECT_TRUE(w.onEvents) << c.dueIn;
        EXPECT_NEAR(w.until - t, c.waitsFor, 1e-9) << c.dueIn;
    }
}

TEST(IdlePacer, AfterIdleAnUnannouncedChangeOrAnEventBringsBackTheFullRateAtOnce) {
    struct Case {
        const char* what;
        bool changed, events, announced;
        bool fullRate;
    } cases[] = {
        {"a change nobody announced (a text sliding in)", true, false, false, true},
        {"an event (a key, the window uncovered)", false, true, false, true},
        {"an event at an announced change", true, true, true, true},
        {"nothing", false, false, false, false},
    };
    for (const Case& c : cases) {
        IdlePacer pacer;
        double t = RunUntilIdle(pacer, 3);
        pacer.FrameDone(t, false, false);
        const double due = t + 0.05;
        const IdlePacer::Wait idle = pacer.Next(t, kStep, c.announced ? due : 1e9);
        ASSERT_TRUE(idle.onEvents) << c.what;
        t = c.announced ? due : t + 0.02;  // woken by the due change, or early by an event
        pacer.FrameDone(t, c.changed, c.events);
        const IdlePacer::Wait next = pacer.Next(t, kStep, 1e9);
        EXPECT_EQ(!next.onEvents, c.fullRate) << c.what;
        if (!c.fullRate) continue;
        EXPECT_DOUBLE_EQ(next.until, t + kStep) << c.what;
        // And it stays there until the picture has been still again for a while.
        for (double s = t + kStep; s < t + IdlePacer::kStillBeforeIdle; s += kStep) {
            pacer.FrameDone(s, false, false);
            EXPECT_FALSE(pacer.Next(s, kStep, 1e9).onEvents) << c.what << " at " << s - t;
        }
    }
}

TEST(IdlePacer, AnAnnouncedChangeIsFollowedByOneFrameAtTheFullRate) {
    for (const bool moving : {false, true}) {  // a blink, or a hint starting to slide in
        IdlePacer pacer;
        double t = RunUntilIdle(pacer, 3);
        pacer.FrameDone(t, false, false);
        const double due = t + 0.05;
        ASSERT_TRUE(pacer.Next(t, kStep, due).onEvents);
        t = due;
        pacer.FrameDone(t, true, false);  // the change came as announced
        const IdlePacer::Wait follow = pacer.Next(t, kStep, 1e9);
        EXPECT_DOUBLE_EQ(follow.until, t + kStep) << moving;
        t += kStep;
        pacer.FrameDone(t, moving, false);
        const IdlePacer::Wait after = pacer.Next(t, kStep, 1e9);
        EXPECT_EQ(after.onEvents, !moving) << "a still picture waits again, a motion runs on";
        EXPECT_DOUBLE_EQ(after.until, t + (moving ? kStep : IdlePacer::kLongestWait)) << moving;
    }
}

// The frame after a wait advances the clocks by the time waited, but never by more than the
// clock's largest step: a longer wait would leave the game's clock behind, and every change
// announced on it late.
TEST(IdlePacer, WaitingKeepsTheGamesClockWithTheRealOne) {
    for (const double dueIn : {IdlePacer::kNoChangeDue, 2.0, 0.07}) {
        Time::Reset();
        IdlePacer pacer;
        double t = RunUntilIdle(pacer, 0);
        const double waitedFrom = t, clockFrom = Time::unscaledTime;
        for (int i = 0; i < 50; ++i) {
            pacer.FrameDone(t, false, false);
            const double next = pacer.Next(t, kStep, t + dueIn).until;
            Time::Advance(next - t);
            t = next;
        }
        EXPECT_NEAR(Time::unscaledTime - clockFrom, t - waitedFrom, 1e-9) << dueIn;
    }
    Time::Reset();
}

TEST(IdlePacer, AWindowBackFromAPauseRunsAtTheFullRate) {
    IdlePacer pacer;
    const double t = RunUntilIdle(pacer, 0);
    pacer.Wake();
    pacer.FrameDone(t + 30, false, false);
    EXPECT_FALSE(pacer.idle());
    EXPECT_FALSE(pacer.Next(t + 30, kStep, IdlePacer::kNoChangeDue).onEvents);
}

}  // namespace
}  // namespace pellix
