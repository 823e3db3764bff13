// The menus' frames in the real game scene: the title screen at rest with its twelve decorative
// cards and floating triangles, a frame of the camera's travel to a dialog and back, and one
// with the new-card screen up;
// update plus end of frame, drawing excluded.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
#include "content/GameScene.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "menus/ConfirmMenu.h"
#include "menus/ConfirmQuitAppMenu.h"
#include "menus/MainMenu.h"
#include "menus/NewCardMenu.h"
#include "persistence/KaRemember.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "presentation/EmotionCore.h"
#include "presentation/GameCamera.h"
#include "startup/Loader.h"

namespace pellix {
namespace {

struct TitleFixture {
    std::string folder;
    MainMenu* title = nullptr;

    TitleFixture() {
        Engine::Reset();
        Log::SetEcho(false);
        Time::fixedStep = 1.0f / 60;
        Resources::SetAssetRoot(PELLIX_BENCH_ASSET_DIR);
        folder = (std::filesystem::temp_directory_path() / "pellix-bench-menus").string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Preferences::Open(folder + "/prefs.db");
        KaRemember::Reset();
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(720, 1280);
        CreateInputObject();
        BuildGameScene();
        Frames(120);  // start-up is over and the game takes input
        // A player who reached the last card: the title lays out twelve cards.
        Score best;
        best.score = 900000;
        best.rank = 13;
        Pellix::GetLeaderboard()->AddScore(best, DateTime::Now());
        title = Pellix::I()->ui.mainMenu;
        title->Activate(nullptr);
        Frames(120);  // the board is built, the triangles float, every buffer has its size
        // The dialogs' scene, loaded once as the first press would.
        Loader::I()->StartAsyncLoad(Loader::kMenuScene);
        Frames(5);
        // The cards' voices speak now and then, and clips decode on a thread of their own whose
        // allocations the counter would see: both are measured with the sound, and these frames
        // are the menus' own.
        if (EmotionCore* voices = EmotionCore::I()) voices->SetEnabled(false);
        AudioClip::StopBackgroundDecoding();
        Frames(60);
    }
    ~TitleFixture() {
        Engine::Reset();
        Preferences::Close();
        std::filesystem::remove_all(folder);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RawInput::Get().BeginFrame();
            Engine::RunFrame(1.0 / 60);
        }
    }
};

void BM_TitleScreenFrame(benchmark::State& state) {
    TitleFixture f;
    if (Pellix::I()->CountTiles() != 12) state.SkipWithError("the title shows no twelve cards");
    bench::MeasureSteadyFrames(state, [] { TitleFixture::Frames(1); });
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMicrosecond);

// Frames while the camera travels between two dialogs, up to the second and back down. Each
// travel starts (its routine is made) outside the measured frames; every frame of the glide is
// measured, the half-way frame that switches the menu left off included.
void BM_CameraTravelFrame(benchmark::State& state) {
    TitleFixture f;
    Menu* first = ConfirmQuitAppMenu::Load();
    Menu* second = ConfirmMenu::Load();
    if (!first || !second) {
        state.SkipWithError("no dialogs");
        return;
    }
    first->Activate(f.title);
    TitleFixture::Frames(60);
    bool up = true;
    int framesLeft = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            if (up)
                second->Activate(first);
            else
                second->GoBack();
            up = !up;
            framesLeft = int(GameCamera::kMoveTime * 60) + 1;
            state.ResumeTiming();
        }
        const bench::AllocationScope scope;
        TitleFixture::Frames(1);
        allocations += scope.count();
        --framesLeft;
    }
    bench::ReportSteadyFrames(state, allocations);
}
BENCHMARK(BM_CameraTravelFrame)->Unit(benchmark::kMicrosecond);

// Frames with the new-card screen up over the title's twelve cards: the card bouncing and
// smiling, the veil, the sparkles. Measured at its second showing: the first made the card.
void BM_NewCardFrame(benchmark::State& state) {
    TitleFixture f;
    NewCardMenu* card = NewCardMenu::Load();
    if (!card) {
        state.SkipWithError("no new-card screen");
        return;
    }
    NewCardMenu::ShowNewCard(12);
    TitleFixture::Frames(90);
    RawInput::Get().BeginFrame();
    RawInput::Get().KeyDown(Key::Escape);
    Engine::RunFrame(1.0 / 60);
    RawInput::Get().BeginFrame();
    RawInput::Get().KeyUp(Key::Escape);
    TitleFixture::Frames(300);  // faded out, the sparkles died out
    NewCardMenu::ShowNewCard(11);
    TitleFixture::Frames(90);  // landed, the sparkles at their full count
    if (!card->activated || !card->ready()) state.SkipWithError("the card did not land");
    bench::MeasureSteadyFrames(state, [] { TitleFixture::Frames(1); });
}
BENCHMARK(BM_NewCardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellix
