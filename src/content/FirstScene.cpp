/*
 * Builds a demo scene of nine overlapping cards that sway without end before an orthographic
 * camera. One card picture is painted in memory and shared, while each card gets its own material
 * and mesh. The renderers are handed raw pointers, so a component on the root owns all of these.
 * Once started, each card moves itself with a routine that takes one step per frame.
 */
#include "content/FirstScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/StateRegistry.h"
#include "engine/Texture.h"
#include "engine/Time.h"

namespace pellix {
namespace {
constexpr int kTextureSize = 128;
constexpr int kCardCount = 9;
constexpr float kCardSize = 140;        // world units
constexpr float kViewHalfHeight = 640;  // world units
constexpr float kSwayAmplitude = 60;
constexpr float kSwaySeconds = 2.4f;
const Color kBackground = Color::FromHex(0xFFF4E0);

// A rounded card with a soft rim, drawn once into a texture.
std::unique_ptr<Texture> MakeCardTexture() {
    auto tex = std::make_unique<Texture>(kTextureSize, kTextureSize);
    // Taking half - r = 42 off the distance from the middle leaves dx and dy at zero in the inner
    // area, so only the outer 22 pixels bend into corners.
    const float r = 22, half = kTextureSize / 2.0f;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = std::max(std::abs(x + 0.5f - half) - (half - r), 0.0f);
            const float dy = std::max(std::abs(y + 0.5f - half) - (half - r), 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy) - r;  // < 0 inside
            // Opacity falls from 1 to 0 across one pixel at the outline, which smooths the edge.
            // In the middle d = -22 gives 1; in a corner pixel dx = dy = 21.5, so d is about 8.4
            // and gives 0.
            const float alpha = Clamp01(0.5f - d);
            const float rim = Clamp01((d + 10) / 10);
            const float shade = 1.0f - 0.25f * rim - 0.12f * (float(y) / kTextureSize);
            uint8_t* p = &tex->pixels[(size_t(y) * kTextureSize + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(255 * Clamp01(shade));
            p[3] = uint8_t(255 * alpha);
        }
    tex->name = "FirstScene/card";
    return tex;
}

// Swings its object around the place it had when Start ran. Set the position and phase before
// then, as each step overwrites the local position.
class Swayer : public Component {
public:
    float phase = 0;
    Vec3 home;
    void Start() override {
        home = transform().localPosition;
        StartRoutine(Sway());
    }
    Routine Sway() {
        for (;;) {
            // Computed from the clock, not added up, so no drift builds up. A sideways swing takes
            // 2.4 seconds; the vertical one uses half of t and takes 4.8.
            const float t = float(Time::time) / kSwaySeconds * 2 * kPi + phase;
            transform().localPosition =
                home + Vec3(std::sin(t) * kSwayAmplitude, std::cos(t * 0.5f) * 20, 0);
            transform().localRotation = std::sin(t) * 6;
            co_await NextFrame();
        }
    }
};

// Keeps the material of each card alive for the run.
struct DemoAssets : public Component {
    // Members are destroyed in reverse order, so the texture outlives the materials that point to
    // it.
    std::unique_ptr<Texture> texture;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Mesh>> meshes;
};
}  // namespace

GameObject* BuildFirstScene() {
    GameObject* root = GameObject::Create("FirstScene");
    GameObject* camObj = GameObject::Create("Main Camera", root);
    camObj->transform.localPosition = {0, 0, -100};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = kBackground;

    auto* assets = root->AddComponent<DemoAssets>();
    assets->texture = MakeCardTexture();
    const Color tints[] = {Color::FromHex(0x7FC8F8), Color::FromHex(0xFF7A8A),
                           Color::FromHex(0xFFFFFF)};
    for (int i = 0; i < kCardCount; ++i) {
        GameObject* card = GameObject::Create("Card" + std::to_string(i), root);
        // Card 5 gets col 2 and row 1, so it stands at x = 126, y = 0, z = 4.
        const int col = i % 3, row = i / 3;
        // Cards overlap diagonally; nearer ones (smaller z) are drawn on top.
        card->transform.localPosition = {(col - 1) * kCardSize * 0.9f, (1 - row) * kCardSize * 0.9f,
                                         float(kCardCount - i)};
        auto mat = std::make_unique<Material>();
        mat->texture = assets->texture.get();
        mat->tint = tints[i % 3];
        auto mesh = std::make_unique<Mesh>();
        // Vertex colours: a warm top edge fading to white.
        mesh->AddQuad({-kCardSize / 2, -kCardSize / 2, 0}, {kCardSize, kCardSize}, {0, 0}, {1, 1},
                      Color32{});
        mesh->colors[1] = mesh->colors[2] = Color32(255, 230, 200);
        auto* mr = card->AddComponent<MeshRenderer>();
        mr->mesh = mesh.get();
        mr->material = mat.get();
        auto* sway = card->AddComponent<Swayer>();
        // Nine steps of 0.7 make about 2 pi, which spreads the cards over one full swing.
        sway->phase = i * 0.7f;
        // Moving a unique_ptr leaves its object in place, so the renderer's pointers stay valid.
        assets->materials.push_back(std::move(mat));
        assets->meshes.push_back(std::move(mesh));
    }
    StateRegistry::Register("demo", [] {
        return "{\"scene\": \"first\", \"time\": " + std::to_string(Time::time) + "}";
    });
    return root;
}

}  // namespace pellix
