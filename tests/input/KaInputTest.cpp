// Touch gestures: taps, edge rejection, holds, flicks, reversals, slide states, consumption and
// the mouse standing in for a finger.
#include <vector>

#include "InputRig.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "input/KaInput.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

// Drives the gesture layer frame by frame through raw input and checks the records it leaves. A
// test writes presses, moves or releases, calls Frame(), then reads taps, flicks, holds and slides
// before the next Frame() replaces them. Test points count y from the bottom as the records do,
// and W flips them for the raw calls, which count from the top. With the long side L at 1000 px
// and a step of 1/64 s, each threshold turns into a count of pixels and frames. The parameterized
// fixtures further down reuse these helpers for edge margins and release speeds.
class KaInputTest : public InputRig {
protected:
    // Window pixels (top-left origin) for a point given in screen pixels (bottom-left origin).
    static Vec2 W(float x, float y) { return {x, kHeight - y}; }

    // Records of the frame just run.
    static std::vector<Tap> Taps() { return Collect(KaInput::GetTaps()); }
    static std::vector<Flick> Flicks() { return Collect(KaInput::GetFlicks()); }
    static std::vector<Hold> Holds() { return Collect(KaInput::GetHolds()); }
    static std::vector<Slide> Slides() { return Collect(KaInput::GetSlides()); }
    // Copies the records by value, so a test can keep them while later frames run or fingers are
    // consumed. The view is only valid to read for the frame just run.
    template <class T>
    static std::vector<T> Collect(TouchArray<T>& view) {
        std::vector<T> out;
        for (int i = 0; i < view.Count(); ++i) out.push_back(*view.Get(i));
        return out;
    }

    // A quick tap at a screen point: down one frame, up the next. Returns the taps of the
    // release frame.
    std::vector<Tap> TapAt(float x, float y, int64_t id = 1) {
        // Press and release need a Frame() each; without the one between them both would reach the
        // same step, a case that has its own test below.
        in().TouchDown(id, W(x, y));
        Frame();
        in().TouchUp(id, W(x, y));
        Frame();
        return Taps();
    }

    // Moves finger `id` in `steps` equal frames from its position to (x, y) in screen pixels.
    // Counts every flick seen on the way.
    int MoveTo(int64_t id, Vec2 from, Vec2 to, int steps, std::vector<Flick>* flicks = nullptr) {
        int seen = 0;
        // Starts at 1 so that the first frame already moves and the last lands on `to`: 300 to 550
        // in 5 steps visits 350, 400, 450, 500 and 550. `from` must be where the finger really is,
        // or the first step becomes a jump.
        for (int i = 1; i <= steps; ++i) {
            const Vec2 p = from + (to - from) * (float(i) / steps);
            in().TouchMove(id, W(p.x, p.y));
            Frame();
            // A flick shows only in the frame that made it, so the records are read after every
            // step and not once at the end.
            for (const Flick& f : Flicks()) {
                ++seen;
                if (flicks) flicks->push_back(f);
            }
        }
        return seen;
    }
};

TEST_F(KaInputTest, RepeatedTapsCountUpNearbyAndWithinTheSecond) {
    auto t = TapAt(500, 300);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 1);
    EXPECT_EQ(t[0].touchID, 1);
    EXPECT_FLOAT_EQ(t[0].pos.y, 300);  // y counts up from the bottom

    // Ten frames are 0.16 s, well within the second that a repeated tap may take.
    Frame(10);
    t = TapAt(530, 320, 2);  // 36 px away: within 0.08 L
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 2);
    // Third in the row, 22 px from the second tap, again from a new finger id: place and time
    // carry the count, not the id.
    t = TapAt(520, 300, 3);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 3);

    t = TapAt(700, 300, 4);  // 180 px away: counts afresh
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 1);

    // The next tap lands on the very spot of the last one, so only the time that passed can reset
    // the count.
    Frame(70);  // more than a second later
    t = TapAt(700, 300, 5);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 1);
}

TEST_F(KaInputTest, TouchDownAndUpWithinOneFrameIsATap) {
    in().TouchDown(4, W(500, 300));
    in().TouchUp(4, W(500, 300));
    Frame();
    const auto t = Taps();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].touchID, 4);
    ASSERT_EQ(Slides().size(), 1u);
    // The finger is already up when the step first sees it, so its slide skips NEW and HELD. It
    // still gets one frame of RELEASED before it disappears.
    EXPECT_EQ(Slides()[0].state, SlideState::RELEASED);
    Frame();
    EXPECT_TRUE(Slides().empty());
}

// The first touch stays in place but lasts too long; the second is quick but strays too far. Each
// breaks one condition of a tap alone.
TEST_F(KaInputTest, LongOrWanderingTouchesAreNoTaps) {
    in().TouchDown(1, W(500, 300));
    Frame(40);  // 0.62 s
    in().TouchUp(1, W(500, 300));
    Frame();
    EXPECT_TRUE(Taps().empty());

    in().TouchDown(2, W(500, 300));
    Frame();
    in().TouchMove(2, W(545, 300));  // 0.045 L
    Frame();
    in().TouchUp(2, W(545, 300));
    Frame();
    EXPECT_TRUE(Taps().empty());
}

// Stands in for the platform so that a test can choose the pixel density. The screen size repeats
// the 1000 x 600 of the rig's window.
class FixedDpi : public PlatformServices {
public:
    explicit FixedDpi(float dpi) : dpi_(dpi) {}
    int ScreenWidth() const override { return 1000; }
    int ScreenHeight() const override { return 600; }
    float Dpi() const override { return dpi_; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return "test"; }
    std::string StorageFolder() const override { return "/tmp"; }
    bool OpenUrl(const std::string&) override { return false; }

private:
    float dpi_;
};

struct EdgeCase {
    float dpi;  // 0: unknown, the desktop fall-back of 96 applies
    float x, y;
    bool rejected;
};

class KaInputEdgeTest : public KaInputTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(KaInputEdgeTest, TouchesStartingAtAnEdgeYieldNothingEvenWhenMovedInside) {
    const EdgeCase c = GetParam();
    FixedDpi services(c.dpi);
    // The platform is handed the address of a local object, so it must be uninstalled before this
    // function returns. Use no ASSERT up to that point, since its early return would skip the
    // uninstall.
    Platform::Install(&services);
    in().TouchDown(7, W(c.x, c.y));
    Frame();
    // Slides are counted after the press, after the move and after the release, so a record that
    // shows up at only one of these moments is still noticed.
    int records = int(Slides().size());
    std::vector<Flick> flicks;
    // Ends in the middle of the screen: a rejected touch must stay rejected wherever it goes,
    // because only its starting point decides.
    MoveTo(7, {c.x, c.y}, {500, 300}, 4, &flicks);
    records += int(Slides().size() + flicks.size());
    in().TouchUp(7, W(500, 300));
    Frame();
    records += int(Slides().size() + Flicks().size() + Taps().size());
    Platform::Install(nullptr);
    if (c.rejected)
        EXPECT_EQ(records, 0);
    else
        EXPECT_GT(records, 0);
}

// Distances are from the nearest side, so x 990 is 10 px and y 585 is 15 px. At 96 dpi 15 px is
// 0.156 in and rejected; at 200 dpi 45 px is 0.225 in and accepted. The margin is thus a physical
// length between those two, which is why 25 px changes sides with the density.
INSTANTIATE_TEST_SUITE_P(Margins, KaInputEdgeTest,
                         ::testing::Values(EdgeCase{0, 10, 300, true}, EdgeCase{0, 990, 300, true},
                                           EdgeCase{0, 500, 15, true}, EdgeCase{0, 500, 585, true},
                                           EdgeCase{0, 25, 300, false},   // 0.26 in at 96 dpi
                                           EdgeCase{200, 25, 300, true},  // 0.125 in at 200 dpi
                                           EdgeCase{200, 45, 555, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             // The density has to be part of the name: 25x300 occurs at both
                             // densities, and GoogleTest does not accept two cases with the same
                             // name.
                             const EdgeCase& c = info.param;
                             return CaseName(
                                 "At " + std::to_string(int(c.x)) + "x" + std::to_string(int(c.y)) +
                                 (c.dpi > 0 ? " " + std::to_string(int(c.dpi)) + "dpi" : " 96dpi") +
                                 (c.rejected ? " Rejected" : " Accepted"));
                         });

TEST_F(KaInputTest, RestingFingerHoldsEveryFrameAndOnlyTheFirstRestIsFirst) {
    in().TouchDown(1, W(500, 300));
    Frame();
    int firstFrameWithHold = -1;
    for (int f = 1; f <= 30; ++f) {
        Frame();
        const auto h = Holds();
        if (!h.empty() && firstFrameWithHold < 0) firstFrameWithHold = f;
        // Once the first hold has appeared, every later frame must bring exactly one, so a gap
        // fails the test as surely as a late start.
        if (firstFrameWithHold >= 0) {
            ASSERT_EQ(h.size(), 1u) << "frame " << f;
            EXPECT_TRUE(h[0].firstHold);
            EXPECT_FALSE(h[0].hasMoved);
            EXPECT_GT(h[0].lifetime, KaInput::HOLD_TIME);
        }
    }
    // More than 0.2 s in place: the 13th tick at 1/64 s (0.203 s).
    EXPECT_EQ(firstFrameWithHold, 12);

    // A move of 100 px ends the rest at once. The 20 frames that follow, 0.31 s, are enough for a
    // new hold, which now has firstHold false and hasMoved true.
    in().TouchMove(1, W(600, 300));
    Frame();
    EXPECT_TRUE(Holds().empty());
    Frame(20);
    const auto h = Holds();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_FALSE(h[0].firstHold);
    EXPECT_TRUE(h[0].hasMoved);
}

struct StrokeCase {
    float distance;  // pixels to the right, L = 1000
    int frames;      // frames the move takes before the release
    bool flicks;
};

class KaInputReleaseFlickTest : public KaInputTest,
                                public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(KaInputReleaseFlickTest, ReleaseFlickFollowsTheSpeedThreshold) {
    const StrokeCase c = GetParam();
    in().TouchDown(3, W(400, 300));
    Frame();
    // None of these strokes may flick before the finger lifts; a flick here would mean that the
    // release is not what the case measures.
    const int during = MoveTo(3, {400, 300}, {400 + c.distance, 300}, c.frames);
    // The release takes a frame of its own, so a stroke lasts frames + 1 steps. For 19 that is 20
    // / 64 = 0.3125 s, or 0.32 L/s, just above the needed 0.304. For 22 it is 23 / 64 = 0.359 s,
    // or 0.278 L/s, and no flick.
    in().TouchUp(3, W(400 + c.distance, 300));
    Frame();
    const auto f = Flicks();
    EXPECT_EQ(during, 0);
    // Checks the exact size first, because f[0] below must not be read from an empty vector.
    ASSERT_EQ(f.size(), c.flicks ? 1u : 0u);
    if (c.flicks) {
        EXPECT_TRUE(f[0].onRelease);
        EXPECT_NEAR(f[0].dir.x, 1, 1e-5);
        EXPECT_EQ(f[0].touchID, 3);
        EXPECT_FLOAT_EQ(f[0].startPos.x, 400);
        EXPECT_GT(f[0].vector.x, 0);
    }
}

// 0.1 L needs at least 1.739 * 0.1 + 0.13 = 0.304 L/s, so at most 0.329 s of stroke.
INSTANTIATE_TEST_SUITE_P(Speeds, KaInputReleaseFlickTest,
                         ::testing::Values(StrokeCase{100, 3, true},    // 0.0625 s
                                           StrokeCase{100, 19, true},   // 0.3125 s
                                           StrokeCase{100, 22, false},  // 0.36 s: too slow
                                           StrokeCase{15, 1, false}),   // below 0.02 L
                         [](const ::testing::TestParamInfo<StrokeCase>& info) {
                             const StrokeCase& c = info.param;
                             return CaseName(std::to_string(int(c.distance)) + "px in " +
                                             std::to_string(c.frames) + " frames " +
                                             (c.flicks ? "Flicks" : "NoFlick"));
                         });

TEST_F(KaInputTest, FarStrokeFlicksDuringTheStrokeAndNotAgainWhenItStops) {
    in().TouchDown(1, W(300, 300));
    Frame();
    std::vector<Flick> flicks;
    MoveTo(1, {300, 300}, {550, 300}, 5, &flicks);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_FALSE(flicks[0].onRelease);
    EXPECT_NEAR(flicks[0].dir.x, 1, 1e-5);

    // By the rule given for release flicks, 0.25 L needs 1.739 * 0.25 + 0.13 = 0.565 L/s. After 5
    // moving and 30 resting frames the average is 0.25 L in 0.547 s, or 0.457 L/s, so lifting the
    // finger adds no second flick.
    Frame(30);  // rests; the speed over the whole stroke drops below the threshold
    EXPECT_TRUE(Flicks().empty());
    in().TouchUp(1, W(550, 300));
    Frame();
    EXPECT_TRUE(Flicks().empty());
    EXPECT_TRUE(Taps().empty());
}

TEST_F(KaInputTest, ReversalStartsANewStrokeThatKeepsTheAnchorAndFlicksBack) {
    in().TouchDown(1, W(500, 300));
    Frame();
    MoveTo(1, {500, 300}, {600, 300}, 5);
    in().TouchMove(1, W(570, 300));  // turns back: a new stroke starts here
    Frame();
    EXPECT_TRUE(Flicks().empty());
    // Another 30 px to the left, measured from the turn at 570, is enough to flick without a
    // release.
    in().TouchMove(1, W(540, 300));
    Frame();
    const auto s = Slides();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FLOAT_EQ(s[0].rootPos.x, 500);   // the old anchor, not the turning point
    EXPECT_FLOAT_EQ(s[0].startPos.x, 500);  // where the finger went down
    EXPECT_TRUE(s[0].moved);
    const auto f = Flicks();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_FALSE(f[0].onRelease);
    EXPECT_NEAR(f[0].dir.x, -1, 1e-5);
    // The flick starts at the turning point, while the slide above keeps reporting 500, where the
    // finger went down.
    EXPECT_FLOAT_EQ(f[0].startPos.x, 570);
}

TEST_F(KaInputTest, SlideStatesRunNewHeldReleased) {
    std::vector<SlideState> states;
    in().TouchDown(9, W(500, 300));
    Frame();
    for (const Slide& s : Slides()) states.push_back(s.state);
    // Two frames but one reading, so HELD enters the list once.
    Frame(2);
    for (const Slide& s : Slides()) states.push_back(s.state);
    in().TouchUp(9, W(500, 300));
    Frame();
    for (const Slide& s : Slides()) {
        states.push_back(s.state);
        // The released flag stays false even in the frame whose state is RELEASED, so the two must
        // not be used for each other.
        EXPECT_FALSE(s.released);
    }
    Frame();
    EXPECT_TRUE(Slides().empty());
    EXPECT_EQ(states,
              (std::vector<SlideState>{SlideState::NEW, SlideState::HELD, SlideState::RELEASED}));
}

TEST_F(KaInputTest, ConsumedFingerYieldsNothingMoreAndTheNextTouchIsTracked) {
    in().TouchDown(1, W(500, 300));
    Frame();
    auto& slides = KaInput::GetSlides();
    ASSERT_EQ(slides.Count(), 1);
    KaInput::Consume(slides.Get(0));
    // The slide leaves the view at once, within the same frame, so code that reads the slides
    // later in that frame no longer sees it.
    EXPECT_EQ(KaInput::GetSlides().Count(), 0);
    in().TouchMove(1, W(600, 300));
    Frame();
    EXPECT_TRUE(Slides().empty());
    // The release of a consumed finger is swallowed too: 100 px of quick movement would otherwise
    // count as a flick.
    in().TouchUp(1, W(600, 300));
    Frame();
    EXPECT_TRUE(Flicks().empty());
    EXPECT_TRUE(Taps().empty());

    EXPECT_EQ(TapAt(400, 300, 2).size(), 1u);
}

TEST_F(KaInputTest, ConsumingTheReleasingSlideAlsoSilencesItsTap) {
    in().TouchDown(1, W(500, 300));
    Frame();
    in().TouchUp(1, W(500, 300));
    Frame();
    // Makes sure the tap exists before the slide is consumed; otherwise the zero at the end would
    // prove nothing.
    ASSERT_EQ(KaInput::GetTaps().Count(), 1);
    auto& slides = KaInput::GetSlides();
    ASSERT_EQ(slides.Count(), 1);
    EXPECT_EQ(slides.Get(0)->state, SlideState::RELEASED);
    KaInput::Consume(slides.Get(0));
    EXPECT_EQ(KaInput::GetTaps().Count(), 0);
}

TEST_F(KaInputTest, ConsumeAllSilencesEveryFingerDown) {
    in().TouchDown(1, W(300, 300));
    in().TouchDown(2, W(700, 300));
    Frame();
    EXPECT_EQ(KaInput::GetSlides().Count(), 2);
    KaInput::ConsumeAll();
    EXPECT_EQ(KaInput::GetSlides().Count(), 0);
    // Both fingers are still down, and the next step must not pick them up again as new ones.
    Frame();
    EXPECT_TRUE(Slides().empty());
}

// Zero is a valid finger id, so a free slot must not pass for finger 0. The start of 300 and the
// state HELD show that the move to 310 reached the slot taken at the press and did not begin a new
// slide.
TEST_F(KaInputTest, FingerZeroKeepsItsOwnSlotBesideAFreedOne) {
    in().TouchDown(7, W(700, 300));  // takes the first slot
    Frame();
    in().TouchDown(0, W(300, 300));  // the second
    Frame();
    in().TouchUp(7, W(700, 300));  // the first slot is free again
    Frame();
    in().TouchMove(0, W(310, 300));
    Frame();
    auto s = Slides();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].touchID, 0);
    EXPECT_FLOAT_EQ(s[0].startPos.x, 300);
    EXPECT_EQ(s[0].state, SlideState::HELD);
    in().TouchUp(0, W(310, 300));
    Frame();
    auto t = Taps();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].touchID, 0);
}

TEST_F(KaInputTest, SeventeenthFingerIsReportedAndIgnored) {
    // The points run from x 100 in steps of 40, clear of the edge margins, so that no finger is
    // missing for any reason but the limit.
    for (int i = 0; i < KaInput::MAX_TOUCHES + 1; ++i)
        in().TouchDown(100 + i, W(100 + 40 * i, 300));
    Frame();
    EXPECT_EQ(int(Slides().size()), KaInput::MAX_TOUCHES);
    EXPECT_GE(Log::Count(LogLevel::Error, "Ran out of touches!"), 1);
}

TEST_F(KaInputTest, MouseDragsAndClicksAreFingers) {
    in().MouseButton(0, true, W(500, 300));
    Frame();
    auto s = Slides();
    ASSERT_EQ(s.size(), 1u);
    // Fingers driven by the mouse carry negative ids, which keeps them apart from the touch ids
    // used in these tests.
    EXPECT_LT(s[0].touchID, 0);
    EXPECT_EQ(s[0].state, SlideState::NEW);
    in().MouseButton(0, false, W(500, 300));
    Frame();
    auto t = Taps();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_LT(t[0].touchID, 0);
    EXPECT_EQ(ka().numFakeTouches, 0);

    // The same button is pressed again, so this also shows that the click before left nothing
    // behind. The drag covers 120 px in three moves and flicks only on release.
    in().MouseButton(0, true, W(300, 300));
    Frame();
    for (int i = 1; i <= 3; ++i) {
        in().MouseMove(W(300 + 40 * i, 300));
        Frame();
    }
    in().MouseButton(0, false, W(420, 300));
    Frame();
    auto f = Flicks();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].onRelease);
    EXPECT_NEAR(f[0].dir.x, 1, 1e-5);
    Frame();
    EXPECT_TRUE(Slides().empty());
}

TEST_F(KaInputTest, DownArrowParksTheMouseFingerAndUpArrowLiftsIt) {
    in().MouseButton(0, true, W(300, 300));
    Frame();
    in().KeyDown(Key::Down);
    Frame();
    // With Down held, letting go of the button leaves the finger where it is instead of lifting
    // it.
    in().MouseButton(0, false, W(300, 300));
    Frame();
    Frame(3);
    auto s = Slides();
    ASSERT_EQ(s.size(), 1u);  // still down where the button was let go
    EXPECT_EQ(s[0].state, SlideState::HELD);

    in().MouseButton(0, true, W(700, 300));  // a second finger beside it
    Frame();
    EXPECT_EQ(Slides().size(), 2u);
    // Down is still held at this release too, so the Up key that follows has to clear both
    // fingers.
    in().MouseButton(0, false, W(700, 300));
    Frame();
    in().KeyUp(Key::Down);
    in().KeyDown(Key::Up);
    Frame();
    // A slide still shows in the frame of its release, so the list is empty only after one more
    // frame.
    Frame();
    EXPECT_TRUE(Slides().empty());
    EXPECT_EQ(ka().numFakeTouches, 0);
}

TEST_F(KaInputTest, DisabledStepMakesNoRecords) {
    // A static flag, which outlives the test; SetUp puts it back to false for the next one.
    KaInput::disabled = true;
    in().TouchDown(1, W(500, 300));
    Frame();
    EXPECT_TRUE(Slides().empty());
    EXPECT_FALSE(KaInput::hasTouch);
    KaInput::disabled = false;
    // The finger went down while steps were disabled and is still down, so the first enabled step
    // tracks it without a new press.
    Frame();
    EXPECT_EQ(Slides().size(), 1u);
    EXPECT_TRUE(KaInput::hasTouch);
}

TEST_F(KaInputTest, BadLookupsAreLoggedAndAnswerNothing) {
    // A bad index is logged and answered with null rather than ending the program, so callers have
    // to check the pointer.
    EXPECT_EQ(KaInput::GetTaps().Get(0), nullptr);
    EXPECT_GE(Log::Count(LogLevel::Error, "Get input failed."), 1);
    // An unknown finger is answered with a TouchPoint whose id is 0, and the log is where the
    // failure shows.
    const TouchPoint t = KaInput::GetTouch(42);
    EXPECT_EQ(t.id, 0);
    EXPECT_GE(Log::Count(LogLevel::Error, "Touch doesn't exist!"), 1);
}

TEST_F(KaInputTest, WorldPosGoesThroughTheMainCamera) {
    GameObject* o = GameObject::Create("Camera");
    // An orthographic size of 5 is half the visible height. Half the width is then 5 * 1000 / 600
    // = 8.33, which puts the top right corner at (10.33, 6) for a camera at (2, 1).
    o->AddComponent<Camera>()->orthographicSize = 5;
    o->transform.localPosition = {2, 1, -10};
    const Vec3 centre = KaInput::WorldPos({500, 300});
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 1, 1e-4);
    // The point lies one unit in front of the camera, -10 + 1, and not on the camera's own plane.
    EXPECT_NEAR(centre.z, -9, 1e-4);
    const Vec3 corner = KaInput::WorldPos({1000, 600});  // top right
    EXPECT_NEAR(corner.x, 2 + 5.0f * 1000 / 600, 1e-3);
    EXPECT_NEAR(corner.y, 6, 1e-4);
    // The borders do not count as inside: x 0 and y 600 are both refused, while a point one pixel
    // in is valid.
    EXPECT_TRUE(KaInput::ValidPos({1, 1}));
    EXPECT_FALSE(KaInput::ValidPos({0, 300}));
    EXPECT_FALSE(KaInput::ValidPos({500, 600}));
}

}  // namespace
}  // namespace pellix::test
