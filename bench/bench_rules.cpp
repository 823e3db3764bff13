// The board rules on their own: one committed move (the shift computation and its application)
// and the game-over test over all four directions.
#include <benchmark/benchmark.h>

#include <array>

#include "AllocationCounter.h"
#include "content/GameModes.h"
#include "engine/Log.h"
#include "game/Pellix.h"

namespace pellix {
namespace {

// Cell values, index x + 4y.
using Values = std::array<int, Pellix::kMaxGridLength>;

// A busy mid-game board: merges, blocked cards and holes in every direction.
constexpr Values kMidGame = {1, 2, 3, 3, 6, 0, 12, 6, 2, 24, 0, 1, 48, 3, 6, 0};
// Full and stuck: the game-over test has to compute every direction.
constexpr Values kStuck = {1, 3, 1, 3, 3, 1, 3, 1, 1, 3, 1, 3, 3, 1, 3, 1};

void Fill(Pellix& p, const Values& values) {
    for (int i = 0; i < Pellix::kMaxGridLength; ++i) {
        Slot& s = p.grid[i];
        s.Clear(false);
        if (values[i] != 0) {
            s.type = SlotType::NUMBER;
            s.value = values[i];
        }
    }
}

void SetUpRules() {
    Log::SetEcho(false);
    Pellix::settings = content::PlayedSettings();
    Pellix::gridSize = Pellix::kMaxGridSize;
    Pellix::gridLength = Pellix::kMaxGridLength;
}

// Each iteration restores the board (sixteen small copies) so every move does the same work.
void BM_ShiftAndApply(benchmark::State& state) {
    SetUpRules();
    Pellix p;
    int dir = 1;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        Fill(p, kMidGame);
        const Pellix::ShiftResult r = p.ShiftGrid(p.grid, Pellix::IdToDir(dir));
        benchmark::DoNotOptimize(p.ApplyShiftResult(r));
        dir = dir % 4 + 1;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShiftAndApply);

void BM_GameOverTest(benchmark::State& state) {
    SetUpRules();
    Pellix p;
    Fill(p, kStuck);
    const bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(p.AnyMoveLeft());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameOverTest);

}  // namespace
}  // namespace pellix
