// The atlas gallery drawn by the headless game under both palettes, checked by probing pixels
// against the atlas images themselves: each probed picture must show its own art, from the night
// image where the night palette has one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/PaletteTables.h"
#include "engine/Texture.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// One picture as the gallery's log reports it: x and y are the screenshot pixel to probe, and
// scale is the drawn size relative to the atlas.
struct Cell {
    std::string name;
    int x = 0, y = 0;
    float scale = 1;
};

// Pairs an atlas picture with its name table. Each entry of rects holds x, y, width and height in
// atlas pixels.
struct AtlasImage {
    Texture image;
    std::map<std::string, std::array<int, 4>> rects;
    // Returns false when either file cannot be read or the JSON does not parse, which SetUp turns
    // into a failure with advice.
    bool Load(const std::string& name) {
        const std::string base = test::AssetDir() + "/Atlases/" + name;
        std::ifstream in(base + ".json");
        if (!in || !image.LoadFile(base + ".png")) return false;
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions switched off, bad JSON gives a discarded value, which is tested next.
        const auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) return false;
        const auto& names = j["names"];
        // The rectangles are one flat list with four numbers per name, in the order of the names:
        // the name at index 2 owns entries 8 to 11.
        const auto& r = j["rects"][0];
        for (size_t i = 0; i < names.size(); ++i)
            rects[names[i]] = {r[i * 4], r[i * 4 + 1], r[i * 4 + 2], r[i * 4 + 3]};
        return true;
    }
    // The colour at the picture's centre when a neighbourhood of `radius` pixels is one opaque
    // colour (so a scaled, filtered drawing of it shows that colour too).
    bool UniformCentre(const std::string& name, int radius, uint32_t& rgba) const {
        const auto it = rects.find(name);
        if (it == rects.end()) return false;
        const auto [x, y, w, h] = it->second;
        const int cx = x + w / 2, cy = y + h / 2;
        // The sampled square must fit inside the picture, or it would read a neighbour in the
        // atlas. A radius of 4 needs at least 10 pixels each way.
        if (w < 2 * radius + 2 || h < 2 * radius + 2) return false;
        rgba = image.Pixel(cx, cy);
        // The lowest byte is alpha. A translucent centre would blend with the background and could
        // not be predicted from the atlas alone.
        if ((rgba & 0xFF) != 0xFF) return false;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (image.Pixel(cx + dx, cy + dy) != rgba) return false;
        return true;
    }
};

// Compares red, green and blue, each within the tolerance. The loop starts at bit 8 and so leaves
// alpha out.
bool Close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Packs red in the top byte and alpha in the lowest, the layout that Texture::Pixel returns.
uint32_t Rgba(Color c) {
    const Color32 q = Color32::From(c);
    return uint32_t(q.r) << 24 | uint32_t(q.g) << 16 | uint32_t(q.b) << 8 | q.a;
}

// Picks the gallery's lines out of the program's error output. A line counts only if all six
// values are read. The column and row are parsed to reach the later fields and then dropped.
std::vector<Cell> ParseCells(const std::string& err) {
    std::vector<Cell> cells;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        // One byte more than the 127 characters sscanf may store, for the terminating zero.
        char name[128];
        int col, row, x, y;
        float scale;
        if (std::sscanf(line.c_str(), "gallery: %127s cell %d %d at %d %d scale %f", name, &col,
                        &row, &x, &y, &scale) == 6)
            cells.push_back({name, x, y, scale});
    }
    return cells;
}

class GalleryScreenshotTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no probe meets a half-loaded
    // atlas.
    void SetUp() override {
        if (!day.Load("PellixAtlas") || !night.Load("PellixAtlasNight"))
            FAIL()
                << "the atlases are not built in " << test::AssetDir()
                << " (build the assets target, or point PELLIX_ASSET_DIR at a build that has them)";
    }
    // Runs the gallery and returns the screenshot and the cells.
    void Shoot(const std::string& look, Texture& shot, std::vector<Cell>& cells) {
        const std::string file = dir.File("gallery-" + look + ".png");
        const auto r = test::RunProcess({test::GameBinary(), "--headless", "--tutorial-done", "--data-dir", dir.path(),
                                         "--frames", "3", "--gallery", "atlas", "PellixAtlas", look,
                                         "--screenshot", file});
        // A failed ASSERT only leaves Shoot, so the caller has to check HasFatalFailure before it
        // uses the screenshot or the cells.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("CANNOT FIND"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
        ASSERT_TRUE(shot.LoadFile(file));
        cells = ParseCells(r.err);
        // The day atlas sets the count for both looks: under night, too, every day picture needs a
        // cell, whether or not it has night art.
        ASSERT_EQ(cells.size(), day.rects.size());
        // For looking at them: PELLIX_KEEP_SCREENSHOTS=/some/folder.
        if (const char* keep = std::getenv("PELLIX_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file, std::string(keep) + "/gallery-" + look + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    AtlasImage day, night;
    test::TempDir dir;
};

TEST_F(GalleryScreenshotTest, BothPalettesShowTheirOwnArt) {
    for (const std::string look : {"day", "night"}) {
        Texture shot;
        std::vector<Cell> cells;
        Shoot(look, shot, cells);
        if (HasFatalFailure()) return;
        const Color bg =
            look == "day" ? PaletteTables::kDayBackground : PaletteTables::kNightBackground;
        // The pixel next to the top-left corner shows the bare background.
        EXPECT_TRUE(Close(shot.Pixel(1, 1), Rgba(bg), 2)) << look << std::hex << shot.Pixel(1, 1);

        int probed = 0, fromNight = 0;
        for (const Cell& c : cells) {
            // A picture without a night version is expected to show its day art under the night
            // palette.
            const bool useNight = look == "night" && night.rects.count(c.name);
            const AtlasImage& src = useNight ? night : day;
            uint32_t expected = 0;
            // The smaller a picture is drawn, the more atlas pixels blend into one screen pixel,
            // so the plain area must grow. Scale 1 gives a radius of 3 + 1 = 4, and scale 0.5
            // gives 5 + 1 = 6.
            const int radius = static_cast<int>(std::ceil(2.5f / c.scale)) + 1;
            if (!src.UniformCentre(c.name, radius, expected)) continue;
            ++probed;
            const uint32_t got = shot.Pixel(c.x, c.y);
            EXPECT_TRUE(Close(got, expected, 6))
                << look << " " << c.name << " at " << c.x << "," << c.y << std::hex << ": got "
                << got << " expected " << expected;
            uint32_t dayColour = 0;
            // Counts only pictures whose day and night colours differ by more than 12 in some
            // channel. As a match allows 6, a pixel that matches the night art cannot also match
            // the day art.
            if (useNight && day.UniformCentre(c.name, radius, dayColour) &&
                !Close(dayColour, expected, 12))
                ++fromNight;
        }
        // Pictures without a plain centre are skipped, so these minimum counts stop the test from
        // passing with little or nothing compared.
        EXPECT_GE(probed, 10) << look;
        if (look == "night") {
            EXPECT_GE(fromNight, 3);
        }
    }
}

}  // namespace
}  // namespace pellix
