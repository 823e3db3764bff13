/*
 * Small scenes of one shared quad are rendered into a device that records draw calls instead of
 * drawing, and the tests check the depth order, the batching and the vertex positions that come
 * out. Each test places renderers with Add, calls Render, then reads the order from the renderer
 * and the calls from the device. The renderers point into the fixture's own quad and materials, so
 * those must outlive the scene objects. The fixture's camera fixes the scale that the expected
 * pixel values rest on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Records every draw call instead of drawing.
class RecordingDevice : public DrawDevice {
public:
    // One recorded draw call. The vertices are copied, so a test can read them after Render has
    // returned, whatever the renderer does with its own buffer.
    struct Call {
        const Texture* texture;
        int triangles;
        std::vector<DrawVertex> vertices;
    };
    std::vector<Call> calls;
    int OutputWidth() const override { return 200; }
    int OutputHeight() const override { return 400; }
    int MaxTextureSize() const override { return 4096; }
    // Emptying the list here keeps calls down to the latest frame, provided the renderer clears
    // the device at the start of each one. Tests that render repeatedly and then read calls[0]
    // depend on this.
    void Clear(Color) override { calls.clear(); }
    void DrawTriangles(const Texture* t, BlendMode, const DrawVertex* v, int n, const int*, int ni,
                       const Rect*) override {
        // Three indices make a triangle, so two quads in one call, with 12 indices, are recorded
        // as 4 triangles.
        calls.push_back({t, ni / 3, std::vector<DrawVertex>(v, v + n)});
    }
    void Present() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    void ForgetTexture(const Texture*) override {}
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->orthographicSize = 100;  // 200 x 400 px shows 100 x 200 units: 2 px per unit
        // The quad reaches 5 units to each side of its object's origin. Its first vertex is the
        // lower-left corner, which the position checks read as vertices[0].
        quad.AddQuad({-5, -5, 0}, {10, 10}, {0, 0}, {1, 1}, Color32{});
        for (int i = 0; i < 2; ++i) {
            textures[i] = std::make_unique<Texture>(4, 4);
            materials[i].texture = textures[i].get();
        }
    }
    // This runs before the fixture's members are destroyed, so the engine is reset while the quad
    // and materials still exist.
    void TearDown() override { test::ResetEngine(); }
    // A larger z lies farther away and is drawn earlier. The material index is 0 or 1, and objects
    // given the same index share a texture and can be batched.
    MeshRenderer* Add(const std::string& name, float z, int material) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = {0, 0, z};
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = &quad;
        r->material = &materials[material];
        return r;
    }
    std::vector<std::string> OrderNames(const Renderer& r) {
        std::vector<std::string> names;
        for (const MeshRenderer* m : r.lastOrder()) names.push_back(m->gameObject()->name);
        return names;
    }
    Mesh quad;
    std::unique_ptr<Texture> textures[2];
    Material materials[2];
    RecordingDevice device;
    Renderer renderer;
};

TEST_F(RendererTest, SortsFarToNearKeepingCreationOrderForEqualDepth) {
    Add("near", -3, 0);
    Add("tieA", 1, 0);
    // This one is created between the two ties, so they are not neighbours in creation order and
    // the sort has to bring them together without swapping them.
    Add("far", 9, 0);
    Add("tieB", 1, 0);
    renderer.Render(device);
    EXPECT_EQ(OrderNames(renderer), (std::vector<std::string>{"far", "tieA", "tieB", "near"}));
}

// Frame after frame the renderer keeps its last order while it still sorts and each parent's
// matrix for one frame: whatever changed between two frames shows in the second.
TEST_F(RendererTest, EachFrameShowsWhatChangedSinceTheLast) {
    GameObject* parent = GameObject::Create("parent");
    MeshRenderer* a = Add("a", 1, 0);
    MeshRenderer* b = Add("b", 2, 0);
    a->gameObject()->SetParent(parent);
    b->gameObject()->SetParent(parent);
    MeshRenderer* c = Add("c", 3, 1);
    MeshRenderer* d = Add("d", 0, 1);
    // d stays out of the order until the third step enables it in place of c.
    d->SetEnabled(false);
    using Names = std::vector<std::string>;
    struct Step {
        const char* change;
        std::function<void()> apply;
        Names order;
    } steps[] = {
        {"nothing", [] {}, {"c", "b", "a"}},
        {"a goes farthest", [&] { a->transform().localPosition.z = 5; }, {"a", "c", "b"}},
        {"a renderer swapped for another",
         [&] {
             c->SetEnabled(false);
             d->SetEnabled(true);
         },
         {"a", "b", "d"}},
        {"the parent moves nearer than d", [&] { parent->transform.localPosition.z = -9; },
         {"d", "a", "b"}},
        {"a depth offset", [&] { d->depthOffset = -20; }, {"a", "b", "d"}},
    };
    // The steps build on one another. After the parent moves to z = -9, a lies at 5 - 9 = -4 and b
    // at 2 - 9 = -7, both nearer than d at 0; the offset then takes d to -20, in front of both.
    for (const Step& step : steps) {
        step.apply();
        renderer.Render(device);
        EXPECT_EQ(OrderNames(renderer), step.order) << step.change;
        // Nothing changes before this second render, so it checks that an order kept from the
        // frame before is still the right one.
        renderer.Render(device);
        EXPECT_EQ(OrderNames(renderer), step.order) << step.change << ", a frame later";
    }
    // The children are drawn where their parent is now, not where it was a frame ago.
    for (float x : {0.0f, 10.0f, -20.0f}) {
        // Only the parent moves, so a child's matrix kept from an earlier frame would show the old
        // place. At x = 10 the corner is expected at (10 + 45) * 2 = 110 px.
        parent->transform.localPosition.x = x;
        renderer.Render(device);
        ASSERT_FALSE(device.calls.empty());
        // a's quad, drawn first: its lower-left corner (x - 5) sits at (x - 5 + 50) * 2 px.
        EXPECT_FLOAT_EQ(device.calls[0].vertices[0].position.x, (x + 45) * 2) << x;
    }
}

TEST_F(RendererTest, NeighboursSharingATextureShareADrawCall) {
    Add("a", 4, 0);
    Add("b", 3, 0);
    Add("c", 2, 1);
    Add("d", 1, 0);
    renderer.Render(device);
    // a and b are neighbours in depth with one texture and merge into 4 triangles. d uses that
    // texture too but has to stay apart, because c is drawn between them and joining d to the
    // first call would put it behind c.
    ASSERT_EQ(device.calls.size(), 3u);
    EXPECT_EQ(device.calls[0].texture, textures[0].get());
    EXPECT_EQ(device.calls[0].triangles, 4);
    EXPECT_EQ(device.calls[1].texture, textures[1].get());
    EXPECT_EQ(device.calls[2].triangles, 2);
}

TEST_F(RendererTest, InactiveObjectsAndCulledLayersAreNotDrawn) {
    Add("hidden", 1, 0)->gameObject()->SetActive(false);
    MeshRenderer* culled = Add("culled", 2, 0);
    culled->gameObject()->layer = 5;
    // Only bit 5 is cleared, so the layer of the culled object is skipped and the other layers
    // remain visible.
    Camera::main()->cullingMask = ~(1u << 5);
    Add("shown", 3, 0);
    renderer.Render(device);
    EXPECT_EQ(OrderNames(renderer), (std::vector<std::string>{"shown"}));
}

TEST_F(RendererTest, WorldUnitsMapToPixelsWithTheTopLeftOrigin) {
    MeshRenderer* r = Add("q", 0, 0);
    r->transform().localPosition = {10, 20, 0};
    renderer.Render(device);
    ASSERT_EQ(device.calls.size(), 1u);
    // The quad's lower-left corner (5, 15) sits at x = (5 + 50) * 2 px, y = (100 - 15) * 2 px,
    // and texture v is flipped so the top of the picture is at the top.
    const DrawVertex& ll = device.calls[0].vertices[0];
    EXPECT_FLOAT_EQ(ll.position.x, 110);
    EXPECT_FLOAT_EQ(ll.position.y, 170);
    // The mesh gives this corner v = 0, and the flip 1 - v turns it into 1.
    EXPECT_FLOAT_EQ(ll.uv.y, 1);
}

}  // namespace
}  // namespace pellix
