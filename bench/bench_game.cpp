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

void BM_GameCommittedMove(benchmark::State& state) {
    GameFixture f;
    size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.SetBoard();
        GameFixture::Frames(2);
        state.ResumeTiming();
        const bench::AllocationScope scope;
        f.game->CommitMove({-1, 0});
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
        allocations += scope.count();
        state.PauseTiming();
        // Back to a playing board for the next round.
        Pellix::state = GameState::PLAYING;
        Pellix::canMove = true;
        state.ResumeTiming();
    }
    state.counters["allocs/move"] =
        double(allocations) / double(std::max<int64_t>(1, state.iterations()));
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
