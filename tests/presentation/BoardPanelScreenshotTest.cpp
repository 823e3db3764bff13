// The board's backing panel as the headless game draws it, at phone, tablet and desktop window
// shapes, at double density and in both looks: every point of the panel that nothing else covers
// shows the panel's colour, and the room's colour begins just outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/PaletteTables.h"
#include "engine/Texture.h"
#include "game/Pellix.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

constexpr float kPanelMargin = 12;  // board units the backing reaches beyond the cells
// Cards overhang their cell by up to 6 units, so the outer band of the margin is bare panel.
constexpr float kInnerInset = 4, kOuterInset = 1.5f;  // board units in from the panel's edge
constexpr float kMinInsetPixels = 1.5f;               // an edge pixel may be partly covered
constexpr float kOutsidePixels = 2;                   // beyond the edge: the room
constexpr int kPointsPerSide = 16;
constexpr int kTolerance = 3;
// A fresh device opens on the title screen; Enter plays once it takes input (1.8 s).
constexpr int kPlayFrame = 110;
constexpr int kShotFrame = kPlayFrame + 90;  // the deal has settled

struct Case {
    const char* size;  // nullptr: the default window
    const char* dpi;   // nullptr: the system's
    const char* palette;
};

std::string Name(const Case& c) {
    std::string name = c.size ? c.size : "default";
    if (c.dpi) name += std::string("_dpi") + c.dpi;
    return name + "_" + c.palette;
}
// For test names and messages: "1080x1920_night" rather than the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(c);
}
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return Name(info.param);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb ToRgb(Color c) {
    const Color32 q = Color32::From(c);
    return {q.r, q.g, q.b};
}

Rgb PixelAt(const Texture& shot, float x, float y) {
    const uint32_t p = shot.Pixel(int(x), int(y));
    return {int(p >> 24 & 0xFF), int(p >> 16 & 0xFF), int(p >> 8 & 0xFF)};
}

bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

std::string Describe(Rgb c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
    return s;
}

struct Probe {
    float x, y;
    const char* where;
};

class BoardPanelScreenshot : public ::testing::TestWithParam<Case> {
protected:
    test::TempDir dir;
};

TEST_P(BoardPanelScreenshot, ShowsThePanelColourWhereverNothingCoversIt) {
    const Case& c = GetParam();
    const std::string shotFile = dir.File("panel.png"), scriptFile = dir.File("panel.txt");
    std::ofstream(scriptFile) << "@" << kPlayFrame << " key down Return\n@" << kPlayFrame + 2
                              << " key up Return\n"
                              << "@" << kShotFrame << " state\n@" << kShotFrame << " screenshot "
                              << shotFile << "\n@" << kShotFrame + 1 << " quit\n";
    std::vector<std::string> args{test::GameBinary(), "--headless", "--tutorial-done", "--seed",   "4",
                                  "--data-dir",       dir.path(),   "--script", scriptFile,
                                  "--palette",        c.palette};
    if (c.size) args.insert(args.end(), {"--size", c.size});
    if (c.dpi) args.insert(args.end(), {"--dpi", c.dpi});
    const auto run = test::RunProcess(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto state = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')), nullptr, false);
    ASSERT_TRUE(state.is_object() && state.contains("game")) << run.out;
    Texture shot;
    ASSERT_TRUE(shot.LoadFile(shotFile));
    if (const char* keep = std::getenv("PELLIX_KEEP_SCREENSHOTS"))
        std::filesystem::copy_file(shotFile, std::string(keep) + "/panel-" + Name(c) + ".png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Where the panel is, from the board's centre and cell size on screen.
    const auto& layout = state["game"]["layout"];
    const float cx = layout["center"][0], cy = layout["center"][1];
    const float cellW = layout["cellWidth"], cellH = layout["cellHeight"];
    const float unit = cellW / float(Pellix::kSlotWidth);
    const float halfW = 2 * cellW + kPanelMargin * unit, halfH = 2 * cellH + kPanelMargin * unit;
    const float left = cx - halfW, right = cx + halfW, top = cy - halfH, bottom = cy + halfH;

    std::vector<Probe> inside, outside;
    for (const float units : {kOuterInset, kInnerInset}) {
        const float d = std::max(units * unit, kMinInsetPixels);
        for (int k = 0; k <= kPointsPerSide; ++k) {
            const float t = float(k) / kPointsPerSide;
            const float x = left + d + t * (right - left - 2 * d);
            const float y = top + d + t * (bottom - top - 2 * d);
            inside.push_back({left + d, y, "left margin"});
            inside.push_back({right - d, y, "right margin"});
            inside.push_back({x, top + d, "top margin"});
            inside.push_back({x, bottom - d, "bottom margin"});
        }
    }
    // Between the cells: the corners shared by four empty cells (cell x + 4 y, y = 0 at the
    // bottom), well away from any card. The seed deals one such corner.
    const auto& cells = state["game"]["cells"];
    auto empty = [&](int x, int y) { return cells[x + 4 * y] == 0; };
    for (int i = 1; i < 4; ++i)
        for (int j = 1; j < 4; ++j)
            if (empty(i - 1, j - 1) && empty(i, j - 1) && empty(i - 1, j) && empty(i, j))
                inside.push_back({cx + (i - 2) * cellW, cy - (j - 2) * cellH, "between cells"});
    for (int k = 1; k < 4; ++k) {
        const float t = k / 4.0f;
        const float x = left + t * (right - left), y = top + t * (bottom - top);
        outside.push_back({left - kOutsidePixels, y, "left of the panel"});
        outside.push_back({right + kOutsidePixels, y, "right of the panel"});
        outside.push_back({x, top - kOutsidePixels, "above the panel"});
        outside.push_back({x, bottom + kOutsidePixels, "below the panel"});
    }

    const bool night = std::string(c.palette) == "night";
    const PaletteTables::Table& table = night ? PaletteTables::kNight : PaletteTables::kDay;
    const Rgb panel = ToRgb(Color::Lerp(table[int(PellixColor::COLOR_BOARD)], Color::White(),
                                        PaletteTables::kBoardBackingWhiten));
    const Rgb room = ToRgb(table[int(PellixColor::COLOR_BG)]);
    auto check = [&](const std::vector<Probe>& probes, Rgb want) {
        int wrong = 0;
        for (const Probe& p : probes) {
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < shot.width && p.y < shot.height)
                << p.where << " at " << p.x << ", " << p.y << " is off the screenshot";
            const Rgb got = PixelAt(shot, p.x, p.y);
            if (Near(got, want)) continue;
            if (++wrong <= 5)
                ADD_FAILURE() << p.where << " at " << int(p.x) << ", " << int(p.y) << ": "
                              << Describe(got) << ", want " << Describe(want);
        }
        EXPECT_EQ(wrong, 0) << "of " << probes.size() << " points";
    };
    check(inside, panel);
    check(outside, room);
}

// The phone shapes, a tall tablet, desktop windows both ways, a small window and a dense screen.
constexpr Case kCases[] = {
    {"1080x1920", nullptr, "day"}, {"1080x1920", nullptr, "night"},
    {"720x1600", nullptr, "day"},  {"720x1600", nullptr, "night"},
    {"2560x1440", nullptr, "day"}, {"2560x1440", nullptr, "night"},
    {"1440x2560", nullptr, "day"}, {"1440x2560", nullptr, "night"},
    {nullptr, nullptr, "day"},     {nullptr, nullptr, "night"},
    {"1920x1080", nullptr, "day"}, {"1920x1080", nullptr, "night"},
    {"480x640", nullptr, "day"},   {"480x640", nullptr, "night"},
    {nullptr, "300", "day"},       {nullptr, "300", "night"},
};
INSTANTIATE_TEST_SUITE_P(WindowShapes, BoardPanelScreenshot, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace pellix
