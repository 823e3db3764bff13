/*
 * Coroutine routines are started on a component and driven frame by frame at a fixed step of 1/60
 * s, to check when they resume and what stops them. The Waiter's routines leave traces in its
 * fields, which the tests compare with exact frame numbers. StartRoutine runs a routine up to its
 * first wait straight away, and the rest happens inside RunFrames. Frame numbers count from the
 * reset in SetUp, so expected values such as 30 or 60 are the frames run so far.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

class Waiter : public Component {
public:
    // -1 means that no wait has ended yet. There is one such field for each Waiter, so tests that
    // time two waits use two components.
    int resumedAt = -1;
    int stepsDone = 0;
    std::vector<int> log;
    bool flag = false;

    Routine WaitGame(float s) {
        co_await WaitSeconds(s);
        resumedAt = Time::frameCount;
    }
    Routine WaitReal(float s) {
        co_await WaitRealSeconds(s);
        resumedAt = Time::frameCount;
    }
    Routine Steps() {
        // This loop has no end of its own; it runs until the routine is stopped by its id or
        // through its owner.
        for (;;) {
            ++stepsDone;
            co_await NextFrame();
        }
    }
    Routine Child() {
        log.push_back(1);
        co_await NextFrame();
        log.push_back(2);
    }
    Routine Parent() {
        log.push_back(0);
        co_await Child();
        log.push_back(3);
    }
    Routine UntilFlag() {
        // The condition reads the flag through the component, so it sees a change made after the
        // wait began.
        co_await WaitUntil([this] { return flag; });
        resumedAt = Time::frameCount;
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
    void TearDown() override { test::ResetEngine(); }
    Waiter* w = nullptr;
};

TEST_F(Routines, WaitOfSecondsResumesOnTheRightFrameAtFixedStep) {
    // Started during frame 5: 0.35 s at 1/60 s is 21 frames later, not 20 or 22.
    test::RunFrames(5);
    const int start = Time::frameCount;
    w->StartRoutine(w->WaitGame(0.35f));
    // The frames are split into 20 and 1 to pin the wait from both sides. 21 steps of 1/60 s come
    // to just 0.35 s, where a rounding error in the summed time could easily cost or gain a frame.
    test::RunFrames(20);
    EXPECT_EQ(w->resumedAt, -1);
    test::RunFrames(1);
    EXPECT_EQ(w->resumedAt, start + 21);
}

TEST_F(Routines, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    Time::timeScale = 0.5f;
    Waiter* real = GameObject::Create("real")->AddComponent<Waiter>();
    w->StartRoutine(w->WaitGame(0.5f));
    real->StartRoutine(real->WaitReal(0.5f));
    // At half speed 30 frames are 0.5 s of real time but only 0.25 s of game time, so just the
    // real wait is over. The game wait needs 60 frames.
    test::RunFrames(30);
    EXPECT_EQ(w->resumedAt, -1);
    EXPECT_EQ(real->resumedAt, 30);
    test::RunFrames(30);
    EXPECT_EQ(w->resumedAt, 60);
}

TEST_F(Routines, StopWhenTheOwnerIsDisabledOrDeactivated) {
    w->StartRoutine(w->Steps());
    EXPECT_EQ(w->stepsDone, 1) << "a routine runs at once up to its first wait";
    test::RunFrames(3);
    EXPECT_EQ(w->stepsDone, 4);
    w->SetEnabled(false);
    test::RunFrames(3);
    EXPECT_EQ(w->stepsDone, 4);
    w->SetEnabled(true);
    // The new start runs to its first wait at once and takes the count from 4 to 5. Deactivating
    // the object before the next frame must then hold it at 5.
    w->StartRoutine(w->Steps());
    w->gameObject()->SetActive(false);
    test::RunFrames(3);
    EXPECT_EQ(w->stepsDone, 5);
    EXPECT_EQ(Scene::Get().runningRoutineCount(), 0u);
}

TEST_F(Routines, StopWhenTheOwnerIsDestroyed) {
    w->StartRoutine(w->Steps());
    GameObject::Destroy(w->gameObject());
    // Destruction takes effect at the end of a frame, so frames have to run before the routines
    // are counted.
    test::RunFrames(2);
    EXPECT_EQ(Scene::Get().runningRoutineCount(), 0u);
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToItsEnd) {
    w->StartRoutine(w->Parent());
    EXPECT_EQ(w->log, (std::vector<int>{0, 1}));
    test::RunFrames(1);
    // The child's end and the parent's next step fall in the same frame: 2 and 3 are logged
    // together, with no extra frame for the return.
    EXPECT_EQ(w->log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Routines, ConditionAndStopById) {
    w->StartRoutine(w->UntilFlag());
    test::RunFrames(3);
    EXPECT_EQ(w->resumedAt, -1);
    w->flag = true;
    test::RunFrames(1);
    // The condition was false for three frames and is met in the fourth, the first frame after the
    // flag was set.
    EXPECT_EQ(w->resumedAt, 4);

    const RoutineId id = w->StartRoutine(w->Steps());
    EXPECT_TRUE(w->IsRunning(id));
    w->StopRoutine(id);
    // The count is taken after the stop, so a step made at the start of the routine is included
    // and only later ones would show.
    const int before = w->stepsDone;
    test::RunFrames(2);
    EXPECT_EQ(w->stepsDone, before);
    EXPECT_FALSE(w->IsRunning(id));
}

TEST_F(Routines, DelayedCallsRunOnceAndCancelWithOwner) {
    int calls = 0;
    w->Invoke([&] { ++calls; }, 0.1f);
    // 0.1 s is 6 frames, so the call must not come after 5 and must have come after 6.
    test::RunFrames(5);
    EXPECT_EQ(calls, 0);
    test::RunFrames(1);
    EXPECT_EQ(calls, 1);
    test::RunFrames(10);
    EXPECT_EQ(calls, 1);
    w->Invoke([&] { ++calls; }, 0.05f);
    w->gameObject()->SetActive(false);
    // The second delay of 0.05 s would be over after 3 frames; 10 leave plenty of room for a call
    // that was not cancelled.
    test::RunFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, TimedWaitsAndDelayedCallsAnnounceWhenTheyEndOnTheRealClock) {
    // An idle window sleeps until the earliest of these: game time at half speed takes twice
    // as long on the real clock; a wait for a frame or a condition announces nothing.
    Time::timeScale = 0.5f;
    Waiter* real = GameObject::Create("real")->AddComponent<Waiter>();
    Waiter* child = GameObject::Create("child")->AddComponent<Waiter>();
    w->StartRoutine(w->Steps());
    w->StartRoutine(w->UntilFlag());
    test::RunFrames(1);
    // Infinity stands for nothing due: the two routines running here wait for a frame and for a
    // condition, and neither has a known end time.
    EXPECT_EQ(Engine::nextChangeDue(), std::numeric_limits<double>::infinity());

    const double start = Time::unscaledTime, gameStart = Time::time;
    w->StartRoutine(w->WaitGame(0.5f));  // 1 s of real time
    real->StartRoutine(real->WaitReal(0.3f));
    child->Invoke([] {}, 0.1f);  // game time: 0.2 s of real time
    test::RunFrames(1);
    EXPECT_NEAR(Engine::nextChangeDue(), start + 0.2, 1e-6) << "the delayed call comes first";
    // 13 frames have now passed since start, about 0.217 s, so the call due at 0.2 s is gone and
    // the real wait is next.
    test::RunFrames(12);  // the call has run
    EXPECT_NEAR(Engine::nextChangeDue(), start + 0.3, 1e-6);
    test::RunFrames(6);  // the real-time wait is over
    EXPECT_NEAR(Engine::nextChangeDue(), start + 1.0, 1e-6);
    Time::timeScale = 1;  // the game-time wait ends sooner now: 0.5 s of game time from start
    test::RunFrames(1);
    // By now 19 frames ran at half speed and one at full speed, about 0.175 s of game time. The
    // remaining 0.325 s are added to the real clock unscaled, since both clocks now run at the
    // same rate.
    EXPECT_NEAR(Engine::nextChangeDue(), Time::unscaledTime + (gameStart + 0.5 - Time::time),
                1e-6);
    test::RunFrames(60);
    EXPECT_NE(w->resumedAt, -1);
    EXPECT_EQ(Engine::nextChangeDue(), std::numeric_limits<double>::infinity())
        << "a frame starts with nothing announced";
}

}  // namespace
}  // namespace pellix
