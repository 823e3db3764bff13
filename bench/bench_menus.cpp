// The menus' frames in the real game scene: the title screen at rest with its twelve decorative
// cards and floating triangles, a frame of the camera's travel to a dialog and back, one
// with the new-card screen up, and the statistics screen filling in 1000 dots and 13 bars;
// update plus end of frame, drawing excluded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "AllocationCounter.h"
#include "BenchFolder.h"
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
#include "menus/MidgameMenu.h"
#include "menus/MoreMasterMenu.h"
#include "menus/NewCardMenu.h"
#include "menus/RankBar.h"
#include "menus/RankGraph.h"
#include "menus/ScoreGraph.h"
#include "menus/StatsMenu.h"
#include "persistence/KaRemember.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "presentation/EmotionCore.h"
#include "presentation/GameCamera.h"
#include "startup/Initialize.h"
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
        folder = BenchDataFolder("pellix-bench-menus");
        Preferences::Open(folder + "/prefs.db");
        KaRemember::Reset();
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(720, 1280);
        CreateInputObject();
        // A player past the tutorial: nothing left by another run may decide that.
        Initialize::markTutorialDone = true;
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
        Initialize::markTutorialDone = false;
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
    // One round trip first: what the first travel makes once (its sounds decoded, the routines'
    // frames, the focus list) is not what every travel costs.
    second->Activate(first);
    TitleFixture::Frames(60);
    second->GoBack();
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
        const bench::SteadyFrameScope scope;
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


// Frames of the statistics screen over a game in progress with 1500 games kept, every best card
// from 3 to 12288 among them: the counter counting, 1000 dots set six a frame and thirteen bars
// growing, and the settled screen after them. Measured from its second showing (the first made
// the dots); each restart of the fill-in (`Populate`, as a showing starts) is left out, every
// frame of it is measured. /0: the fill-in frames alone; /600: each fill-in followed by ten
// seconds at rest.
void BM_StatsFrame(benchmark::State& state) {
    TitleFixture f;
    Stats::Reset();
    for (int i = 0; i < 1500; ++i) {
        Stats::scores.push_back(200 + (i * 7919) % 90000);
        Stats::ranks.push_back(1 + i % Stats::kMaxRank);
        Stats::maxScore = std::max(Stats::maxScore, Stats::scores.back());
    }
    Stats::rankFound.fill(true);
    Stats::numGames = 1500;
    f.title->OnPress("Play");
    TitleFixture::Frames(90);
    StatsMenu* stats = nullptr;
    for (int showing = 0; showing < 2; ++showing) {
        Pellix::I()->ui.midMenu->OnPress("Stats");
        TitleFixture::Frames(400);  // travelled there, everything in
        stats = StatsMenu::Load();
        if (!stats || !stats->activated || stats->filling()) {
            state.SkipWithError("the statistics screen did not fill in");
            return;
        }
        if (showing == 0) {
            stats->OnPress("Back");
            TitleFixture::Frames(90);
        }
    }
    if (stats->scoreGraph->shownScores().size() != 1000 || stats->rankGraph->shownBars() != 13)
        state.SkipWithError("not 1000 dots and 13 bars");
    // After each fill-in, this many frames of the screen at rest (0: the fill-in frames alone).
    const int kSettledFrames = int(state.range(0));
    int settled = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        if (!stats->filling() && settled++ >= kSettledFrames) {
            state.PauseTiming();
            stats->Populate();
            settled = 0;
            state.ResumeTiming();
        }
        const bench::SteadyFrameScope scope;
        TitleFixture::Frames(1);
        allocations += scope.count();
    }
    bench::ReportSteadyFrames(state, allocations);
}
BENCHMARK(BM_StatsFrame)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond);

// Frames of a finger dragging the "more" carousel back and forth over twelve plaques and the
// first page: the strip following one to one, the plaques re-placed and loaded with the record
// under them as it changes, the headers changing. Measured from its second showing.
void BM_CarouselDragFrame(benchmark::State& state) {
    TitleFixture f;
    for (int i = 0; i < 12; ++i) {
        Score s;
        s.name = "Player " + std::to_string(i);
        s.score = 1000 + 977 * i;
        for (int c = 0; c < 16; ++c) s.values[c] = (c * 7 + i) % 13 < 3 ? 1 + c % 2 : 3 << (c % 10);
        s.local = true;
        Pellix::GetLeaderboard()->AddScore(s, DateTime::Now());
    }
    MoreMasterMenu* more = nullptr;
    for (int showing = 0; showing < 2; ++showing) {
        f.title->OnPress("More");
        TitleFixture::Frames(120);
        more = MoreMasterMenu::Load();
        if (!more || !more->activated) {
            state.SkipWithError("the carousel did not show");
            return;
        }
        if (showing == 0) {
            more->OnPress("Back");
            TitleFixture::Frames(120);
        }
    }
    // The finger sweeps 5 pixels a frame between the first page and the last plaques.
    RawInput::Get().BeginFrame();
    Vec2 at{360, 640};
    RawInput::Get().TouchDown(1, at);
    Engine::RunFrame(1.0 / 60);
    float step = 5;
    auto frame = [&] {
        at.x += step;
        if (at.x > 700 || at.x < 20) step = -step;
        RawInput::Get().BeginFrame();
        RawInput::Get().TouchMove(1, at);
        Engine::RunFrame(1.0 / 60);
    };
    for (int i = 0; i < 600; ++i) frame();  // one full sweep and back: every buffer has its size
    if (!more->slidingHoriz()) state.SkipWithError("the drag was not followed");
    bench::MeasureSteadyFrames(state, frame);
}
BENCHMARK(BM_CarouselDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellix
