// The real board left alone, paced as an idle window paces it: every change of its picture (the
// faces' blinks, the hint sliding in) must come when the window looks, not while it sleeps.
#include <gtest/gtest.h>

#include <memory>

#include "app/IdlePacer.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "platform/SdlDrawDevice.h"
#include "support/SceneHarness.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
using test::FolderScreen;
using test::TempDir;

class IdleBoardTest : public ::testing::Test, protected test::SceneHarness {
protected:
    void SetUp() override {
        Platform::Install(&screen);
        BuildScene(dir.File("prefs.db"), true);
        Frames(112);
        ASSERT_TRUE(Initialize::gameReady);
        Press(Key::Return);  // the title screen: Enter plays, as a player starts
        ASSERT_FALSE(Pellix::I()->shortBoard);
    }
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
    }
    TempDir dir;
    FolderScreen screen{dir.path(), "idle-board-test"};
};

// The game runs every frame here; the pacer sees only those an idle window would run (the
// first at or after the end of each wait it chose). A picture that changed in a frame the
// window sleeps through would reach the screen late, at the end of that wait: more than a frame
// late is a change nobody announced.
TEST_F(IdleBoardTest, AnIdleWindowShowsEveryChangeOfTheBoardInTime) {
    std::unique_ptr<SdlDrawDevice> device(SdlDrawDevice::CreateOffscreen(720, 1280));
    ASSERT_NE(device, nullptr);
    Renderer renderer;
    IdlePacer pacer;
    constexpr double kStep = 1.0 / 60;
    double wake = 0;
    bool changedSinceLook = false;
    int looks = 0, idleLooks = 0, changes = 0, hintFrames = 0;
    Pellix* p = Pellix::I();
    // Forty seconds: dozens of blinks, and the hint after its half minute.
    constexpr int kFrames = 40 * 60;
    for (int i = 0; i < kFrames; ++i) {
        Frames(1);
        renderer.Render(*device);
        const double now = Time::unscaledTime;
        const bool changed = device->PictureChanged();
        changes += changed;
        if (p->ui.swipeText && p->ui.swipeText->GetAlpha() > 0) ++hintFrames;
        changedSinceLook = changedSinceLook || changed;
        if (now + 1e-9 >= wake) {
            ++looks;
            idleLooks += pacer.idle();
            pacer.FrameDone(now, changedSinceLook, false);
            wake = pacer.Next(now, kStep, Engine::nextChangeDue()).until;
            changedSinceLook = false;
        } else if (changed) {
            EXPECT_LE(wake - now, kStep + 1e-9)
                << "a change at " << now << " s the window would show at " << wake << " s";
        }
    }
    // The board did change while idle, and the window did sleep through most frames.
    EXPECT_GE(changes, 20);
    EXPECT_GT(hintFrames, 0) << "the hint came";
    EXPECT_GT(idleLooks, 20);
    EXPECT_LT(looks, kFrames / 3);
}

}  // namespace
}  // namespace pellix
