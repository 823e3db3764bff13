// The SDL back end on SDL's dummy video driver: events become raw input and window actions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/RawInput.h"
#include "platform/SdlPlatform.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Drives SdlPlatform without a screen by pushing events into SDL's own queue and looking at what
// PumpEvents makes of them. SetUp chooses the dummy drivers before Open, because SDL reads those
// variables when it starts its subsystems, and RawInput is reset on both sides of a test because
// it is shared by the process. Keys and mouse arrive in RawInput, window events in the value
// PumpEvents returns, and redraws show in the draw device. Where input is checked per frame,
// BeginFrame comes before PumpEvents, so that presses and releases count for the frame being read.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RawInput::Get().Reset();
        SdlPlatform::Options o;
        o.width = 300;
        o.height = 500;
        o.vsync = false;
        ASSERT_TRUE(platform.Open(o)) << SDL_GetError();
    }
    void TearDown() override { RawInput::Get().Reset(); }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event into its queue, so a local one may go out of scope before the pump.
        SDL_PushEvent(&e);
    }
    void Key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.windowID = SDL_GetWindowID(platform.window());
        Push(e);
    }
    SdlPlatform platform;
};

TEST_F(SdlPlatformTest, KeysAndMouseBecomeRawInput) {
    Key(SDL_KEYDOWN, SDLK_LEFT);
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 40;
    b.button.y = 60;
    Push(b);
    RawInput::Get().BeginFrame();
    platform.PumpEvents();
    const RawInput& in = RawInput::Get();
    EXPECT_TRUE(in.GetKeyDown(Key::Left));
    EXPECT_TRUE(in.GetKey(Key::LeftShift));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 40);
    EXPECT_EQ(in.windowWidth, 300);

    // The next frame brings only the release: the key counts as going up in it and no longer as
    // held.
    Key(SDL_KEYUP, SDLK_LEFT);
    RawInput::Get().BeginFrame();
    platform.PumpEvents();
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    EXPECT_FALSE(in.GetKey(Key::Left));
}

TEST_F(SdlPlatformTest, WindowEventsBecomePauseQuitAndScreenshot) {
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(w);
    EXPECT_EQ(platform.PumpEvents().pause, 1);

    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    EXPECT_EQ(platform.PumpEvents().pause, 0) << "losing focus is not a pause";

    Key(SDL_KEYDOWN, SDLK_F12);
    auto ev = platform.PumpEvents();
    EXPECT_TRUE(ev.screenshot);
    EXPECT_FALSE(RawInput::Get().GetKey(Key::F12)) << "F12 belongs to the window, not the game";

    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    EXPECT_TRUE(platform.PumpEvents().quit);
}

TEST_F(SdlPlatformTest, DrawsAtTheDrawableSize) {
    ASSERT_NE(platform.device(), nullptr);
    EXPECT_EQ(platform.device()->OutputWidth(), 300);
    EXPECT_EQ(platform.device()->OutputHeight(), 500);
}

// What an idle window relies on: an unchanged frame changes nothing shown, and a window that
// was uncovered draws its next frame whole, although the game drew the same.
TEST_F(SdlPlatformTest, AnUncoveredWindowDrawsItsNextFrameWhole) {
    SdlDrawDevice& d = *platform.device();
    auto frame = [&] {
        d.BeginFrame();
        d.Clear(Color{0.2f, 0.4f, 0.6f, 1});
        d.EndFrame();
        d.Present();
        return d.PictureChanged();
    };
    EXPECT_TRUE(frame()) << "the first frame";
    // Sets the baseline: a repeated picture reports no change, so a true after one of the events
    // below comes from that event.
    EXPECT_FALSE(frame()) << "the same frame again";
    for (const Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN,
                              SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = event;
        Push(w);
        EXPECT_TRUE(platform.PumpEvents().any);
        EXPECT_TRUE(frame()) << int(event);
        // The whole 300 x 500 window is redrawn, although the colour is the same as before.
        EXPECT_EQ(d.lastRedrawn(), (PixelRect{0, 0, 300, 500})) << int(event);
        // The event forces one full frame only; the one after it is unchanged again.
        EXPECT_FALSE(frame()) << int(event);
    }
    EXPECT_FALSE(platform.PumpEvents().any) << "no events, none reported";
}

TEST_F(SdlPlatformTest, WaitingForAnEventEndsAsOneComesAndLeavesItForThePump) {
    using Clock = std::chrono::steady_clock;
    const double slow = test::SlowBuildFactor();
    auto waited = [&](double seconds) {
        const auto start = Clock::now();
        platform.WaitForEvent(seconds);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Without a joystick SDL waits itself; with one the platform looks once a frame.
    for (const bool joystick : {false, true}) {
        SCOPED_TRACE(joystick ? "a joystick attached" : "no joystick");
        // A virtual joystick with two axes, four buttons and no hats, so no real device is needed.
        const int pad = joystick ? SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                             2, 4, 0)
                                 : -1;
        if (joystick) {
            ASSERT_GE(pad, 0) << SDL_GetError();
        }
        // Anything left in the queue would end the next wait at once and spoil its timing.
        while (platform.PumpEvents().any) {
        }  // the window's own events from opening, the pad's arrival
        // Five milliseconds of slack allow for a timer that ends slightly early.
        EXPECT_GE(waited(0.05), 0.045) << "nothing came: the whole wait";

        std::thread presser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The key from the first pass is never released, so the second pass presses another
            // one.
            Key(SDL_KEYDOWN, joystick ? SDLK_DOWN : SDLK_UP);
        });
        // The limit of ten seconds lies far above the 0.1 s until the key comes, so a wait that
        // misses it shows clearly in the time taken.
        const double took = waited(10);
        presser.join();
        // The thread's 100 ms may begin a little before the clock does, so slightly less is
        // accepted.
        EXPECT_GE(took, 0.09);
        EXPECT_LT(took, 2.0 * slow) << "the key did not end the wait";
        RawInput::Get().BeginFrame();
        // The wait only notices the event. It must still be in the queue here, or the key press
        // would be lost to the game.
        EXPECT_TRUE(platform.PumpEvents().any);
        EXPECT_TRUE(RawInput::Get().GetKeyDown(joystick ? Key::Down : Key::Up));
        if (joystick) SDL_JoystickDetachVirtual(pad);
        // Detaching the pad raises events of its own, which are drained here.
        while (platform.PumpEvents().any) {
        }
    }
}

}  // namespace
}  // namespace pellix
