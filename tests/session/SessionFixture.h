#pragma once
// The session controller in a scene with the real input layer and store, and card views that
// only record what they are told; every test starts from the controller's default statics and
// empty seams.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "content/GameModes.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "game/CardView.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "persistence/KaRemember.h"
#include "support/TestSupport.h"

namespace pellix {

class QuietView : public CardView {
public:
    void Reuse() override {}
    void SetSlot(Slot*, int, SlotType) override {}
    void GotoCoords(Vec3) override {}
    void Spawn(Vec2) override {}
    void MakeGold(bool, bool) override {}
    void Hide() override { inUse = false; }
};

// 720 x 1280 pixels showing 360 x 640 world units: two pixels per unit, so a cell of the board
// (84 units) is 168 pixels wide, about as on a phone.
constexpr int kWidth = 720, kHeight = 1280;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine(99);
        Pellix::ResetStatics();
        GameSeams::Reset();
        Preferences::Open(dir.File("prefs.db"));
        KaRemember::Reset();
        KaRemember::Load();
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(kWidth, kHeight);
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->orthographicSize = kHeight / 4.0f;
        CreateInputObject();
        MakeController();
    }
    void TearDown() override {
        test::ResetEngine();
        GameSeams::Reset();
        RawInput::Get().Reset();
        Preferences::Close();
    }
    void MakeController() {
        GameObject* o = GameObject::Create("Pellix");
        o->SetActive(false);
        p = o->AddComponent<Pellix>();
        p->modes = content::BuildGameModes();
        o->SetActive(true);
        for (auto& v : views) v = QuietView();
        for (int i = 0; i < Pellix::kMaxTiles; ++i) p->tiles[i] = &views[i];
        Pellix::InitLeaderboard();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RawInput::Get().BeginFrame();
            Engine::RunFrame(1.0 / 60.0);
        }
    }
    void Press(Key k) {
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyDown(k);
        Engine::RunFrame(1.0 / 60.0);
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyUp(k);
        Engine::RunFrame(1.0 / 60.0);
    }
    // A click of the left mouse button (a tap, to the gesture layer), down and up a frame apart.
    void Tap() {
        RawInput::Get().BeginFrame();
        RawInput::Get().MouseButton(0, true, {100, 100});
        Engine::RunFrame(1.0 / 60.0);
        RawInput::Get().BeginFrame();
        RawInput::Get().MouseButton(0, false, {100, 100});
        Engine::RunFrame(1.0 / 60.0);
    }
    void Board(const std::vector<int>& values) {
        for (int i = 0; i < Pellix::kMaxGridLength; ++i) {
            p->grid[i].Clear(true);
            if (values[i] > 0) {
                p->grid[i].type = SlotType::NUMBER;
                p->grid[i].value = values[i];
                p->grid[i].tile = p->TakeTile();
            }
        }
        p->RecountScore();
    }
    std::vector<int> Cells() const {
        std::vector<int> c;
        for (const auto& s : p->grid) c.push_back(s.IsEmpty() ? 0 : s.value);
        return c;
    }
    int Total() const {
        const auto c = Cells();
        return std::accumulate(c.begin(), c.end(), 0);
    }
    // A stroke from (x, y) moved by (dx, dy) pixels over a few frames, then released.
    void Drag(float x, float y, float dx, float dy, bool release = true) {
        RawInput& in = RawInput::Get();
        in.BeginFrame();
        in.TouchDown(1, {x, y});
        Engine::RunFrame(1.0 / 60.0);
        for (int s = 1; s <= 6; ++s) {
            in.BeginFrame();
            in.TouchMove(1, {x + dx * s / 6, y + dy * s / 6});
            Engine::RunFrame(1.0 / 60.0);
        }
        // Hold still long enough that the release is not a flick.
        Frames(20);
        if (!release) return;
        in.BeginFrame();
        in.TouchUp(1, {x + dx, y + dy});
        Engine::RunFrame(1.0 / 60.0);
        Frames(3);
    }
    test::TempDir dir;
    Pellix* p = nullptr;
    QuietView views[Pellix::kMaxTiles];
};

}  // namespace pellix
