// The camera: view size for any screen shape, resize notices, the start-up glide and travels
// between screens.
#include <gtest/gtest.h>

#include "content/PaletteTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "input/KaInput.h"
#include "presentation/GameCamera.h"
#include "presentation/MenuScreen.h"
#include "presentation/SpriteFixture.h"
#include "presentation/TallScreenOffset.h"

namespace pellix {
namespace {

// Counts resize notices and remembers the frame in which the screen was switched off. Deactivate
// still calls the base class, so the object really goes inactive.
struct CountingScreen : MenuScreen {
    int resized = 0;
    int deactivatedAtFrame = -1;
    void Resize() override { ++resized; }
    void Deactivate() override {
        deactivatedAtFrame = Time::frameCount;
        MenuScreen::Deactivate();
    }
};

class GameCameraTest : public SpriteTest {
protected:
    // The camera singleton is static and is cleared both before and after each test, so that no
    // test meets the camera of another.
    void SetUp() override {
        SpriteTest::SetUp();
        GameCamera::ResetSingleton();
        AddPaletteColors(GameObject::Create("Palette"));
    }
    void TearDown() override {
        SpriteTest::TearDown();
        GameCamera::ResetSingleton();
    }
    // The screen size is set before the camera exists. The object stays inactive while the
    // component is added, so firstScene already has its value when the camera is activated.
    GameCamera* MakeCamera(int w, int h, bool firstScene = false) {
        device.width = w;
        device.height = h;
        GameObject* go = GameObject::Create("GameCamera");
        go->SetActive(false);
        go->transform.localPosition = {0, 0, GameCamera::kDepth};
        auto* c = go->AddComponent<GameCamera>();
        c->firstScene = firstScene;
        go->SetActive(true);
        return c;
    }
    // The direction is in whole screens: {1, 0, 0} is one view to the right, and zero marks the
    // home screen.
    CountingScreen* MakeScreen(const char* name, Vec3 moveDir) {
        auto* s = GameObject::Create(name)->AddComponent<CountingScreen>();
        s->moveDir = moveDir;
        return s;
    }
};

TEST_F(GameCameraTest, ViewSizeForEveryScreenShape) {
    struct Case {
        int w, h;
        float halfHeight, width;
    } cases[] = {
        {1080, 1920, 568.889f, 640},   // a 16:9 phone keeps the width
        {640, 960, 480, 640},          // 3:2
        {1536, 2048, 480, 720},        // a 4:3 tablet keeps the height
        {1920, 1080, 480, 1706.667f},  // landscape
    };
    // The view is at least 640 wide and 960 high, and one of the two grows with the screen's
    // shape. At 1080x1920 the height is 640 * 1920 / 1080 = 1137.78, half of which is 568.889. At
    // 1920x1080 the width is 960 * 1920 / 1080 = 1706.667.
    for (const Case& c : cases) {
        // Each shape needs a fresh engine and singleton, as the camera of the previous case would
        // otherwise still be there.
        test::ResetEngine();
        GameCamera::ResetSingleton();
        MakeCamera(c.w, c.h);
        EXPECT_NEAR(Camera::main()->orthographicSize, c.halfHeight, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(GameCamera::GetWidth(), c.width, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(GameCamera::GetHeight(), 2 * c.halfHeight, 0.02f);
    }
}

TEST_F(GameCameraTest, Tallness) {
    struct Case {
        int w, h;
        float clamped, unclamped;
    } cases[] = {{640, 960, 0, 0},
                 {1080, 1920, 0.9988f, 0.9988f},
                 {1080, 2520, 1, 2.996f},
                 {1536, 2048, 0, 0}};
    // The expected values fit the view height beyond 960 divided by about 178. At 1080x1920 that
    // is 177.78 / 178 = 0.9988, and at 1080x2520 it is 533.33 / 178 = 2.996, which the clamped
    // form holds at 1.
    for (const Case& c : cases) {
        test::ResetEngine();
        GameCamera::ResetSingleton();
        MakeCamera(c.w, c.h);
        EXPECT_NEAR(TallScreenOffset::GetTallness(true), c.clamped, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(TallScreenOffset::GetTallness(false), c.unclamped, 0.01f) << c.w << "x" << c.h;
    }
    // Squarer than 3:2 the camera keeps its height, so unclamped tallness goes no lower than 0
    // there; the menu spacing follows it from 1150 at 3:2 to about 1350 at 16:9.
    EXPECT_NEAR(GameCamera::GetMenuHeight(), 1150, 0.01f);
    test::ResetEngine();
    GameCamera::ResetSingleton();
    MakeCamera(1080, 1920);
    EXPECT_NEAR(GameCamera::GetMenuHeight(), 1350, 1);
}

TEST_F(GameCameraTest, AResizeBlanksOneFrameAndTellsTheScreens) {
    GameCamera* cam = MakeCamera(720, 1280);
    CountingScreen* screen = MakeScreen("Screen", {1, 0, 0});
    GameCamera::AddResizer(screen);
    test::RunFrames(3);
    // Taken after the first frames, so that notices from the start-up do not count towards the
    // resize below.
    const int before = screen->resized;
    EXPECT_EQ(cam->camera->cullingMask, 1u);
    GameObject* tall = GameObject::Create("Tall");
    tall->transform.localPosition = {0, 10, 0};
    auto* offset = tall->AddComponent<TallScreenOffset>();
    offset->originalY = 10;
    test::RunFrames(1);
    // At 720x1280 the tallness is 0.9988, which lifts the object by almost the full 50 units, from
    // 10 to about 59.9.
    EXPECT_NEAR(tall->transform.localPosition.y, 10 + 50 * TallScreenOffset::GetTallness(true),
                1e-3f);

    device.width = 1280;  // the window is made wide
    device.height = 720;
    test::RunFrames(1);
    // An empty culling mask draws no layer, so the frame in which the layout changes stays blank.
    // The mask is back one frame later, and the screen has been told exactly once.
    EXPECT_EQ(cam->camera->cullingMask, 0u);
    EXPECT_EQ(screen->resized, before + 1);
    EXPECT_NEAR(Camera::main()->orthographicSize, 480, 1e-3f);
    EXPECT_NEAR(tall->transform.localPosition.y, 10, 1e-3f);  // not tall any more
    test::RunFrames(1);
    EXPECT_EQ(cam->camera->cullingMask, 1u);
    EXPECT_EQ(screen->resized, before + 1);
}

// A screen of no size has no usable aspect ratio, so half the least height of 960 is expected.
TEST_F(GameCameraTest, AZeroWidthScreenIsLoggedAndKeepsTheLeastSize) {
    MakeCamera(0, 0);
    EXPECT_TRUE(Log::Contains("Returned screen width is 0!"));
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 480);
}

TEST_F(GameCameraTest, StartUpGlideFromBelow) {
    GameCamera* cam = MakeCamera(720, 1280, true);
    EXPECT_NEAR(cam->transform().position().y, -cam->GetHeight(), 1e-3f);
    // Black differs from the day background, so the check after the glide proves that the glide
    // set the colour.
    cam->camera->backgroundColor = Color::Black();
    KaInput::disabled = true;
    cam->StartGame(1.0f);
    // Thirty frames of 1/60 s are half of the one-second glide, so the camera is between its two
    // ends and input is still off. The 32 further frames carry it past the end.
    test::RunFrames(30);
    const float y = cam->transform().position().y;
    EXPECT_GT(y, -cam->GetHeight());
    EXPECT_LT(y, 0);
    EXPECT_TRUE(KaInput::disabled);
    test::RunFrames(32);
    EXPECT_EQ(cam->transform().position(), cam->GetStartPosition());
    EXPECT_EQ(cam->camera->backgroundColor, PaletteTables::kDayBackground);
    EXPECT_FALSE(KaInput::disabled);
}

TEST_F(GameCameraTest, TravelTiming) {
    GameCamera* cam = MakeCamera(720, 1280);
    CountingScreen* home = MakeScreen("Home", {0, 0, 0});
    CountingScreen* right = MakeScreen("Right", {1, 0, 0});
    test::RunFrames(1);  // a frame has passed, as in play
    const int start = Time::frameCount;
    cam->Move(right, right->moveDir, home);
    const float width = GameCamera::GetWidth();
    // The arriving screen is put in its place within the Move call, before the camera gets there.
    EXPECT_EQ(right->transform().position(), Vec3(width, 0, 0));
    EXPECT_TRUE(GameCamera::moving);
    const Vec3 goal(width, 0, GameCamera::kDepth);
    int pressesFrame = -1;
    float xAtQuarter = 0;
    for (int f = 1; f <= 70; ++f) {
        test::RunFrames(1);
        // Keeps the first frame in which the moving flag is down. It stays -1 if that never
        // happens, which fails the timing check below.
        if (pressesFrame < 0 && !GameCamera::moving) pressesFrame = Time::frameCount - start;
        if (f == 15) xAtQuarter = cam->transform().position().x;
        if (f == 52) {
            EXPECT_EQ(cam->transform().position(), goal);  // 0.85 s after the start
        }
    }
    EXPECT_GT(xAtQuarter, 0);
    EXPECT_LT(xAtQuarter, width * 0.9f);
    const float dt = 1.0f / 60;
    // The Move call itself is the first step (elapsed dt), then one step per frame.
    const float deactivatedAt = (home->deactivatedAtFrame - start + 1) * dt;
    // The leaving screen goes at half of the 0.85 s travel. 0.425 s is 25.5 steps, so step 26 at
    // 0.433 s is the first past it. The 1.5-step allowance takes in that rounding up to a whole
    // frame.
    EXPECT_GT(deactivatedAt, 0.425f);
    EXPECT_LT(deactivatedAt, 0.425f + 1.5f * dt);
    EXPECT_FALSE(home->gameObject()->activeSelf());
    // Presses are let through at 70 % of the travel, before the camera arrives: 0.595 s is 35.7
    // steps, so step 36 at 0.6 s.
    EXPECT_GT((pressesFrame + 1) * dt, 0.595f);
    EXPECT_LT((pressesFrame + 1) * dt, 0.595f + 1.5f * dt);
}

TEST_F(GameCameraTest, ANewTravelStopsTheFirst) {
    GameCamera* cam = MakeCamera(720, 1280);
    CountingScreen* right = MakeScreen("Right", {1, 0, 0});
    CountingScreen* up = MakeScreen("Up", {0, 1, 0});
    cam->Move(right, right->moveDir, nullptr);
    // Ten frames leave the first travel well short of its goal, so x is a point on the way. Had
    // the first travel kept running, x would go on changing during the second.
    test::RunFrames(10);
    const float x = cam->transform().position().x;
    cam->Move(up, up->moveDir, nullptr);
    test::RunFrames(60);
    // The second travel started where the first was and went up only.
    EXPECT_NEAR(cam->transform().position().x, x, 1e-3f);
    EXPECT_NEAR(cam->transform().position().y, GameCamera::GetMenuHeight(), 1e-3f);
    EXPECT_FALSE(GameCamera::moving);

    cam->Move(right, right->moveDir, nullptr);
    test::RunFrames(5);
    cam->StopAnimating();
    test::RunFrames(1);
    EXPECT_FALSE(GameCamera::moving);  // a stopped travel never leaves screens locked
}

TEST_F(GameCameraTest, ReturningHomeAfterTwoTravelsRight) {
    GameCamera* cam = MakeCamera(720, 1280);
    CountingScreen* a = MakeScreen("A", {1, 0, 0});
    CountingScreen* b = MakeScreen("B", {1, 0, 0});
    CountingScreen* home = MakeScreen("Home", {0, 0, 0});
    cam->Move(a, a->moveDir, nullptr);
    test::RunFrames(60);
    cam->Move(b, b->moveDir, a);
    test::RunFrames(60);
    // totalMove adds up the directions of the travels so far, in screens rather than units.
    EXPECT_EQ(cam->totalMove, Vec3(2, 0, 0));
    const float w = GameCamera::GetWidth();
    const Vec3 bOffset = b->transform().position() - cam->transform().position();
    // The camera stands two widths from home, but the way back is shortened to a single width.
    // Home's own direction is zero, so the route comes from the travels made so far.
    cam->Move(home, home->moveDir, b);
    // It jumps one width right of home and the leaving screen jumps with it.
    EXPECT_NEAR(cam->transform().position().x, w, 20);
    EXPECT_EQ(cam->totalMove, Vec3(0, 0, 0));
    // Measured from the point the camera jumped to, the leaving screen keeps its old offset, so
    // the jump cannot be seen.
    EXPECT_NEAR((b->transform().position() - Vec3(w, 0, GameCamera::kDepth)).x, bOffset.x, 1e-3f);
    test::RunFrames(60);
    EXPECT_EQ(cam->transform().position(), cam->GetStartPosition());

    // Going backward travels opposite to the leaving screen's direction.
    cam->Move(a, a->moveDir, nullptr);
    test::RunFrames(60);
    // The flag serves a single travel: Move reads and clears it, so it has to be set again before
    // each backward move.
    GameCamera::goBackward = true;
    cam->Move(home, home->moveDir, a);
    EXPECT_FALSE(GameCamera::goBackward);
    test::RunFrames(60);
    EXPECT_NEAR(cam->transform().position().x, 0, 1e-3f);
}

}  // namespace
}  // namespace pellix
