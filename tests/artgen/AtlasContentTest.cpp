// Checks the generated atlases against the names the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "AtlasWriter.h"
#include "InterfaceArt.h"

namespace artgen {
namespace {

std::set<std::string> DayInterfaceNames() {
    std::set<std::string> n;
    for (const char* s : {"audio_off",
                          "audio_on",
                          "circle",
                          "dialogBL",
                          "dialogMT",
                          "dialogTL",
                          "dialog_highlightBL",
                          "dialog_highlightMT",
                          "dialog_highlightTL",
                          "freeBorderCap",
                          "freeBorderCorner",
                          "freeBorderMid",
                          "glyphs",
                          "newcard_corner",
                          "next",
                          "nextStatusBar",
                          "option_highlight",
                          "preview",
                          "previewBIG",
                          "score",
                          "score_back",
                          "score_back_bottom",
                          "score_back_fill",
                          "score_gray",
                          "slot",
                          "slot_dead",
                          "slot_highlighted",
                          "snapColorOffDN",
                          "snapColorOn",
                          "snapColorOnDN",
                          "walls_corner",
                          "walls_horizontal",
                          "walls_vertical"})
        n.insert(std::string("pellix_bg_") + s);
    for (const char* s : {"audio_musicOff",
                          "audio_musicOffDN",
                          "audio_musicOn",
                          "audio_musicOnDN",
                          "audio_sfxOff",
                          "audio_sfxOffDN",
                          "audio_sfxOn",
                          "audio_sfxOnDN",
                          "back",
                          "backDN",
                          "backOn",
                          "backOnDN",
                          "batteryOff",
                          "batteryOffDN",
                          "batteryOn",
                          "batteryOnDN",
                          "bigblue",
                          "bigblueDN",
                          "bigorange",
                          "bigorangeDN",
                          "bigred",
                          "bigredDN",
                          "boostArrow",
                          "boostOff",
                          "boostOffDN",
                          "boostOn",
                          "boostOnDN",
                          "challenges",
                          "challengesDN",
                          "gamecenter",
                          "gamecenterDN",
                          "gamecircle",
                          "gamecircleDN",
                          "googleplayservices",
                          "googleplayservicesDN",
                          "googleplus",
                          "googleplusDN",
                          "icon_appstore",
                          "icon_googleachievements",
                          "menu",
                          "menuDN",
                          "music",
                          "nightOff",
                          "nightOffDN",
                          "nightOn",
                          "nightOnDN",
                          "quit",
                          "quitDN",
                          "retry",
                          "retryDN",
                          "savescore",
                          "savescoreDN",
                          "savescoreOn",
                          "savescoreOnDN",
                          "share",
                          "shareDN",
                          "snapColorOff",
                          "snapColorOffDN",
                          "snapColorOn",
                          "snapColorOnDN",
                          "stats",
                          "statsDN",
                          "statusBarOff",
                          "statusBarOffDN",
                          "statusBarOn",
                          "statusBarOnDN",
                          "tut",
                          "tutDN",
                          "twitter",
                          "twitterDN",
                          "website",
                          "websiteDN"})
        n.insert(std::string("pellix_btn_") + s);
    for (const char* s : {"1", "1BIG", "2", "2BIG", "3", "3BIG"})
        n.insert(std::string("pellix_pre_") + s);
    for (const char* s : {"rankA", "rankB", "rankC", "triSymbol"})
        n.insert(std::string("pellix_score_") + s);
    for (int r = 1; r <= 13; ++r) n.insert("pellix_scorenum_rank" + std::to_string(r));
    for (const char* s : {"pellix_glimmerjar_icon", "pellix_soundtrack_icon", "pellix_statDot",
                          "pellix_stats_endcap", "pellix_token_circle", "pellix_token_circle_small",
                          "pellix_wall_raising_corner", "pellix_wall_raising_corner_white",
                          "pellix_wall_raising_horizontal_white",
                          "pellix_wall_raising_vertical_white", "pellix_white"})
        n.insert(s);
    return n;
}

std::set<std::string> NightInterfaceNames() {
    std::set<std::string> n = DayInterfaceNames();
    for (const char* s :
         {"pellix_bg_circle", "pellix_bg_previewBIG", "pellix_bg_snapColorOffDN",
          "pellix_bg_snapColorOn", "pellix_bg_snapColorOnDN", "pellix_btn_challenges",
          "pellix_btn_challengesDN", "pellix_score_triSymbol", "pellix_statDot",
          "pellix_stats_endcap", "pellix_token_circle", "pellix_token_circle_small"})
        n.erase(s);
    for (const char* s :
         {"pellix_bg_nextBG", "pellix_bg_nextBIG", "pellix_bg_previewBG", "pellix_scorenum_13"})
        n.insert(s);
    return n;
}

std::set<std::string> FinaleNames() {
    std::set<std::string> n = {"end_finalCard", "end_propoTri", "spinner_192", "pellix_white"};
    for (int v = 3; v <= 6144; v *= 2) n.insert("end_" + std::to_string(v) + "Card");
    return n;
}

// Building an atlas renders every picture, so each one is built once for all tests.
const PackedAtlas& Built(const std::string& name) {
    static std::map<std::string, PackedAtlas> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    AtlasBuilder b(name);
    if (name == "PellixAtlas") AddInterfacePictures(b, false);
    if (name == "PellixAtlasNight") AddInterfacePictures(b, true);
    if (name == "PellixAtlasPre") AddFinalePictures(b);
    if (name == "PellixGlyphs") AddGlyphPictures(b);
    return cache.emplace(name, BuildAtlas(b)).first->second;
}

struct NameCase {
    const char* atlas;
    std::set<std::string> (*names)();
    size_t count;
};

class AtlasNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AtlasNames, MatchTheListExactly) {
    const PackedAtlas& a = Built(GetParam().atlas);
    const std::set<std::string> expected = GetParam().names();
    EXPECT_EQ(expected.size(), GetParam().count);
    EXPECT_EQ(std::set<std::string>(a.names.begin(), a.names.end()), expected);
    EXPECT_TRUE(std::is_sorted(a.names.begin(), a.names.end()));
    EXPECT_EQ(a.rects[0].size(), a.names.size());
    EXPECT_EQ(a.rects[1].size(), a.names.size());
}

INSTANTIATE_TEST_SUITE_P(All, AtlasNames,
                         ::testing::Values(NameCase{"PellixAtlas", DayInterfaceNames, 139},
                                           NameCase{"PellixAtlasNight", NightInterfaceNames, 131},
                                           NameCase{"PellixAtlasPre", FinaleNames, 16}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.atlas);
                         });

class AtlasLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasLayout, RectanglesArePaddedInsideAndDensitiesAgree) {
    const PackedAtlas& a = Built(GetParam());
    for (int d = 0; d < 2; ++d) {
        const Image& img = a.images[d];
        EXPECT_LE(img.width, d ? kMaxAtlasSize : kMaxAtlasSize / 2);
        const std::vector<Rect>& rs = a.rects[d];
        for (size_t i = 0; i < rs.size(); ++i) {
            EXPECT_GE(rs[i].x, 1) << a.names[i];
            EXPECT_GE(rs[i].y, 1) << a.names[i];
            EXPECT_LE(rs[i].x + rs[i].w + 1, img.width) << a.names[i];
            EXPECT_LE(rs[i].y + rs[i].h + 1, img.height) << a.names[i];
            for (size_t j = 0; j < i; ++j) {
                const Rect &p = rs[i], &q = rs[j];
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
        EXPECT_EQ(normal.rgba, fromDouble.rgba) << a.names[i];
        // Every picture shows something.
        bool visible = false;
        for (size_t k = 3; k < normal.rgba.size() && !visible; k += 4) visible = normal.rgba[k] > 0;
        EXPECT_TRUE(visible) << a.names[i] << " is empty";
    }
    // The gap around each rectangle stays transparent, so sampling never bleeds.
    const Image& img = a.images[1];
    for (const Rect& r : a.rects[1]) {
        for (int x = r.x - 1; x <= r.x + r.w; ++x) {
            for (int y : {r.y - 1, r.y + r.h}) {
                EXPECT_EQ(img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3], 0);
            }
        }
    }
}

TEST_P(AtlasLayout, BuildingTwiceGivesTheSameBytes) {
    AtlasBuilder b(GetParam());
    const std::string name = GetParam();
    if (name == "PellixAtlas") AddInterfacePictures(b, false);
    if (name == "PellixAtlasNight") AddInterfacePictures(b, true);
    if (name == "PellixAtlasPre") AddFinalePictures(b);
    if (name == "PellixGlyphs") AddGlyphPictures(b);
    const PackedAtlas again = BuildAtlas(b);
    const PackedAtlas& first = Built(name);
    EXPECT_EQ(again.images[1].rgba, first.images[1].rgba);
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
                          n == "pellix_score_triSymbol" || n.rfind("pellix_token_circle", 0) == 0;
        if (!mask) continue;
        const std::vector<uint8_t> px = Unpremultiply(Crop(a.images[1], a.rects[1][i]));
        for (size_t k = 0; k < px.size(); k += 4) {
            if (px[k + 3] < 128) continue;
            EXPECT_EQ(px[k], px[k + 1]) << n;
            EXPECT_EQ(px[k + 1], px[k + 2]) << n;
            if (px[k] != px[k + 1] || px[k + 1] != px[k + 2]) break;
        }
    }
}

}  // namespace
}  // namespace artgen
