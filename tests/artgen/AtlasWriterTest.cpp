#include <gtest/gtest.h>

#include <algorithm>

#include "AtlasWriter.h"

namespace artgen {
namespace {

bool Overlap(const Rect& a, const Rect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

TEST(Downsample, AveragesPremultipliedPixelsExactly) {
    Image src;
    src.width = 2;
    src.height = 2;
    // One opaque red pixel and three transparent ones: a quarter-covered red, never a dark fringe.
    src.rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Image out = Downsample2x(src);
    ASSERT_EQ(out.width, 1);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.rgba[0], 64);
    EXPECT_EQ(out.rgba[3], 64);
    const std::vector<uint8_t> straight = Unpremultiply(out);
    EXPECT_EQ(straight[0], 255);
    EXPECT_EQ(straight[1], 0);
}

TEST(Downsample, RejectsOddSizes) {
    Image src;
    src.width = 3;
    src.height = 2;
    src.rgba.assign(3 * 2 * 4, 0);
    EXPECT_THROW(Downsample2x(src), std::runtime_error);
}

TEST(PackRects, KeepsPaddingAndStaysInside) {
    std::vector<Rect> sizes;
    for (int i = 0; i < 40; ++i) sizes.push_back({0, 0, 10 + (i * 37) % 90, 12 + (i * 53) % 70});
    int w = 0, h = 0;
    const std::vector<Rect> rects = PackRects(sizes, 1024, w, h);
    ASSERT_EQ(rects.size(), sizes.size());
    long long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].w, sizes[i].w);
        EXPECT_EQ(rects[i].h, sizes[i].h);
        EXPECT_GE(rects[i].x, kPadding);
        EXPECT_GE(rects[i].y, kPadding);
        EXPECT_LE(rects[i].x + rects[i].w + kPadding, w);
        EXPECT_LE(rects[i].y + rects[i].h + kPadding, h);
        area += static_cast<long long>(sizes[i].w) * sizes[i].h;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j], kPadding));
    }
    // The search for a small image should not waste more than about half the space.
    EXPECT_LT(static_cast<long long>(w) * h, area * 2);
}

TEST(PackRects, FailsWhenNothingFits) {
    int w = 0, h = 0;
    EXPECT_THROW(PackRects({{0, 0, 300, 300}}, 256, w, h), std::runtime_error);
}

TEST(BuildAtlas, SortsNamesAndRejectsDuplicates) {
    AtlasBuilder b("T");
    auto fill = [](cairo_t* cr, int, int) {
        cairo_set_source_rgba(cr, 0, 0, 1, 1);
        cairo_paint(cr);
    };
    b.Add("b", 4, 4, fill);
    b.Add("B", 6, 2, fill);
    b.Add("a_1", 2, 8, fill);
    const PackedAtlas atlas = BuildAtlas(b);
    EXPECT_EQ(atlas.names, (std::vector<std::string>{"B", "a_1", "b"}));
    EXPECT_EQ(atlas.rects[1][0].w, 6);
    EXPECT_EQ(atlas.rects[0][0].w, 3);
    const std::string json = AtlasJson(atlas);
    EXPECT_NE(json.find("\"names\": [\"B\", \"a_1\", \"b\"]"), std::string::npos);

    b.Add("b", 2, 2, fill);
    EXPECT_THROW(BuildAtlas(b), std::runtime_error);
}

}  // namespace
}  // namespace artgen
