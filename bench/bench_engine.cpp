// The engine's frame step with 300 textured quads: updates (each quad moves), routines, end of
// frame, and the draw submission to the software renderer on an offscreen surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "platform/SdlDrawDevice.h"

namespace pellix {
namespace {
constexpr int kSprites = 300;

// Update overwrites the height that Fixture gave the quad: sprite 25 starts at y = -170 and from
// its first update on stays between -40 and 40, while x and z keep their values.
class Bobber : public Component {
public:
    float phase = 0;
    void Update() override {
        transform().localPosition.y = std::sin(float(Time::time) * 3 + phase) * 40;
    }
};

// The scene's renderers hold raw pointers to the material and meshes owned here. The destructor's
// body runs before any member is destroyed, so Engine::Reset() is called while those are still
// alive.
struct Fixture {
    Texture texture{64, 64};
    Material material;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::unique_ptr<SdlDrawDevice> device{SdlDrawDevice::CreateOffscreen(720, 1280)};
    Renderer renderer;

    Fixture() {
        Engine::Reset();
        Log::SetEcho(false);
        Time::fixedStep = 1.0f / 60.0f;
        for (auto& b : texture.pixels) b = 200;
        material.texture = &texture;
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->orthographicSize = 640;
        for (int i = 0; i < kSprites; ++i) {
            GameObject* o = GameObject::Create("sprite");
            // Twenty columns, 30 apart; i / 20 must stay an integer division to give whole rows.
            // Sprite 299 gets x = 19 * 30 - 300 = 270, y = 14 * 30 - 200 = 220 and z = 299 % 7 =
            // 5.
            o->transform.localPosition = {float(i % 20) * 30 - 300, float(i / 20) * 30 - 200,
                                          float(i % 7)};
            auto mesh = std::make_unique<Mesh>();
            mesh->AddQuad({-12, -12, 0}, {24, 24}, {0, 0}, {1, 1}, Color32{});
            auto* r = o->AddComponent<MeshRenderer>();
            // Stays valid after the move below and when the vector grows: only the unique_ptr
            // moves, not the Mesh it owns.
            r->mesh = mesh.get();
            r->material = &material;
            o->AddComponent<Bobber>()->phase = float(i);
            meshes.push_back(std::move(mesh));
        }
        // Warm up: first frames size every buffer.
        for (int i = 0; i < 3; ++i) Frame();
    }
    ~Fixture() { Engine::Reset(); }
    // Updates first, so the drawing shows the positions of this same frame.
    void Frame() {
        Engine::RunFrame(1.0 / 60.0);
        renderer.Render(*device);
    }
};

void BM_FrameStep300Sprites(benchmark::State& state) {
    Fixture f;
    bench::MeasureSteadyFrames(state, [&] { f.Frame(); });
}
BENCHMARK(BM_FrameStep300Sprites)->Unit(benchmark::kMicrosecond);

// Our side of drawing only: collection, sort, transforms, batching, with a device that keeps
// nothing.
class NullDevice : public DrawDevice {
public:
    int OutputWidth() const override { return 720; }
    int OutputHeight() const override { return 1280; }
    int MaxTextureSize() const override { return 4096; }
    void Clear(Color) override {}
    void DrawTriangles(const Texture*, BlendMode, const DrawVertex*, int, const int*, int ni,
                       const Rect*) override {
        // ni counts indices, three to a triangle: 6 indices add 2.
        trianglesDrawn += ni / 3;
    }
    void Present() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void ForgetTexture(const Texture*) override {}
};

// No engine frame runs in the loop, so the quads stay where the warm-up left them. The warm-up
// drew to the fixture's own device; this one gets its first Render inside the measurement.
void BM_SubmitOnly300Sprites(benchmark::State& state) {
    Fixture f;
    NullDevice device;
    bench::MeasureSteadyFrames(state, [&] { f.renderer.Render(device); });
}
BENCHMARK(BM_SubmitOnly300Sprites)->Unit(benchmark::kMicrosecond);

void BM_UpdateOnly300Sprites(benchmark::State& state) {
    Fixture f;
    // Captures nothing because RunFrame is static, yet f must outlive the loop: it built the scene
    // being updated.
    bench::MeasureSteadyFrames(state, [] { Engine::RunFrame(1.0 / 60.0); });
}
BENCHMARK(BM_UpdateOnly300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellix
