// The game scene's frames: a steady board of sixteen cards, a frame while a finger drags the
// board, and a committed move, measured as update plus end of frame (drawing excluded).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "GameFixture.h"
#include "audio/VoiceCore.h"
#include "content/GameScene.h"
#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/CardView.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "persistence/KaRemember.h"
#include "presentation/TwoDeeManager.h"

namespace pellix {
namespace {
using bench::GameFixture;

// A move's animation has settled after this many frames at 60 per second.
constexpr int kMoveFrames = 40;

void BM_GameSteadyFrame16Cards(benchmark::State& state) {
    GameFixture f;
    bench::MeasureSteadyFrames(state, [] {
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
    });
}
BENCHMARK(BM_GameSteadyFrame16Cards)->Unit(benchmark::kMicrosecond);

void BM_GameDragPreviewFrame(benchmark::State& state) {
    GameFixture f;
    RawInput& in = RawInput::Get();
    in.BeginFrame();
    in.TouchDown(1, {360, 700});
    Engine::RunFrame(1.0 / 60);
    int step = 0;
    bench::MeasureSteadyFrames(state, [&] {
        // The finger sways between a tenth and a half of a cell to the left.
        const float x = 360 - 30 - float(step++ % 40) * 1.5f;
        in.BeginFrame();
        in.TouchMove(1, {x, 700});
        Engine::RunFrame(1.0 / 60);
    });
}
BENCHMARK(BM_GameDragPreviewFrame)->Unit(benchmark::kMicrosecond);

// A committed move and the frames of its animation (the slide, the new card's entry, the flip
// of a merge, the move delay), counted apart from setting the board up again for the next
// round. The game allocates nothing for a move: every buffer it builds a save in, every
// routine frame, every list is kept from the move before. What the store's SQLite allocates
// for the commit is counted apart ("store_allocs/move"); it is the only allocation a move
// makes, and a move that allocates anything else fails the benchmark.
void BM_GameCommittedMove(benchmark::State& state) {
    GameFixture f;
    const auto round = [&f](size_t* allocations, size_t* storeAllocations,
                            benchmark::State* timed) {
        if (timed) timed->PauseTiming();
        f.SetBoard();
        GameFixture::Frames(2);
        if (timed) timed->ResumeTiming();
        const bench::SteadyFrameScope scope;
        const bench::StoreAllocationScope storeScope;
        f.game->CommitMove({-1, 0});
        GameFixture::Frames(kMoveFrames);
        if (allocations) *allocations += scope.count();
        if (storeAllocations) *storeAllocations += storeScope.count();
        if (timed) timed->PauseTiming();
        // Back to a playing board for the next round.
        Pellix::state = GameState::PLAYING;
        Pellix::canMove = true;
        if (timed) timed->ResumeTiming();
    };
    // The first move meets a card for the first time: its screen is built once a run, and it
    // drops in and sounds (its clip decoded on first use) over the next few seconds. It also
    // gives the kept buffers their sizes.
    round(nullptr, nullptr, nullptr);
    GameFixture::Frames(300);
    size_t allocations = 0, storeAllocations = 0;
    for (auto _ : state) round(&allocations, &storeAllocations, &state);
    const double moves = double(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs/move"] = double(allocations) / moves;
    state.counters["store_allocs/move"] = double(storeAllocations) / moves;
    if (allocations > 0) {
        bench::PrintAllocationTraces();
        state.SkipWithError(
            ("a committed move allocates outside the store: " + std::to_string(allocations) +
             " heap allocations in " + std::to_string(state.iterations()) + " moves")
                .c_str());
    }
}
BENCHMARK(BM_GameCommittedMove)->Unit(benchmark::kMicrosecond);

// Keeps the disk busy beside the game: writes 1 MB blocks into a file in the store's folder
// and forces each one to the disk, over and over, until stopped.
class DiskLoader {
public:
    explicit DiskLoader(const std::string& folder) : path_(folder + "/disk-load.bin") {
        thread_ = std::thread([this] { Run(); });
    }
    ~DiskLoader() {
        stop_ = true;
        thread_.join();
        std::filesystem::remove(path_);
    }
    int64_t syncs() const { return syncs_; }

private:
    void Run() {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return;
        std::vector<char> block(1 << 20, 'x');
        int64_t offset = 0;
        while (!stop_) {
            if (::pwrite(fd, block.data(), block.size(), offset) < 0) break;
            ::fdatasync(fd);
            ++syncs_;
            offset = (offset + int64_t(block.size())) % (64 << 20);
        }
        ::close(fd);
    }
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> syncs_{0};
    std::thread thread_;
};

// A committed move and the frame that serves its save, in wall time, while another writer keeps
// the disk busy. The median, the 99th percentile and the worst move are reported; the budget is
// 1 ms for every one.
void BM_GameCommittedMoveBusyDisk(benchmark::State& state) {
    GameFixture f;
    std::optional<DiskLoader> loader;
    if (state.range(0) != 0) loader.emplace(f.folder);
    std::vector<double> times;
    times.reserve(4096);
    for (auto _ : state) {
        state.PauseTiming();
        f.SetBoard();
        GameFixture::Frames(2);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        f.game->CommitMove({-1, 0});
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        Pellix::state = GameState::PLAYING;
        Pellix::canMove = true;
        state.ResumeTiming();
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times[std::min(times.size() - 1, size_t(q * times.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.counters["over_1ms"] =
        double(times.end() - std::upper_bound(times.begin(), times.end(), 1.0));
    state.counters["disk_syncs"] = loader ? double(loader->syncs()) : 0.0;
}
// Argument 1 runs the disk loader; 0 is the same run on a quiet disk, for comparison.
BENCHMARK(BM_GameCommittedMoveBusyDisk)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace pellix
