// Cutting sprites to a rectangle: the geometric rules, and sprites listed by a bounds component.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "presentation/SpriteClipping.h"
#include "presentation/SpriteFixture.h"
#include "presentation/TwoDeeSprite.h"
#include "presentation/TwoDeeSpriteBounds.h"

namespace pellix {
namespace {

using Edges = SpriteClipping::Edges;

// The corners go bottom-left, top-left, top-right, bottom-right, which is clockwise with y
// pointing up.
Edges RectEdges(float x0, float y0, float x1, float y1) {
    return SpriteClipping::EdgesOf({Vec3{x0, y0}, Vec3{x0, y1}, Vec3{x1, y1}, Vec3{x1, y0}});
}

// Adds half the absolute cross product of each vertex triple, so winding does not matter and
// overlapping triangles count twice. Vertices left over after the last full triple are ignored.
float Area(const std::vector<Vec3>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec3 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::fabs(u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}

// A quad from (x0, y0) to (x1, y1) as the sprite cuts it: RB, LB, RT, LB, LT, RT.
std::vector<Vec3> Quad(float x0, float y0, float x1, float y1) {
    // Both triangles wind clockwise and share the diagonal from left bottom to right top, so their
    // areas add up to exactly the rectangle's.
    return {{x1, y0}, {x0, y0}, {x1, y1}, {x0, y0}, {x0, y1}, {x1, y1}};
}

// Each expected area is the overlap worked out by hand. The corner case reaches from (80, 40) to
// (120, 60), of which x 80..100 and y 40..50 lie inside, giving 20 * 10.
TEST(SpriteClippingTest, QuadsAgainstARectangle) {
    const Edges r = RectEdges(0, 0, 100, 50);
    struct Case {
        const char* what;
        std::vector<Vec3> quad;
        float area;  // of the part inside
    } cases[] = {
        {"inside", Quad(10, 10, 40, 30), 600},
        {"outside", Quad(200, 10, 240, 30), 0},
        {"straddling the top", Quad(10, 30, 40, 70), 30 * 20},
        {"straddling the left", Quad(-20, 10, 20, 30), 20 * 20},
        {"over the top-right corner", Quad(80, 40, 120, 60), 20 * 10},
        {"on the boundary", Quad(0, 0, 100, 50), 5000},
    };
    for (const Case& c : cases) {
        const std::vector<Vec3> out = SpriteClipping::SliceQuad(c.quad, r, 0);
        EXPECT_EQ(out.size() % 3, 0u) << c.what;
        // The area catches lost or doubly covered pieces, and the bounds below catch pieces on the
        // wrong side of an edge. Neither check alone would do: a shifted piece can have the right
        // area.
        EXPECT_NEAR(Area(out), c.area, 0.01f) << c.what;
        for (const Vec3& p : out) {
            EXPECT_GE(p.x, -1e-3f) << c.what;
            EXPECT_LE(p.x, 100 + 1e-3f) << c.what;
            EXPECT_GE(p.y, -1e-3f) << c.what;
            EXPECT_LE(p.y, 50 + 1e-3f) << c.what;
        }
    }
    // A quad wholly inside keeps its two triangles and is not split further.
    EXPECT_EQ(SpriteClipping::SliceQuad(Quad(10, 10, 40, 30), r, 0).size(), 6u);
}

// The triangle's corners are all corners of the rectangle and its long side is the diagonal.
// Nothing lies outside, so the same three points must come back in the same order.
TEST(SpriteClippingTest, ATriangleOnTheBoundaryStaysWhole) {
    bool recursion = false;
    const std::array<Vec3, 3> tri{Vec3{0, 0}, Vec3{100, 0}, Vec3{100, 50}};
    const auto out = SpriteClipping::SliceTriangle(tri, RectEdges(0, 0, 100, 50), recursion);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], tri[i]);
}

TEST(SpriteClippingTest, GeometricTests) {
    EXPECT_GT(SpriteClipping::Side({0, 1}, {0, 0}, {1, 0}), 0);  // left of the direction
    EXPECT_LT(SpriteClipping::Side({0, -1}, {0, 0}, {1, 0}), 0);
    // The result has three values: 1 inside, 0 on the border and -1 outside.
    EXPECT_EQ(SpriteClipping::PointInRect({5, 5}, {0, 0}, {10, 10}), 1);
    EXPECT_EQ(SpriteClipping::PointInRect({10, 5}, {0, 0}, {10, 10}), 0);
    EXPECT_EQ(SpriteClipping::PointInRect({11, 5}, {0, 0}, {10, 10}), -1);
    Vec3 p;
    ASSERT_TRUE(SpriteClipping::SegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, p));
    EXPECT_EQ(p, Vec3(5, 5, 0));
    EXPECT_TRUE(SpriteClipping::SegmentIntersection({0, 0}, {10, 0}, {10, 0}, {10, 10}, p));  // end
    EXPECT_FALSE(
        SpriteClipping::SegmentIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}, p));  // parallel
    // The points are listed so that joining them in order crosses over itself, and the sort has to
    // undo that.
    std::vector<Vec3> pts{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    SpriteClipping::ClockwiseOrder(pts);
    // Seen from the centre, a step from one point to the next is clockwise when the cross product
    // is negative. The modulo also checks the step from the last point back to the first.
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 a = pts[i] - Vec3{0.5f, 0.5f}, b = pts[(i + 1) % 4] - Vec3{0.5f, 0.5f};
        EXPECT_LT(a.x * b.y - a.y * b.x, 0);
    }
}

// The fixed seed makes the points repeat from run to run. The 3000 points form 1000 triangles,
// which go through SliceQuad in one call although it is otherwise given two.
TEST(SpriteClippingTest, DegenerateAndRandomInputEndsAndStaysInside) {
    const Edges r = RectEdges(-50, -30, 50, 30);
    Random::Seed(7);
    std::vector<Vec3> pts;
    for (int i = 0; i < 3000; ++i) {
        auto coord = [](float span) {
            // Often exactly on an edge or a corner, the hard cases.
            const int pick = Random::Range(0, 4);
            // A pick of 0 puts the coordinate exactly on plus or minus the span. Other picks
            // spread it over twice the span, so triangles fall inside, outside and across the
            // window.
            if (pick == 0) return span * (Random::Range(0, 2) ? 1.f : -1.f);
            return Random::Range(-2 * span, 2 * span);
        };
        pts.push_back({coord(50), coord(30)});
    }
    pts.push_back({0, 30});
    pts.push_back({0, 30});
    pts.push_back({0, 30});  // a point-sized triangle on the top edge
    const std::vector<Vec3> out = SpriteClipping::SliceQuad(pts, r, 0);
    for (const Vec3& p : out) {
        EXPECT_GE(p.x, -50.01f);
        EXPECT_LE(p.x, 50.01f);
        EXPECT_GE(p.y, -30.01f);
        EXPECT_LE(p.y, 30.01f);
    }
    // Cutting can only take area away. The small allowance covers rounding summed over many
    // triangles.
    EXPECT_LE(Area(out), Area(pts) + 0.1f);
}

// Provides a window reaching from -50 to 50 both ways around the origin. Listed puts a sprite on
// the window's list, and the cut shows in the sprite's mesh once a frame has run.
class ClippedSpriteTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        WriteStandardAtlases();
        window = GameObject::Create("Window")->AddComponent<TwoDeeSpriteBounds>();
        window->transform().localPosition = {0, 0, 0};
        window->bounds = {-50, -50, 100, 100};
    }
    TwoDeeSprite* Listed(Vec3 at) {
        TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_btn_menu", at);  // 60 x 40
        window->sprites.push_back(s);
        return s;
    }
    TwoDeeSpriteBounds* window = nullptr;
};

TEST_F(ClippedSpriteTest, InsideOutsideAndStraddling) {
    TwoDeeSprite* inside = Listed({0, 0, 0});
    TwoDeeSprite* outside = Listed({300, 0, 0});
    TwoDeeSprite* top = Listed({0, 40, 0});  // spans y 20..60, the window ends at 50
    test::RunFrames(1);
    EXPECT_EQ(inside->GetMesh()->vertices.size(), 6u);
    // A sprite wholly outside keeps one triangle instead of an empty mesh. Two of its corners
    // coincide, so it has no area and draws nothing.
    EXPECT_EQ(outside->GetMesh()->vertices.size(), 3u);
    EXPECT_EQ(outside->GetMesh()->vertices[0], outside->GetMesh()->vertices[1]);

    const Mesh& m = *top->GetMesh();
    // The number of triangles after a cut is left open, so the checks below hold for each vertex
    // wherever the cut placed it.
    ASSERT_GE(m.vertices.size(), 6u);
    // The full picture's v runs from v0 (bottom, local y -20) to v0 + 40/320 (top, local +20);
    // cut at local y 10, the cut edge samples three quarters of the way up.
    const float v0 = (320.0f - 200 - 40) / 320, vTop = v0 + 40.0f / 320;
    float maxY = -1e9f;
    // Mesh positions are local to the sprite, so the window's top at 50 becomes 50 - 40 = 10. With
    // v0 = 0.25 and vTop = 0.375, the cut edge there has v = 0.25 + 0.125 * 30 / 40 = 0.34375. A
    // cut that moved vertices but kept their old uv would squash the picture and fail here.
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3 p = m.vertices[i];
        maxY = std::max(maxY, p.y);
        EXPECT_NEAR(m.uv[i].y, v0 + (vTop - v0) * (p.y + 20) / 40, 1e-5f);
        EXPECT_NEAR(m.uv[i].x, (200.0f + (p.x + 30)) / 1024, 1e-5f);
    }
    EXPECT_FLOAT_EQ(maxY, 10);

    // Moving the sprite back inside re-cuts it without a Commit.
    top->transform().localPosition = {0, 0, 0};
    test::RunFrames(1);
    EXPECT_EQ(top->GetMesh()->vertices.size(), 6u);
    float newMax = -1e9f;
    for (const Vec3& p : top->GetMesh()->vertices) newMax = std::max(newMax, p.y);
    // The top is back at half the picture's height of 40, so the earlier cut did not eat into the
    // source shape.
    EXPECT_FLOAT_EQ(newMax, 20);
}

TEST_F(ClippedSpriteTest, AFullRebuildIsCutToo) {
    TwoDeeSprite* s = Listed({0, 40, 0});
    test::RunFrames(2);
    // A colour change followed by Commit renews the mesh from the full picture, so the cut has to
    // be applied again or the top would return to local y 20.
    s->color = Color::Black();
    s->Commit();
    test::RunFrames(1);
    for (const Vec3& p : s->GetMesh()->vertices) EXPECT_LE(p.y, 10.0f);
}

TEST_F(ClippedSpriteTest, TheParentsScaleScalesTheWindow) {
    TwoDeeSprite* scaler = MakeSprite("PellixAtlas", "pellix_white");
    scaler->transform().localScale = {0.5f, 0.5f, 1};
    window->parent = scaler;
    // At half scale the expected rectangle has x = -25 + 25 = 0 and y = -25 - 25 = -50 with sides
    // of 50, so it covers x 0..50 and y -50..0.
    EXPECT_EQ(window->ScaledBounds(),
              (Rect{-50 * 0.5f + 100 * 0.25f, -50 * 0.5f - 100 * 0.25f, 50, 50}));
    TwoDeeSprite* s = Listed({0, 0, 0});
    test::RunFrames(1);
    const Rect r = window->ScaledBounds();
    // The sprite sits at the origin, so its local y can be compared with the window directly.
    // Uncut it would reach y 20, above the scaled window's top at 0.
    for (const Vec3& p : s->GetMesh()->vertices) {
        EXPECT_GE(p.y, r.yMin() - 1e-3f);
        EXPECT_LE(p.y, r.yMax() + 1e-3f);
    }
    // A listed sprite that goes away leaves the others clipped.
    TwoDeeSprite* other = Listed({0, 40, 0});
    // The window holds plain pointers to its sprites, so a destroyed one has to leave the list
    // while the remaining sprite stays tied to the window.
    GameObject::Destroy(s->gameObject());
    test::RunFrames(2);
    EXPECT_EQ(window->sprites, std::vector<TwoDeeSprite*>{other});
    EXPECT_EQ(other->bounds, window);
}

}  // namespace
}  // namespace pellix
