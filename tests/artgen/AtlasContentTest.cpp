// Checks the generated atlases against the names the game asks for, their packing and masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "AtlasWriter.h"
#include "GameNames.h"
#include "InterfaceArt.h"

namespace artgen {
namespace {

// Building an atlas renders every picture, so each one is built once for all tests.
const PackedAtlas& Built(const std::string& name) {
    // Entries of a std::map stay where they are when others are added, so tests may hold the
    // returned references while further atlases are built.
    static std::map<std::string, PackedAtlas> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    AtlasBuilder b(name);
    // The flag picks the night pictures. The same choice by name is repeated in
    // BuildingTwiceGivesTheSameBytes, so a new atlas has to be added in both places.
    if (name == "PellixAtlas") AddInterfacePictures(b, false);
    if (name == "PellixAtlasNight") AddInterfacePictures(b, true);
    if (name == "PellixAtlasPre") AddFinalePictures(b);
    if (name == "PellixGlyphs") AddGlyphPictures(b);
    return cache.emplace(name, BuildAtlas(b)).first->second;
}

// The built pictures are exactly the game's list, in the order the game indexes them.
class AtlasNames : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasNames, MatchTheGameListExactly) {
    const PackedAtlas& a = Built(GetParam());
    const std::optional<std::vector<std::string>> listed = GameNames(GetParam());
    ASSERT_TRUE(listed.has_value());
    // Compares order as well as content: a picture in the wrong place would shift the index of
    // those after it.
    EXPECT_EQ(a.names, *listed);
    EXPECT_NO_THROW(CheckAgainstGameNames(a));
    // Rectangles are matched to names by position, at the normal density (0) and the double one
    // (1).
    EXPECT_EQ(a.rects[0].size(), a.names.size());
    EXPECT_EQ(a.rects[1].size(), a.names.size());
}

INSTANTIATE_TEST_SUITE_P(All, AtlasNames,
                         ::testing::Values("PellixAtlas", "PellixAtlasNight", "PellixAtlasPre"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Names each case after its atlas, where gtest would otherwise use a
                             // bare number. Such names may hold only letters, digits and
                             // underscores.
                             return std::string(info.param);
                         });

TEST(GameNameCheck, AMissingOrExtraPictureFailsByName) {
    const PackedAtlas& built = Built("PellixAtlasPre");
    // Works on a copy, as the built atlas is shared with the other tests.
    PackedAtlas missing = built;  // the check reads only the name list
    missing.names.erase(std::find(missing.names.begin(), missing.names.end(), "spinner_192"));
    try {
        CheckAgainstGameNames(missing);
        // Reached only when nothing was thrown. The try block is written out because the message
        // is checked too, which EXPECT_THROW cannot do.
        ADD_FAILURE() << "a missing picture passed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("listed but not drawn: spinner_192"),
                  std::string::npos)
            << e.what();
    }
    PackedAtlas extra = built;
    extra.names.push_back("end_12288Card");
    try {
        CheckAgainstGameNames(extra);
        ADD_FAILURE() << "an extra picture passed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("drawn but not listed: end_12288Card"),
                  std::string::npos)
            << e.what();
    }
    // The glyph atlas is looked up by name: it has no index list to match.
    EXPECT_FALSE(GameNames("PellixGlyphs").has_value());
    EXPECT_NO_THROW(CheckAgainstGameNames(Built("PellixGlyphs")));
}

class AtlasLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasLayout, RectanglesArePaddedInsideAndDensitiesAgree) {
    const PackedAtlas& a = Built(GetParam());
    for (int d = 0; d < 2; ++d) {
        const Image& img = a.images[d];
        // The normal image may be half as wide as the double one, which alone may use the full
        // limit.
        EXPECT_LE(img.width, d ? kMaxAtlasSize : kMaxAtlasSize / 2);
        const std::vector<Rect>& rs = a.rects[d];
        for (size_t i = 0; i < rs.size(); ++i) {
            EXPECT_GE(rs[i].x, 1) << a.names[i];
            EXPECT_GE(rs[i].y, 1) << a.names[i];
            EXPECT_LE(rs[i].x + rs[i].w + 1, img.width) << a.names[i];
            EXPECT_LE(rs[i].y + rs[i].h + 1, img.height) << a.names[i];
            for (size_t j = 0; j < i; ++j) {
                const Rect &p = rs[i], &q = rs[j];
                // Apart means at least one free column or row between them: a rectangle at x 1, 10
                // wide, covers 1 to 10, so its neighbour may start at 12 but not at 11.
                const bool apart = p.x + p.w + 1 <= q.x || q.x + q.w + 1 <= p.x ||
                                   p.y + p.h + 1 <= q.y || q.y + q.h + 1 <= p.y;
                EXPECT_TRUE(apart) << a.names[i] << " touches " << a.names[j];
            }
        }
    }
    for (size_t i = 0; i < a.names.size(); ++i) {
        const Rect& r1 = a.rects[0][i];
        const Rect& r2 = a.rects[1][i];
        EXPECT_EQ(r2.w, 2 * r1.w) << a.names[i];
        EXPECT_EQ(r2.h, 2 * r1.h) << a.names[i];
        const Image normal = Crop(a.images[0], r1);
        const Image fromDouble = Downsample2x(Crop(a.images[1], r2));
        // The normal picture must be the halved double one byte for byte, not drawn separately.
        EXPECT_EQ(normal.rgba, fromDouble.rgba) << a.names[i];
        // Every picture shows something.
        bool visible = false;
        // Steps through the alpha bytes, every fourth from 3, and stops at the first that is not
        // zero.
        for (size_t k = 3; k < normal.rgba.size() && !visible; k += 4) visible = normal.rgba[k] > 0;
        EXPECT_TRUE(visible) << a.names[i] << " is empty";
    }
    // The gap around each rectangle stays transparent, so sampling never bleeds.
    const Image& img = a.images[1];
    for (const Rect& r : a.rects[1]) {
        for (int x = r.x - 1; x <= r.x + r.w; ++x) {
            // Looks at the rows just above and below, corners included. The margin of one pixel
            // tested above keeps these coordinates inside the image.
            for (int y : {r.y - 1, r.y + r.h}) {
                EXPECT_EQ(img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3], 0);
            }
        }
    }
}

TEST_P(AtlasLayout, BuildingTwiceGivesTheSameBytes) {
    // Builds afresh rather than through Built, which would hand back the cached atlas to be
    // compared with itself.
    AtlasBuilder b(GetParam());
    const std::string name = GetParam();
    if (name == "PellixAtlas") AddInterfacePictures(b, false);
    if (name == "PellixAtlasNight") AddInterfacePictures(b, true);
    if (name == "PellixAtlasPre") AddFinalePictures(b);
    if (name == "PellixGlyphs") AddGlyphPictures(b);
    const PackedAtlas again = BuildAtlas(b);
    const PackedAtlas& first = Built(name);
    EXPECT_EQ(again.images[1].rgba, first.images[1].rgba);
    // The JSON text covers the names as well as the pixels compared above, so an unstable order
    // would show here.
    EXPECT_EQ(AtlasJson(again), AtlasJson(first));
}

INSTANTIATE_TEST_SUITE_P(All, AtlasLayout,
                         ::testing::Values("PellixAtlas", "PellixAtlasNight", "PellixAtlasPre",
                                           "PellixGlyphs"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST(AtlasContent, MasksTheGameTintsAreWhite) {
    // Stamps, raising walls, dots and the white square are tinted by vertex colour, so they
    // must carry no hue of their own.
    const PackedAtlas& a = Built("PellixAtlas");
    for (size_t i = 0; i < a.names.size(); ++i) {
        const std::string& n = a.names[i];
        const bool mask = n.rfind("pellix_scorenum_", 0) == 0 || n.ends_with("_white") ||
                          n == "pellix_statDot" || n == "pellix_stats_endcap" ||
                          n == "pellix_stats_barcap" ||
                          n == "pellix_score_triSymbol" || n.rfind("pellix_token_circle", 0) == 0;
        if (!mask) continue;
        const std::vector<uint8_t> px = Unpremultiply(Crop(a.images[1], a.rects[1][i]));
        for (size_t k = 0; k < px.size(); k += 4) {
            // Faint pixels are skipped, since dividing by a small alpha magnifies rounding: at
            // alpha 2, a stored 1 comes back as about 128.
            if (px[k + 3] < 128) continue;
            // Equal channels mean no hue, so a grey shade passes too.
            EXPECT_EQ(px[k], px[k + 1]) << n;
            EXPECT_EQ(px[k + 1], px[k + 2]) << n;
            // One coloured pixel is enough to report a picture; going on would print a failure for
            // each of its pixels.
            if (px[k] != px[k + 1] || px[k + 1] != px[k + 2]) break;
        }
    }
}

TEST(AtlasContent, EveryHintHasAWhiteTextVersion) {
    // A hint inside a text is tinted with the text's colour: its text version must exist and
    // be white, its symbols cut out rather than painted.
    const PackedAtlas& a = Built("PellixGlyphs");
    auto index = [&a](const std::string& n) {
        // A name that is not found gives the size of the list, which the ASSERT_LT below turns
        // into a failure before it is used as an index.
        return std::find(a.names.begin(), a.names.end(), n) - a.names.begin();
    };
    for (const std::string& n : a.names) {
        // Text versions are reached through their plain hint, so they need no partner of their
        // own.
        if (n.starts_with("text_")) continue;
        const size_t i = size_t(index("text_" + n));
        ASSERT_LT(i, a.names.size()) << n << " has no text version";
        const std::vector<uint8_t> px = Unpremultiply(Crop(a.images[1], a.rects[1][i]));
        size_t opaque = 0, clear = 0;
        for (size_t k = 0; k < px.size(); k += 4) {
            opaque += px[k + 3] == 255;
            clear += px[k + 3] == 0;
            if (px[k + 3] < 128) continue;
            // Allows one step below 255 for rounding when the alpha is divided out.
            ASSERT_GE(std::min({px[k], px[k + 1], px[k + 2]}), 254) << a.names[i];
        }
        // There are four bytes to a pixel, so this asks for more than a quarter of the pixels:
        // over 400 in a picture of 40 by 40. The clear pixels below show that it is not a filled
        // block.
        EXPECT_GT(opaque, px.size() / 4 / 4) << a.names[i];
        EXPECT_GT(clear, 0u) << a.names[i];
    }
}

}  // namespace
}  // namespace artgen
