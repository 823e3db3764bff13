// The rasterizer of the software path: which pixels a triangle covers (shared edges once, pixel
// centres), nearest texels, blends and tints to the unit, the area limit; and the draw device's
// frames: an unchanged frame draws nothing, a changed one redraws only where it changed and ends
// as the whole frame drawn afresh would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Texture.h"
#include "platform/SdlDrawDevice.h"
#include "platform/SoftwareRasterizer.h"

namespace pellix {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

struct Target {
    int width, height;
    std::vector<uint32_t> pixels;
    SoftwareRasterizer raster;
    Target(int w, int h) : width(w), height(h), pixels(size_t(w) * h, kBlack) {
        raster.SetTarget(pixels.data(), w, h, w, false);
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    PixelRect all() const { return {0, 0, width, height}; }
    int Count(uint32_t value) const {
        int n = 0;
        for (uint32_t p : pixels) n += p == value;
        return n;
    }
};

uint32_t Rgb(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | kBlack;
}

// An axis-aligned quad as two triangles sharing the diagonal.
void Quad(Target& t, float x0, float y0, float x1, float y1, Color32 color,
          const SoftImage* image = nullptr, BlendMode blend = BlendMode::Alpha,
          PixelRect area = {0, 0, 1 << 20, 1 << 20}) {
    const DrawVertex v[4] = {{{x0, y0}, color, {0, 0}},
                             {{x1, y0}, color, {1, 0}},
                             {{x1, y1}, color, {1, 1}},
                             {{x0, y1}, color, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    t.raster.DrawTriangles(image, blend, v, 4, indices, 6, area);
}

TEST(SoftwareRasterizerTest, AQuadCoversThePixelsWhoseCentresItContainsEachOnce) {
    // Half-transparent white over black: a pixel blended twice (a diagonal drawn by both
    // triangles) would come out brighter, one missed would stay black.
    struct Case {
        float x0, y0, x1, y1;
        PixelRect covered;
    } cases[] = {
        {2, 1, 7, 4, {2, 1, 7, 4}},              // whole pixels
        {0.4f, 0.4f, 3.6f, 2.6f, {0, 0, 4, 3}},  // centres 0.5 … 3.5 and 0.5 … 2.5 inside
        {1.6f,
         1.5f,
         4.5f,
         3.49f,
         {2, 1, 4, 3}},  // a centre on the left/top edge is in, on the right/bottom out
        {-5, -5, 20, 20, {0, 0, 10, 8}},  // beyond the target: cut to it
    };
    for (const Case& c : cases) {
        Target t(10, 8);
        Quad(t, c.x0, c.y0, c.x1, c.y1, {255, 255, 255, 128});
        const uint32_t half = Rgb(128, 128, 128);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const bool in =
                    x >= c.covered.x0 && x < c.covered.x1 && y >= c.covered.y0 && y < c.covered.y1;
                ASSERT_EQ(t.at(x, y), in ? half : kBlack)
                    << "quad " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " at " << x
                    << "," << y;
            }
    }
}

TEST(SoftwareRasterizerTest, AFanOfSlantedTrianglesLeavesNoGapAndNoSeam) {
    // A diamond cut into eight slanted triangles around an off-grid centre, drawn half
    // transparent: every pixel is black or blended exactly once, and the covered count is the
    // diamond's area to within its outline.
    Target t(64, 64);
    const Vec2 centre{31.3f, 32.7f};
    const float r = 25;
    std::vector<DrawVertex> v;
    v.push_back({centre, {255, 255, 255, 128}, {}});
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 3.14159265f / 4 + 0.1f;
        const float s = (i % 2) ? r * 0.5f : r;
        v.push_back(
            {{centre.x + s * std::cos(a), centre.y + s * std::sin(a)}, {255, 255, 255, 128}, {}});
    }
    std::vector<int> indices;
    for (int i = 0; i < 8; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % 8);
    }
    t.raster.DrawTriangles(nullptr, BlendMode::Alpha, v.data(), int(v.size()), indices.data(),
                           int(indices.size()), t.all());
    const int covered = t.Count(Rgb(128, 128, 128));
    EXPECT_EQ(covered + t.Count(kBlack), t.width * t.height) << "a pixel was blended twice";
    double area = 0;
    for (int i = 0; i < 8; ++i) {
        const Vec2 a = v[1 + i].position, b = v[1 + (i + 1) % 8].position;
        area += 0.5 * std::fabs((a.x - centre.x) * (b.y - centre.y) -
                                (b.x - centre.x) * (a.y - centre.y));
    }
    EXPECT_NEAR(covered, area, 0.5 * 8 * 2 * r * 0.8) << "gaps or spill along the outline";
    // No hole inside: the centre's neighbourhood is covered.
    for (int y = 28; y < 37; ++y)
        for (int x = 27; x < 36; ++x) EXPECT_EQ(t.at(x, y), Rgb(128, 128, 128)) << x << "," << y;
}

TEST(SoftwareRasterizerTest, TexelsAreSampledAtPixelCentresTintedAndBlendedToTheUnit) {
    // A 2 × 2 picture: opaque red, half-transparent green, clear, opaque (200, 100, 50).
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 128, 9, 9, 9, 0, 200, 100, 50, 255};
    Target t(4, 4);
    t.raster.Fill({0, 0, 255, 255}, t.all());  // blue ground
    SoftImage image;
    t.raster.Load(image, rgba, 2, 2);
    Quad(t, 0, 0, 4, 4, {255, 255, 255, 255}, &image);  // each texel covers 2 × 2 pixels
    const uint32_t expected[4] = {Rgb(255, 0, 0), Rgb(0, 128, 127), Rgb(0, 0, 255),
                                  Rgb(200, 100, 50)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(t.at(x, y), expected[(y / 2) * 2 + x / 2]) << x << "," << y;

    // A tint multiplies every channel, alpha too: (200, 100, 50) × (128, 255, 51, 255).
    Quad(t, 0, 0, 4, 4, {128, 255, 51, 255}, &image);
    EXPECT_EQ(t.at(3, 3), Rgb(100, 100, 10));
}

TEST(SoftwareRasterizerTest, BlendModesAndTheAreaLimit) {
    struct Case {
        BlendMode blend;
        Color32 source;
        uint32_t expected;  // over (100, 200, 50)
    } cases[] = {
        {BlendMode::Alpha, {255, 0, 0, 0}, Rgb(100, 200, 50)},
        {BlendMode::Alpha, {255, 0, 0, 255}, Rgb(255, 0, 0)},
        {BlendMode::Alpha, {255, 0, 0, 51}, Rgb(131, 160, 40)},
        {BlendMode::Opaque, {255, 0, 0, 0}, Rgb(255, 0, 0)},
        {BlendMode::Additive, {200, 100, 10, 128}, Rgb(200, 250, 55)},
        {BlendMode::Premultiplied, {100, 0, 0, 128}, Rgb(150, 100, 25)},
    };
    for (const Case& c : cases) {
        Target t(6, 6);
        t.raster.Fill({100, 200, 50, 255}, t.all());
        Quad(t, 0, 0, 6, 6, c.source, nullptr, c.blend, {1, 2, 4, 5});
        EXPECT_EQ(t.at(2, 3), c.expected) << int(c.blend) << " alpha " << int(c.source.a);
        EXPECT_EQ(t.at(0, 0), Rgb(100, 200, 50)) << "outside the area";
        EXPECT_EQ(t.at(4, 3), Rgb(100, 200, 50)) << "outside the area";
        EXPECT_EQ(t.Count(Rgb(100, 200, 50)), c.expected == Rgb(100, 200, 50) ? 36 : 36 - 9);
    }
}

TEST(SoftwareRasterizerTest, FaultyTrianglesAreSkipped) {
    Target t(8, 8);
    const Color32 w{255, 255, 255, 255};
    const float nan = std::nanf("");
    const DrawVertex v[6] = {{{0, 0}, w, {}}, {{8, 0}, w, {}},    {{nan, 8}, w, {}},
                             {{0, 0}, w, {}}, {{4e9f, 0}, w, {}}, {{0, 8}, w, {}}};
    const int indices[9] = {0, 1, 2, 3, 4, 5, 0, 1, 7};  // NaN, far away, an index past the end
    t.raster.DrawTriangles(nullptr, BlendMode::Alpha, v, 6, indices, 9, t.all());
    EXPECT_EQ(t.Count(kBlack), 64);

    // A sliver with a whole picture across its width of a millionth of a pixel: drawn from
    // texels inside the picture, whatever its steps.
    const uint8_t rgba[8] = {200, 0, 0, 255, 200, 0, 0, 255};
    SoftImage image;
    t.raster.Load(image, rgba, 2, 1);
    const DrawVertex s[3] = {{{0, 0}, w, {0, 0}}, {{8, 8}, w, {1, 1}}, {{8.000001f, 8}, w, {0, 1}}};
    t.raster.DrawTriangles(&image, BlendMode::Alpha, s, 3, indices, 3, t.all());
    EXPECT_EQ(t.Count(kBlack) + t.Count(Rgb(200, 0, 0)), 64);
}

// The vector loops (SSE2 where built) against the portable ones a build without them runs:
// random sprites, upright and turned, of every blend and tint, over a random target whose
// alpha varies too, with texels clear, partial and opaque and spans of every length.
TEST(SoftwareRasterizerTest, TheVectorLoopsDrawAsThePortableOnes) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<uint8_t> rgba(size_t(37) * 29 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(next());
    for (size_t i = 3; i < rgba.size(); i += 4) {
        const uint32_t kind = next() % 4;  // runs of one kind, as sprites have
        rgba[i] = kind == 0 ? 0 : kind == 1 ? 255 : rgba[i];
    }
    const BlendMode blends[4] = {BlendMode::Alpha, BlendMode::Opaque, BlendMode::Additive,
                                 BlendMode::Premultiplied};
    for (bool swap : {false, true}) {
        Target vector(96, 64), portable(96, 64);
        for (size_t i = 0; i < vector.pixels.size(); ++i)
            vector.pixels[i] = portable.pixels[i] = next() | uint32_t(next()) << 24;
        vector.raster.SetTarget(vector.pixels.data(), 96, 64, 96, swap);
        portable.raster.SetTarget(portable.pixels.data(), 96, 64, 96, swap);
        portable.raster.UseVectorLoops(false);
        SoftImage image;
        vector.raster.Load(image, rgba.data(), 37, 29);
        for (int draw = 0; draw < 400; ++draw) {
            auto coordinate = [&](float range) { return float(next() % 4096) / 4096 * range; };
            const float x = coordinate(110) - 10, y = coordinate(80) - 10;
            const float w = coordinate(60) + 0.3f, h = coordinate(40) + 0.3f;
            const float turn = next() % 3 == 0 ? coordinate(6.3f) : 0;  // upright mostly
            const float c = std::cos(turn), s = std::sin(turn);
            const int tint = int(next() % 3);  // none, one colour, one per corner
            auto color = [&] {
                const uint32_t bits = next();
                const uint8_t a = next() % 2 ? 255 : uint8_t(next());  // opaque or see-through
                return Color32{uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), a};
            };
            const Color32 one = tint == 0 ? Color32{255, 255, 255, 255} : color();
            const float u0 = coordinate(1.2f) - 0.1f, v0 = coordinate(1.2f) - 0.1f;
            const float u1 = coordinate(1.2f) - 0.1f, v1 = coordinate(1.2f) - 0.1f;
            DrawVertex v[4];
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                const float dx = corners[k][0] * w, dy = corners[k][1] * h;
                v[k] = {{x + c * dx - s * dy, y + s * dx + c * dy},
                        tint == 2 ? color() : one,
                        {corners[k][0] ? u1 : u0, corners[k][1] ? v1 : v0}};
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            const BlendMode blend = blends[next() % 4];
            const SoftImage* picture = next() % 5 ? &image : nullptr;
            const PixelRect area{int(next() % 20), int(next() % 20), 96 - int(next() % 20),
                                 64 - int(next() % 20)};
            vector.raster.DrawTriangles(picture, blend, v, 4, indices, 6, area);
            portable.raster.DrawTriangles(picture, blend, v, 4, indices, 6, area);
            if (draw % 50 == 0) {
                const Color32 ground{uint8_t(next()), uint8_t(next()), uint8_t(next()), 255};
                vector.raster.Fill(ground, area);
                portable.raster.Fill(ground, area);
            }
            ASSERT_EQ(vector.pixels, portable.pixels)
                << "draw " << draw << " blend " << int(blend) << " tint " << tint << " turned "
                << (turn != 0) << " textured " << (picture != nullptr) << " swap " << swap;
        }
    }
}

// The device's frames. Four quads, one of which may change colour or place; with `extra`, a
// fifth of another blend (a command of its own) between the second and the third.
void DrawScene(SdlDrawDevice& d, Color32 third, float thirdX, bool extra = false) {
    d.BeginFrame();
    d.Clear(Color(0.2f, 0.3f, 0.4f, 1));
    for (int i = 0; i < 4; ++i) {
        const float x = i == 2 ? thirdX : 4.0f + i * 14;
        const Color32 c = i == 2 ? third : Color32{uint8_t(60 * i), 200, 90, 200};
        const DrawVertex v[4] = {
            {{x, 6}, c, {}}, {{x + 10, 6}, c, {}}, {{x + 10, 20.5f}, c, {}}, {{x, 20.5f}, c, {}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        d.DrawTriangles(nullptr, BlendMode::Alpha, v, 4, indices, 6, nullptr);
        if (i == 1 && extra) {
            const Color32 w{250, 250, 250, 255};
            const DrawVertex e[3] = {{{20, 22}, w, {}}, {{28, 22}, w, {}}, {{20, 30}, w, {}}};
            d.DrawTriangles(nullptr, BlendMode::Opaque, e, 3, indices, 3, nullptr);
        }
    }
    d.EndFrame();
    d.Present();
}

std::vector<uint8_t> Read(SdlDrawDevice& d) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(d.ReadPixels(rgba, w, h));
    return rgba;
}

TEST(SoftwareDrawDeviceTest, AFrameRedrawsOnlyWhatChangedAndEndsAsAWholeRedrawWould) {
    std::unique_ptr<SdlDrawDevice> d(SdlDrawDevice::CreateOffscreen(64, 32));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->path(), SdlDrawDevice::Path::Rasterizer);
    const Color32 red{255, 0, 0, 255};
    DrawScene(*d, red, 32);
    EXPECT_EQ(d->lastRedrawn(), (PixelRect{0, 0, 64, 32})) << "the first frame is drawn whole";
    DrawScene(*d, red, 32);
    EXPECT_TRUE(d->lastRedrawn().empty()) << "an unchanged frame was drawn";

    // A colour, a move, a move across a neighbour, a layer appearing and going away.
    struct Step {
        Color32 color;
        float x;
        bool extra;
        PixelRect most;  // the redrawn rectangle lies inside
    } steps[] = {{{0, 0, 255, 128}, 32, false, {31, 5, 43, 22}},
                 {{0, 0, 255, 128}, 36.5f, false, {31, 5, 48, 22}},
                 {red, 50, false, {35, 5, 61, 22}},
                 {red, 50, true, {19, 21, 29, 31}},
                 {red, 50, false, {19, 21, 29, 31}}};
    for (const Step& s : steps) {
        DrawScene(*d, s.color, s.x, s.extra);
        const PixelRect r = d->lastRedrawn();
        EXPECT_FALSE(r.empty());
        EXPECT_EQ(r.Union(s.most), s.most) << "redrew more than what changed, step at " << s.x;
        // The same frame drawn whole on a fresh device.
        std::unique_ptr<SdlDrawDevice> fresh(SdlDrawDevice::CreateOffscreen(64, 32));
        DrawScene(*fresh, s.color, s.x, s.extra);
        EXPECT_EQ(Read(*d), Read(*fresh)) << "quad at " << s.x;
    }

    // A texture's new pixels are a change although no vertex moved.
    Texture tex(1, 1);
    tex.pixels = {255, 255, 255, 255};
    auto textured = [&] {
        d->BeginFrame();
        d->Clear(Color(0, 0, 0, 1));
        const Color32 w{255, 255, 255, 255};
        const DrawVertex v[3] = {{{0, 0}, w, {0, 0}}, {{64, 0}, w, {1, 0}}, {{0, 32}, w, {0, 1}}};
        const int indices[3] = {0, 1, 2};
        d->DrawTriangles(&tex, BlendMode::Alpha, v, 3, indices, 3, nullptr);
        d->EndFrame();
        return Read(*d)[0];
    };
    EXPECT_EQ(textured(), 255);
    tex.pixels = {10, 0, 0, 255};
    tex.MarkChanged();
    EXPECT_EQ(textured(), 10);
}

TEST(SoftwareDrawDeviceTest, SdlGeometryStaysAvailableAsTheReference) {
    std::unique_ptr<SdlDrawDevice> d(SdlDrawDevice::CreateOffscreen(64, 32));
    d->UseSdlGeometry(true);
    ASSERT_EQ(d->path(), SdlDrawDevice::Path::Geometry);
    DrawScene(*d, {255, 0, 0, 255}, 32);
    const auto sdl = Read(*d);
    DrawScene(*d, {255, 0, 0, 255}, 32);
    EXPECT_FALSE(d->lastRedrawn().empty()) << "the reference draws every frame whole";
    d->UseSdlGeometry(false);
    DrawScene(*d, {255, 0, 0, 255}, 32);
    const auto ours = Read(*d);
    // Untextured quads: both cover the same pixels and blend to within rounding.
    int differing = 0;
    for (size_t i = 0; i < ours.size(); ++i) differing += std::abs(int(ours[i]) - int(sdl[i])) > 2;
    EXPECT_EQ(differing, 0);
}

// A picture handed over becomes the image without a copy, in the target's channel order: a
// window surface with blue in the low byte gets red and blue swapped, nothing else moved.
TEST(SoftwareRasterizerTest, APictureHandedOverIsReorderedInPlaceForTheTarget) {
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 255, 0, 128, 255, 1, 2, 3, 0};
    for (bool swap : {false, true}) {
        std::vector<uint32_t> target(3, kBlack);
        SoftwareRasterizer raster;
        raster.SetTarget(target.data(), 3, 1, 3, swap);
        std::vector<uint8_t> given = rgba;
        const uint8_t* buffer = given.data();
        SoftImage image;
        raster.Load(image, std::move(given), 3, 1);
        EXPECT_EQ(image.bytes.data(), buffer) << "taken over, not copied";
        SoftImage copied;
        raster.Load(copied, rgba.data(), 3, 1);
        EXPECT_EQ(copied.bytes, image.bytes);
        for (int i = 0; i < 3; ++i) {
            const uint8_t* p = &rgba[size_t(i) * 4];
            const uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
            EXPECT_EQ(image.texels()[i], swap ? (b | g << 8 | r << 16 | a << 24)
                                              : (r | g << 8 | b << 16 | a << 24))
                << swap << " " << i;
        }
    }
}

}  // namespace
}  // namespace pellix
