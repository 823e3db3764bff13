// The game's board of every rank drawn headless by our rasterizer and by SDL's own software
// geometry: the two pictures agree but for edges and texels moved by about a pixel (SDL cuts
// positions and texture coordinates down to whole pixels and texels). A path that loses a layer,
// mixes up channels or misplaces sprites differs far beyond that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/PictureCompare.h"
#include "engine/Texture.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

constexpr int kPlayFrame = 110;  // a fresh device opens on the title; Enter plays
constexpr int kBoardFrame = 150;
constexpr int kShotFrame = 200;  // every card has settled
constexpr int kTolerance = 8;    // rounding of blends and tints
// Measured: 5.8 % of the pixels differ, 2.9 % beyond a one-pixel shift (cards' rims, where SDL
// misplaces a stretched picture by two or three pixels).
constexpr double kMaxDiffering = 0.09, kMaxBeyondShift = 0.045;

void Shoot(const test::TempDir& dir, const std::string& name, bool sdlGeometry, Texture& t) {
    const std::string script = dir.File(name + ".txt"), shot = dir.File(name + ".png");
    std::ofstream(script) << "@" << kPlayFrame << " key down Return\n@" << kPlayFrame + 2
                          << " key up Return\n@" << kBoardFrame
                          << " board 1 2 3 6 12 24 48 96 192 384 768 1536 3072 6144 3 0 next 2\n@"
                          << kShotFrame << " screenshot " << shot << "\n@" << kShotFrame + 1
                          << " quit\n";
    if (sdlGeometry)
        setenv("PELLIX_SOFTWARE_DRAW", "sdl", 1);
    else
        unsetenv("PELLIX_SOFTWARE_DRAW");
    const auto run = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done",
                                       "--seed", "3", "--lang", "en", "--size", "480x640",
                                       "--data-dir", dir.File(name), "--script", script});
    unsetenv("PELLIX_SOFTWARE_DRAW");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(t.LoadFile(shot)) << shot;
}

TEST(DrawPathsScreenshot, OurRasterizerDrawsTheBoardAsSdlsGeometryDoesToWithinAPixel) {
    test::TempDir dir;
    Texture ours, sdl;
    Shoot(dir, "ours", false, ours);
    Shoot(dir, "sdl", true, sdl);
    ASSERT_EQ(ours.width, 480);
    ASSERT_EQ(ours.height, 640);
    ASSERT_EQ(sdl.width, ours.width);
    ASSERT_EQ(sdl.height, ours.height);
    const PictureDifference d =
        ComparePictures(ours.pixels.data(), sdl.pixels.data(), ours.width, ours.height, kTolerance);
    EXPECT_LT(double(d.differing) / double(d.pixels), kMaxDiffering);
    EXPECT_LT(double(d.beyondShift) / double(d.pixels), kMaxBeyondShift);
    // The board of every rank is a picture of many colours, not a cleared screen.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < ours.pixels.size(); i += 4 * 7)
        colours.insert(uint32_t(ours.pixels[i]) | uint32_t(ours.pixels[i + 1]) << 8 |
                       uint32_t(ours.pixels[i + 2]) << 16);
    EXPECT_GT(colours.size(), 500u);
}

}  // namespace
}  // namespace pellix
