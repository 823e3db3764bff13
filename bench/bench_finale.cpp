// The finale's busiest frames: every orbiting card of the fountain on screen, then all of them
// falling while cards rain, measured as update plus end of frame (drawing excluded). The pool
// has grown before the burst, so none of these frames may allocate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "content/GameScene.h"
#include "ending/Ending.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "persistence/KaRemember.h"
#include "startup/Initialize.h"

namespace pellix {
namespace {

// Two 6144s side by side on the bottom row and a full board around them.
const std::vector<int> kFinalBoard = {6144, 6144, 3,   6,    12,   24, 48, 96,
                                      192,  384,  768, 1536, 3072, 3,  6,  12};

// From this many cards in flight the frames are the busiest of the finale.
constexpr int kBusy = 150;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
    }
}

void Press(Key k) {
    RawInput::Get().BeginFrame();
    RawInput::Get().KeyDown(k);
    Engine::RunFrame(1.0 / 60);
    RawInput::Get().BeginFrame();
    RawInput::Get().KeyUp(k);
    Engine::RunFrame(1.0 / 60);
}

void BM_FinaleBusiestFrames(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    Time::fixedStep = 1.0f / 60;
    Resources::SetAssetRoot(PELLIX_BENCH_ASSET_DIR);
    const std::string folder = BenchDataFolder("pellix-bench-finale");
    Preferences::Open(folder + "/prefs.db");
    KaRemember::Reset();
    RawInput::Get().Reset();
    RawInput::Get().SetWindowSize(720, 1280);
    CreateInputObject();
    Initialize::markTutorialDone = true;  // a player past the tutorial, whatever another run left
    GameObject* root = BuildGameScene();
    Frames(112);  // the title screen takes input: Enter plays
    Press(Key::Return);
    Frames(40);
    Pellix* game = Pellix::I();
    Ending* ending = root->GetComponentInChildren<Ending>();
    if (!game || !ending || !game->ArrangeBoard(kFinalBoard, 3)) {
        state.SkipWithError("no game or no finale in the scene");
        return;
    }
    Frames(40);
    Press(Key::Left);
    // Through the merge, the choir, the card's flight and the splits, until the fountain is
    // nearly complete: its last chains are still leaving the card when everything falls.
    for (int f = 0; f < 60 * 90 && ending->cardsInFlight() < kBusy; ++f) Frames(1);
    if (ending->cardsInFlight() < kBusy) {
        state.SkipWithError("the fountain never grew");
        return;
    }
    int most = 0;
    bench::MeasureSteadyFrames(state, [&] {
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
        most = std::max(most, ending->cardsInFlight());
    });
    state.counters["cards"] = most;
    state.counters["lateCards"] = ending->cardsCreatedLate();
    Engine::Reset();
    Initialize::markTutorialDone = false;
    Preferences::Close();
    std::filesystem::remove_all(folder);
}
// A second: the whole fountain spinning, then falling with the rain.
BENCHMARK(BM_FinaleBusiestFrames)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellix
