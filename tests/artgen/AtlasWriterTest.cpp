/*
 * Checks the way from drawn pictures to atlas files: halving an image, packing rectangles,
 * building, cutting into strips and writing. An AtlasBuilder gathers named drawings and BuildAtlas
 * turns them into a PackedAtlas, with the normal density at index 0 and the double one at 1.
 * CutIntoStrips then sets how many files each image takes, and WriteAtlas and AtlasJson go by that
 * count. The strip tests fill a PackedAtlas by hand, so they need no drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <cairo.h>
#include <stdlib.h>

#include "AtlasWriter.h"

namespace artgen {
namespace {

bool Overlap(const Rect& a, const Rect& b, int gap) {
    // True when the two are closer than gap on both axes. With a gap of 1, a rectangle at x 0, 10
    // wide, clashes with one at x 10 but not with one at 11.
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
    // 255 over four pixels is 63.75, rounded to 64. Red and alpha shrink alike, so dividing the
    // alpha out again gives the full 255.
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
    // The buffer has the right length for 3 by 2, so the odd width is the only thing to refuse.
    src.rgba.assign(3 * 2 * 4, 0);
    EXPECT_THROW(Downsample2x(src), std::runtime_error);
}

TEST(PackRects, KeepsPaddingAndStaysInside) {
    std::vector<Rect> sizes;
    // Scattered sizes that are the same on each run: widths from 10 to 99, heights from 12 to 81.
    // The second is 47 by 65.
    for (int i = 0; i < 40; ++i) sizes.push_back({0, 0, 10 + (i * 37) % 90, 12 + (i * 53) % 70});
    int w = 0, h = 0;
    // PackRects chooses the image's size itself, up to 1024, and reports it through w and h.
    const std::vector<Rect> rects = PackRects(sizes, 1024, w, h);
    ASSERT_EQ(rects.size(), sizes.size());
    long long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        // Results come back in the order of the input, whatever order they were placed in.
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
    // Names sort by byte value, so capitals come before small letters, whatever the order of
    // adding.
    EXPECT_EQ(atlas.names, (std::vector<std::string>{"B", "a_1", "b"}));
    // Sizes are given for the double density: "B" is added 6 wide and is 3 wide in the normal
    // image.
    EXPECT_EQ(atlas.rects[1][0].w, 6);
    EXPECT_EQ(atlas.rects[0][0].w, 3);
    const std::string json = AtlasJson(atlas);
    EXPECT_NE(json.find("\"names\": [\"B\", \"a_1\", \"b\"]"), std::string::npos);

    // Adding a name twice is accepted; the refusal comes from BuildAtlas.
    b.Add("b", 2, 2, fill);
    EXPECT_THROW(BuildAtlas(b), std::runtime_error);
}

TEST(CutIntoStrips, ABigImageGoesInStripsOfAboutTwoMillionPixels) {
    const struct {
        int width, height, strips;
    } cases[] = {{100, 100, 1}, {2048, 1024, 1}, {2048, 1025, 2}, {4052, 2960, 6}, {8192, 8192, 16}};
    for (const auto& c : cases) {
        PackedAtlas atlas;
        // Only the size is set, as the count does not depend on the pixels.
        atlas.images[1].width = c.width;
        atlas.images[1].height = c.height;
        CutIntoStrips(atlas);
        EXPECT_EQ(atlas.strips[1], c.strips) << c.width << "x" << c.height;
        EXPECT_EQ(atlas.strips[0], 1) << "an empty image is one file";
    }
}

// An opaque PNG's pixels as RGBA rows, read through cairo (empty when it cannot be read).
std::vector<uint8_t> ReadOpaquePng(const std::filesystem::path& file, int& width, int& height) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    std::vector<uint8_t> rgba;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t p;
                // Rows may be padded, so they are found by stride. The copy reads the pixel
                // without assuming alignment.
                std::memcpy(&p, data + y * stride + x * 4, 4);
                // Cairo keeps a pixel as one 32-bit number with alpha in the top byte, then red,
                // green and blue; these shifts give RGBA on any byte order.
                for (int shift : {16, 8, 0, 24}) rgba.push_back(uint8_t(p >> shift));
            }
    }
    // Cairo returns a surface object even when reading fails, so it is destroyed on both paths.
    cairo_surface_destroy(s);
    return rgba;
}

// The strips read back into the image; files of another cut never stay beside the new ones
// (the install copies the whole folder).
TEST(WriteAtlas, WritesStripsAndRemovesAnEarlierCut) {
    // The game's test folders live in a library this tool's tests do not link.
    std::string pattern = (std::filesystem::temp_directory_path() / "artgen-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    struct Remove {
        std::filesystem::path path;
        // A destructor also runs when an ASSERT leaves the test early.
        ~Remove() { std::filesystem::remove_all(path); }
    } removeRoot{root};
    const std::filesystem::path atlases = root / "Atlases";
    PackedAtlas atlas;
    atlas.name = "T";
    for (int d = 0; d < 2; ++d) {
        Image& image = atlas.images[d];
        image.width = 4 * (d + 1);
        image.height = 3 * (d + 1);
        image.rgba.resize(size_t(image.width) * image.height * 4);
        for (size_t i = 0; i < image.rgba.size(); ++i)
            image.rgba[i] = i % 4 == 3 ? 255 : uint8_t(i * 5);  // opaque: stored as it is
    }
    const auto exists = [&](const std::string& name) {
        return std::filesystem::exists(atlases / name);
    };
    std::filesystem::create_directories(atlases);
    // Leftovers of each kind: an uncut file, strips numbered past the new count, and a strip of
    // the image that is now whole.
    for (const char* stale : {"T_2x.png", "T_2x.3.png", "T_2x.15.png", "T.0.png"})
        std::ofstream(atlases / stale) << "an earlier cut";
    // Six rows in three strips make two rows each.
    atlas.strips[1] = 3;
    WriteAtlas(atlas, root);
    for (const char* name : {"T.png", "T_2x.0.png", "T_2x.1.png", "T_2x.2.png", "T.json"})
        EXPECT_TRUE(exists(name)) << name;
    for (const char* name : {"T_2x.png", "T_2x.3.png", "T_2x.15.png", "T.0.png"})
        EXPECT_FALSE(exists(name)) << name;
    std::vector<uint8_t> rows;
    for (int i = 0; i < 3; ++i) {
        int w = 0, h = 0;
        const std::vector<uint8_t> strip =
            ReadOpaquePng(atlases / ("T_2x." + std::to_string(i) + ".png"), w, h);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 2) << "rows shared out evenly";
        // Joined in the order of their numbers, the strips must give the whole image again.
        rows.insert(rows.end(), strip.begin(), strip.end());
    }
    EXPECT_TRUE(rows == atlas.images[1].rgba);
    EXPECT_NE(AtlasJson(atlas).find("\"strips\": [1, 3]"), std::string::npos);

    // The other way round: going back to a single file must remove the numbered strips.
    atlas.strips[1] = 1;
    WriteAtlas(atlas, root);
    EXPECT_TRUE(exists("T_2x.png"));
    for (const char* name : {"T_2x.0.png", "T_2x.1.png", "T_2x.2.png"}) EXPECT_FALSE(exists(name));
}

}  // namespace
}  // namespace artgen
