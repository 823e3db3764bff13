// The sprite layer's end-of-frame pass with 300 sprites: 20 cards of one container and 14 parts
// each. Unchanged sprites cost a flag test; changed ones rebuild their quad and upload it.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {

constexpr int kCards = 20;
constexpr int kPartsPerCard = 14;  // 20 x (1 + 14) = 300 sprites

// Builds the 300 sprites when constructed and clears them away when destroyed, so a benchmark
// keeps one alive for as long as it measures. `all` holds containers and parts, `parts` the parts
// alone. Neither owns its sprites: the pointers must not be used once the destructor has cleared
// the scene.
struct SpriteScene {
    std::vector<TwoDeeSprite*> all, parts;
    SpriteScene() {
        Engine::Reset();
        Log::SetEcho(false);
        Time::fixedStep = 1.0f / 60;
        Resources::SetAssetRoot(PELLIX_BENCH_ASSET_DIR);
        TwoDeeManager::Reset();
        const char* pictures[] = {"pellix_white", "pellix_bg_slot", "pellix_btn_menu",
                                  "pellix_token_circle"};
        for (int c = 0; c < kCards; ++c) {
            GameObject* card = GameObject::Create("Card");
            // Four cards to a row, the row coming from integer division: card 6 stands at column
            // 2, row 1, so at (240, 160).
            card->transform.localPosition = {float(c % 4) * 120, float(c / 4) * 160, 0};
            auto* container = card->AddComponent<TwoDeeSprite>();
            container->SetTexture("PellixAtlas", "pellix_white");
            all.push_back(container);
            for (int p = 0; p < kPartsPerCard; ++p) {
                GameObject* part = GameObject::Create("Part", card);
                // The same four-wide grid inside the card: part 13 sits at (8, 24). The picture
                // also goes by `p % 4`, so each column of parts shows one picture.
                part->transform.localPosition = {float(p % 4) * 8, float(p / 4) * 8, -1};
                auto* s = part->AddComponent<TwoDeeSprite>();
                s->SetTexture("PellixAtlas", pictures[p % 4]);
                // Parenting the game object does not fill this list; the container's sprite is
                // told of its parts separately.
                container->children.push_back(s);
                all.push_back(s);
                parts.push_back(s);
            }
        }
        for (int i = 0; i < 3; ++i) Engine::RunFrame(1.0 / 60);  // everything built and linked
    }
    ~SpriteScene() {
        Scene::Get().Clear();
        TwoDeeManager::Reset();
    }
};

void BM_EndOfFrame300Unchanged(benchmark::State& state) {
    SpriteScene scene;
    // Calls the pass directly, not through `Engine::RunFrame`, to keep the rest of the frame out
    // of the time.
    bench::MeasureSteadyFrames(state, [] { TwoDeeManager::EndOfFrame(); });
    state.counters["sprites"] = double(scene.all.size());
}
BENCHMARK(BM_EndOfFrame300Unchanged);

void BM_EndOfFrame100Changed(benchmark::State& state) {
    SpriteScene scene;
    std::vector<TwoDeeSprite*> changed;
    // Every second part, indices 0 to 198 of 280, which spreads the changes over the first fifteen
    // cards. Containers are never among them.
    for (size_t i = 0; i < scene.parts.size() && changed.size() < 100; i += 2)
        changed.push_back(scene.parts[i]);
    float tint = 0;
    bench::MeasureSteadyFrames(state, [&] {
        // Climbs by 0.01 and drops to 0 once past 0.9, so no frame repeats the colour of the one
        // before.
        tint = tint > 0.9f ? 0 : tint + 0.01f;
        for (TwoDeeSprite* s : changed) {
            s->color.g = tint;
            // The hundred commits are inside the measured frame, so the time covers them as well
            // as the pass.
            s->Commit();
        }
        TwoDeeManager::EndOfFrame();
    });
    state.counters["changed"] = double(changed.size());
}
BENCHMARK(BM_EndOfFrame100Changed);

}  // namespace
}  // namespace pellix
