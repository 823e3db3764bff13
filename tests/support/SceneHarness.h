#pragma once
// The real game scene built headless for tests of the menus, start-up and the tutorial: built on
// a store of the test's own, stepped frame by frame, pressed by key and by finger.
#include <string>
#include <utility>

#include "content/GameScene.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/InputReport.h"
#include "input/InputSetup.h"
#include "input/InputWatcher.h"
#include "input/KaInput.h"
#include "menus/Menu.h"
#include "menus/SimpleButton.h"
#include "persistence/KaRemember.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeManager.h"
#include "startup/Initialize.h"
#include "support/TestSupport.h"

namespace pellix::test {

// A screen of a given shape whose player data lives in the test's own folder, so no cloud copy
// another test left beside its store is read. It opens no addresses.
class FolderScreen : public PlatformServices {
public:
    FolderScreen(std::string folder, std::string deviceId, int width = 720, int height = 1280)
        : folder_(std::move(folder)), deviceId_(std::move(deviceId)), width_(width),
          height_(height) {}
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    float Dpi() const override { return 0; }
    std::string Locale() const override { return "en-US"; }
    std::string DeviceId() const override { return deviceId_; }
    std::string StorageFolder() const override { return folder_; }
    bool OpenUrl(const std::string&) override { return false; }

private:
    std::string folder_, deviceId_;
    int width_, height_;
};

// Mixed into a test fixture beside its gtest base. The scene's statics are reset on every build
// and on every close, so one test's menus never reach the next.
class SceneHarness {
protected:
    // Builds the main scene on the store in `prefsFile` in a window of `width` x `height`.
    // `pastTutorial` makes it a player's who has done the tutorial; otherwise a fresh device
    // starts it. Nothing is stepped yet.
    void BuildScene(const std::string& prefsFile, bool pastTutorial, int width = 720,
                    int height = 1280) {
        width_ = width;
        height_ = height;
        ResetEngine(5);
        Resources::SetAssetRoot(AssetDir());
        TwoDeeManager::Reset();
        PaletteSwapper::Reset();
        GameSeams::Reset();
        Pellix::ResetStatics();
        InputWatcher::Reset();
        InputReport::Reset();
        Preferences::Open(prefsFile);
        KaRemember::Reset();
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(width, height);
        KaInput::disabled = false;
        CreateInputObject();
        Initialize::markTutorialDone = pastTutorial;
        BuildGameScene("");
    }
    void CloseScene() {
        Initialize::markTutorialDone = false;
        Engine::Quit();
        Engine::Reset();
        Preferences::Close();
        RawInput::Get().Reset();
        GameSeams::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RawInput::Get().BeginFrame();
            Engine::RunFrame(1.0 / 60.0);
        }
    }
    // A key pressed and let go, with `settle` plain frames after each of the two.
    static void Press(Key k, int settle = 0) {
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyDown(k);
        Engine::RunFrame(1.0 / 60.0);
        Frames(settle);
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyUp(k);
        Engine::RunFrame(1.0 / 60.0);
        Frames(settle);
    }
    // A tap at the centre of a button through the touch layer: down on one frame, up the next.
    void Tap(const SimpleButton* b, int finger = 3) const {
        const SimpleButton::Area a = b->WorldArea();
        const Vec2 px = Camera::main()->WorldToScreen(
            {(a.left + a.right) / 2, (a.bottom + a.top) / 2, 0}, width_, height_);
        RawInput::Get().BeginFrame();
        RawInput::Get().TouchDown(finger, px);
        Engine::RunFrame(1.0 / 60.0);
        RawInput::Get().BeginFrame();
        RawInput::Get().TouchUp(finger, px);
        Engine::RunFrame(1.0 / 60.0);
    }
    static SimpleButton* ButtonNamed(const Menu* m, const std::string& name) {
        for (SimpleButton* b : m->buttons)
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }

private:
    int width_ = 720, height_ = 1280;
};

}  // namespace pellix::test
