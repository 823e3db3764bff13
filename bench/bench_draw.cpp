// Drawing the game scene without a GPU: SDL's own software geometry against our rasterizer, a
// whole frame at three sizes, and the frames in which little or nothing on screen changed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "GameFixture.h"
#include "engine/Renderer.h"
#include "platform/SdlDrawDevice.h"

namespace pellix {
namespace {
using bench::GameFixture;

struct DrawFixture {
    GameFixture game;
    std::unique_ptr<SdlDrawDevice> device;
    Renderer renderer;

    DrawFixture(int width, int height, bool sdlGeometry)
        : game(width, height), device(SdlDrawDevice::CreateOffscreen(width, height)) {
        device->UseSdlGeometry(sdlGeometry);
        renderer.Render(*device);  // uploads every texture the scene shows
    }
};

// The whole scene drawn anew (as after a resize, or when the whole screen moves).
// Arguments: path (0 SDL's geometry, 1 our rasterizer), width, height.
void BM_DrawWholeFrame(benchmark::State& state) {
    DrawFixture f(int(state.range(1)), int(state.range(2)), state.range(0) == 0);
    for (auto _ : state) {
        f.device->Invalidate();
        f.renderer.Render(*f.device);
    }
    state.counters["triangles"] = f.device->trianglesDrawn;
    state.counters["drawCalls"] = f.device->drawCalls;
}
BENCHMARK(BM_DrawWholeFrame)
    ->ArgNames({"rasterizer", "w", "h"})
    ->Args({0, 720, 1280})
    ->Args({1, 720, 1280})
    ->Args({0, 1920, 1080})
    ->Args({1, 1920, 1080})
    ->Args({0, 2560, 1440})
    ->Args({1, 2560, 1440})
    ->Unit(benchmark::kMillisecond);

// Nothing on screen changed: the scene is collected and compared, nothing is drawn.
void BM_DrawUnchangedFrame(benchmark::State& state) {
    DrawFixture f(int(state.range(0)), int(state.range(1)), false);
    f.renderer.Render(*f.device);
    bench::MeasureSteadyFrames(state, [&] { f.renderer.Render(*f.device); });
    if (!f.device->lastRedrawn().empty()) state.SkipWithError("an unchanged frame was drawn");
}
BENCHMARK(BM_DrawUnchangedFrame)
    ->ArgNames({"w", "h"})
    ->Args({720, 1280})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMicrosecond);

// The same, as an idle window meets it: between two frames other programs have run and the
// scene's objects are out of the caches (here evicted by walking a buffer larger than them).
void BM_DrawUnchangedFrameCold(benchmark::State& state) {
    DrawFixture f(720, 1280, false);
    f.renderer.Render(*f.device);
    std::vector<uint64_t> other(size_t(64) << 20 >> 3, 1);  // 64 MB: beyond any cache here
    uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 8) sum += other[i]++;
        state.ResumeTiming();
        f.renderer.Render(*f.device);
    }
    benchmark::DoNotOptimize(sum);
    if (!f.device->lastRedrawn().empty()) state.SkipWithError("an unchanged frame was drawn");
}
BENCHMARK(BM_DrawUnchangedFrameCold)->Unit(benchmark::kMicrosecond);

// A steady game frame with its drawing: faces blink and glance, so some frames redraw a card.
void BM_DrawSteadyGameFrame(benchmark::State& state) {
    DrawFixture f(int(state.range(0)), int(state.range(1)), false);
    int64_t redrawn = 0;
    for (auto _ : state) {
        RawInput::Get().BeginFrame();
        Engine::RunFrame(1.0 / 60);
        f.renderer.Render(*f.device);
        const PixelRect r = f.device->lastRedrawn();
        if (!r.empty()) redrawn += int64_t(r.x1 - r.x0) * (r.y1 - r.y0);
    }
    state.counters["redrawnShare"] =
        benchmark::Counter(double(redrawn) / (double(state.range(0)) * double(state.range(1))),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawSteadyGameFrame)
    ->ArgNames({"w", "h"})
    ->Args({720, 1280})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellix
