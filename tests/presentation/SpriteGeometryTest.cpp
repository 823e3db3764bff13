// Sprite geometry: size, alignment, density, parents, texture coordinates, batching and
// visibility.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "presentation/SpriteFixture.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {

// For a mesh without vertices the start value comes back, 1e9 here and -1e9 from the maximum
// functions. A width of 0 therefore proves that vertices exist and share one x.
float MinX(const Mesh& m) {
    float v = 1e9f;
    for (const Vec3& p : m.vertices) v = std::min(v, p.x);
    return v;
}
float MaxX(const Mesh& m) {
    float v = -1e9f;
    for (const Vec3& p : m.vertices) v = std::max(v, p.x);
    return v;
}
float MinY(const Mesh& m) {
    float v = 1e9f;
    for (const Vec3& p : m.vertices) v = std::min(v, p.y);
    return v;
}
float MaxY(const Mesh& m) {
    float v = -1e9f;
    for (const Vec3& p : m.vertices) v = std::max(v, p.y);
    return v;
}

class SpriteGeometryTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        WriteStandardAtlases();
    }
};

TEST_F(SpriteGeometryTest, SizeFollowsScaleAndIsTheSameAtBothDensities) {
    for (float dpi : {160.0f, 320.0f}) {
        // Both resets are needed on each pass: the first removes the previous sprite, the second
        // lets the density be chosen again from the new dpi.
        test::ResetEngine();
        TwoDeeManager::Reset();
        device.dpi = dpi;
        TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_bg_audio_off");
        // The picture is 44 x 44 at normal density, so doubling the x scale gives 88 x 44 and
        // corners at 44 and 22 from the centre. The double image's 88 pixel rectangle must give
        // the same units.
        s->scaleX = 2;
        s->scaleY = 1;
        s->Commit();
        test::RunFrames(1);
        EXPECT_EQ(TwoDeeManager::GetScaleDensity(), dpi > 240 ? 2 : 1);
        const Mesh& m = *s->GetMesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        // RB, LB, LT, RT.
        EXPECT_EQ(m.vertices[0], Vec3(44, -22, 0)) << dpi;
        EXPECT_EQ(m.vertices[1], Vec3(-44, -22, 0)) << dpi;
        EXPECT_EQ(m.vertices[2], Vec3(-44, 22, 0)) << dpi;
        EXPECT_EQ(m.vertices[3], Vec3(44, 22, 0)) << dpi;
        // The two triangles share the diagonal from LB (1) to RT (3).
        EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 3, 1, 2, 3}));
    }
}

// The alignment names the side of the origin on which the sprite lies: NEGATIVE in x spans -20 to
// 0, POSITIVE spans 0 to 20, and CENTER reaches half the size each way.
TEST_F(SpriteGeometryTest, AlignmentPutsTheSpriteBesideItsOrigin) {
    // pellix_bg_audio_on is 20 wide and 30 high: half-extents 10 and 15.
    struct Case {
        TwoDeeAlign x, y;
        float minX, maxX, minY, maxY;
    } cases[] = {
        {TwoDeeAlign::NEGATIVE, TwoDeeAlign::CENTER, -20, 0, -15, 15},
        {TwoDeeAlign::POSITIVE, TwoDeeAlign::CENTER, 0, 20, -15, 15},
        {TwoDeeAlign::CENTER, TwoDeeAlign::POSITIVE, -10, 10, 0, 30},
        {TwoDeeAlign::CENTER, TwoDeeAlign::NEGATIVE, -10, 10, -30, 0},
    };
    for (const Case& c : cases) {
        TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_bg_audio_on");
        s->alignX = c.x;
        s->alignY = c.y;
        s->Commit();
        test::RunFrames(1);
        const Mesh& m = *s->GetMesh();
        EXPECT_FLOAT_EQ(MinX(m), c.minX);
        EXPECT_FLOAT_EQ(MaxX(m), c.maxX);
        EXPECT_FLOAT_EQ(MinY(m), c.minY);
        EXPECT_FLOAT_EQ(MaxY(m), c.maxY);
    }
}

TEST_F(SpriteGeometryTest, TextureCoordinatesWithAndWithoutTheHalfTexelShift) {
    // pellix_btn_menu: (200, 200, 60, 40) in a 1024 x 320 image; v counts up from the bottom.
    const float W = 1024, H = 320;
    for (bool gl : {true, false}) {
        // The flag is set before the sprite is made, because the coordinates are worked out when
        // its mesh is built.
        TwoDeeManager::isOpenGL = gl;
        TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_btn_menu");
        test::RunFrames(1);
        // Without OpenGL the picture moves half a texel right and half a texel down. The y shift
        // is negative because v counts upwards.
        const float ox = gl ? 0 : 0.5f / W, oy = gl ? 0 : -0.5f / H;
        // Rectangles count y from the top, so the bottom edge is (320 - 200 - 40) / 320 = 0.25 and
        // the top edge is 0.25 + 40 / 320 = 0.375, before any shift.
        const float u0 = 200 / W + ox, v0 = (H - 200 - 40) / H + oy;
        const Mesh& m = *s->GetMesh();
        ASSERT_EQ(m.uv.size(), 4u);
        EXPECT_FLOAT_EQ(m.uv[1].x, u0);  // LB
        EXPECT_FLOAT_EQ(m.uv[1].y, v0);
        EXPECT_FLOAT_EQ(m.uv[0].x, u0 + 60 / W);  // RB
        EXPECT_FLOAT_EQ(m.uv[0].y, v0);
        EXPECT_FLOAT_EQ(m.uv[3].x, u0 + 60 / W);  // RT
        EXPECT_FLOAT_EQ(m.uv[3].y, v0 + 40 / H);
        EXPECT_FLOAT_EQ(m.uv[2].x, u0);  // LT
        EXPECT_FLOAT_EQ(m.uv[2].y, v0 + 40 / H);
    }
    // The flag is static and would otherwise stay false for later tests.
    TwoDeeManager::isOpenGL = true;
}

TEST_F(SpriteGeometryTest, ColourIsRoundedToEightBits) {
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_white");
    // Values are clamped before conversion: 1.5 becomes 255 and -1 becomes 0. Inside the range
    // they are rounded, so 127.5 gives 128 and 63.75 gives 64.
    s->color = {0.5f, 1.5f, -1.0f, 0.25f};
    s->Commit();
    test::RunFrames(1);
    for (const Color32& c : s->GetMesh()->colors) EXPECT_EQ(c, Color32(128, 255, 0, 64));
}

TEST_F(SpriteGeometryTest, AChildFollowsItsParentsScaleAboutTheParent) {
    TwoDeeSprite* parent = MakeSprite("PellixAtlas", "pellix_white", {100, 50, 0});
    TwoDeeSprite* child =
        MakeSprite("PellixAtlas", "pellix_bg_audio_off", {10, 0, 0}, parent->gameObject());
    parent->children = {child};
    parent->scaleX = parent->scaleY = 0.5f;
    parent->Commit();
    test::RunFrames(1);  // one frame: the child is rebuilt with its parent
    // Vertices are relative to the child's own object, which stays at x = 10. Half scale moves its
    // centre to 5, so the vertices are centred on -5 and the check adds 10 back. The reference is
    // used again after the next rebuild, which updates this same mesh.
    const Mesh& m = *child->GetMesh();
    // Drawn 5 units right of the parent, at half of its 44 units.
    EXPECT_FLOAT_EQ((MinX(m) + MaxX(m)) / 2 + 10, 5);
    EXPECT_FLOAT_EQ(MaxX(m) - MinX(m), 22);
    EXPECT_FLOAT_EQ(MaxY(m) - MinY(m), 22);
    EXPECT_EQ(child->parent(), parent);

    // Back to full size: the child returns to its own place and size.
    parent->scaleX = parent->scaleY = 1;
    // Only the parent is committed this time, so the child's new geometry can come only from the
    // parent's rebuild.
    parent->Commit();
    test::RunFrames(1);
    EXPECT_FLOAT_EQ((MinX(m) + MaxX(m)) / 2, 0);
    EXPECT_FLOAT_EQ(MaxX(m) - MinX(m), 44);
}

TEST_F(SpriteGeometryTest, OnlyChangedSpritesAreRebuilt) {
    TwoDeeSprite* a = MakeSprite("PellixAtlas", "pellix_white");
    TwoDeeSprite* b = MakeSprite("PellixAtlas", "pellix_btn_menu");
    test::RunFrames(1);
    // The version goes up by one with a rebuild, so comparing it shows whether a mesh was touched
    // even if its contents came out the same.
    const unsigned va = a->GetMesh()->version, vb = b->GetMesh()->version;
    test::RunFrames(3);
    EXPECT_EQ(a->GetMesh()->version, va);
    a->color = Color::Black();
    a->Commit();
    // Two commits within one frame must be merged into one rebuild, hence va + 1 below.
    a->Commit();
    EXPECT_EQ(a->GetMesh()->colors[0], Color32(255, 255, 255, 255));  // not before the frame ends
    test::RunFrames(1);
    EXPECT_EQ(a->GetMesh()->version, va + 1);
    EXPECT_EQ(a->GetMesh()->colors[0], Color32(0, 0, 0, 255));
    EXPECT_EQ(b->GetMesh()->version, vb);
}

TEST_F(SpriteGeometryTest, HidingAndShowingRestoresTheGeometry) {
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_btn_menu", {30, 40, 0});
    test::RunFrames(1);
    // This is a copy, since hiding overwrites the vertices in place.
    const std::vector<Vec3> before = s->GetMesh()->vertices;
    s->SetVisible(false);
    EXPECT_FALSE(s->renderer()->enabled());
    // Hiding acts at once, without a frame: the renderer is switched off and the vertices are
    // moved to a far point.
    for (const Vec3& v : s->GetMesh()->vertices) EXPECT_EQ(v, Vec3(4000, 4000, 4000));
    const unsigned hidden = s->GetMesh()->version;
    s->SetVisible(false);  // the same value again does nothing
    s->Commit();           // and a hidden sprite is not rebuilt
    test::RunFrames(2);
    EXPECT_EQ(s->GetMesh()->version, hidden);
    s->SetVisible(true);
    // Showing, unlike hiding, needs a frame before the real vertices are back.
    test::RunFrames(1);
    EXPECT_TRUE(s->renderer()->enabled());
    EXPECT_EQ(s->GetMesh()->vertices, before);
}

TEST_F(SpriteGeometryTest, NamesAndIndicesAndTheirFailures) {
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_white");
    const int last = TwoDee::TextureCount(0) - 1;
    // Indices outside the atlas are clamped to its first or last picture. Unknown names are
    // treated differently: they give -1 and an error, as checked further down.
    s->SetTexture(last + 5);
    EXPECT_EQ(s->GetTextureName(), std::string(TwoDee::AtlasRef(0)[last]));
    s->SetTexture(-3);
    EXPECT_EQ(s->GetTextureName(), std::string(TwoDee::AtlasRef(0)[0]));

    EXPECT_EQ(TwoDeeSpriteInternal::GetTextureIndex("pellix_btn_menu", "PellixAtlas"),
              static_cast<int>(TwoDee::PellixAtlas::pellix_btn_menu));
    EXPECT_EQ(TwoDeeSpriteInternal::GetTextureIndex("pellix_bg_circle", "PellixAtlasNight"), -1);
    EXPECT_EQ(TwoDeeSpriteInternal::GetAtlasIndex("pellixAtlasCards", true), 2);
    // The second argument decides whether a failed lookup is logged; the result is -1 either way.
    // The log is checked between the two calls to tell them apart.
    EXPECT_EQ(TwoDeeSpriteInternal::GetAtlasIndex("PellixAtlasDay", false), -1);
    EXPECT_FALSE(Log::Contains("CANNOT FIND ATLAS"));
    EXPECT_EQ(TwoDeeSpriteInternal::GetAtlasIndex("PellixAtlasDay", true), -1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "CANNOT FIND ATLAS NAMED 'PellixAtlasDay'"), 1);

    s->SetTexture("pellix_nothing");
    EXPECT_EQ(s->textureIndex(), -1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "CANNOT FIND TEXTURE NAMED 'pellix_nothing'"), 1);
    test::RunFrames(1);  // a sprite without a picture keeps what it showed and does not crash
    s->SetTexture("pellix_white");
    test::RunFrames(1);
    // pellix_white is 34 wide, so its right edge lies at 17. This shows that the sprite recovers
    // after the failed name.
    EXPECT_FLOAT_EQ(MaxX(*s->GetMesh()), 17);
}

TEST_F(SpriteGeometryTest, MissingArtIsLoggedOnceAndDrawsNothing) {
    test::TempDir empty;
    // The root now points at an empty folder, and the manager is reset afterwards so that it does
    // not go on using what it knew of the old one.
    Resources::SetAssetRoot(empty.path());
    TwoDeeManager::Reset();
    TwoDeeSprite* s = MakeSprite("pellixAtlasCards", "pellix_icon");
    // The extra commit and the three frames give the load several chances to be tried again, yet
    // the error may appear only once.
    s->Commit();
    test::RunFrames(3);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Atlas at Atlases/pellixAtlasCards_png not found!"), 1);
    EXPECT_EQ(MaxX(*s->GetMesh()) - MinX(*s->GetMesh()), 0);
    s->SetSingleImage("title_png");
    test::RunFrames(2);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Image at SingleImages/title_png not found!"), 1);
}

TEST_F(SpriteGeometryTest, DensityChoice) {
    struct Case {
        float dpi;
        int maxTexture;
        int scale;
    } cases[] = {{239, 4096, 0}, {240, 4096, 1}, {320, 2048, 0}, {320, 2049, 1}, {0, 16384, 0}};
    for (const Case& c : cases) {
        TwoDeeManager::Reset();
        device.dpi = c.dpi;
        device.maxTexture = c.maxTexture;
        TwoDeeManager::FreshData();
        EXPECT_EQ(TwoDeeManager::usingScale, c.scale) << c.dpi << " " << c.maxTexture;
    }
    // A device that could not hold one of the double-density images keeps the normal art.
    WriteAtlas("pellixAtlasCards", 2100, 100, {});
    TwoDeeManager::Reset();
    device.dpi = 320;
    device.maxTexture = 4096;
    TwoDeeManager::FreshData();
    EXPECT_EQ(TwoDeeManager::usingScale, 0);
}

}  // namespace
}  // namespace pellix
