// A window resized on a screen lays that screen out as a fresh start at the new size would:
// the same menus, every button in the same place, the board where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;

constexpr int kWidth = 1100, kHeight = 800;  // resized from the default 720x1280
constexpr int kSettle = 100;                 // frames after the resize before looking

struct Screen {
    const char* name;
    const char* lines;  // the way to the screen
    int resizeAt;
};

const char kPlay[] = "@110 key down Return\n@112 key up Return\n";

const Screen kScreens[] = {
    {"InPlay", "", 200},
    // The carousel is still on its way in; the bar it leaves must go.
    {"CarouselArriving", "@200 key down Escape\n@202 key up Escape\n", 215},
    // The question rises from the carousel, which is still shown beside it.
    {"QuestionLeavingTheCarousel",
     "@150 key down Escape\n@152 key up Escape\n@200 key down Escape\n@202 key up Escape\n", 215},
    {"Statistics", "@150 key down Tab\n@152 key up Tab\n", 300},
    // Game over: the bar's pieces have flown out of the window.
    {"GameOver",
     "@150 board 3 6 3 6  6 3 6 3  3 6 3 6  24 48 24 0 next 6\n"
     "@160 key down Right\n@162 key up Right\n",
     300},
};

// `window`: a real window under SDL's dummy video driver (no display needed), else headless.
json StateAfter(const Screen& s, bool resized, bool window = false) {
    test::TempDir dir;
    const int at = s.resizeAt + kSettle;
    std::string script = std::string(kPlay) + s.lines;
    if (resized)
        script += "@" + std::to_string(s.resizeAt) + " resize " + std::to_string(kWidth) + " " +
                  std::to_string(kHeight) + "\n";
    script += "@" + std::to_string(at) + " state\n";
    std::ofstream(dir.File("s.txt")) << script;
    const std::string size =
        resized ? "720x1280" : std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::vector<std::string> args = {test::GameBinary(), "--tutorial-done", "--seed", "1",
                                     "--size", size, "--data-dir", dir.File("data"),
                                     "--service-dir", dir.File("service"), "--script",
                                     dir.File("s.txt")};
    if (window) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else {
        args.insert(args.begin() + 1, "--headless");
    }
    const auto r = test::RunProcess(args);
    if (window) {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j["frame"] == at) return j;
    }
    ADD_FAILURE() << "no state at frame " << at << "\n" << r.err;
    return json::object();
}

std::map<std::string, json> ButtonsByName(const json& state) {
    std::map<std::string, json> out;
    for (const json& b : state["buttons"])
        out[b["menu"].get<std::string>() + "/" + b["name"].get<std::string>()] = b["rect"];
    return out;
}

class LiveResize : public ::testing::TestWithParam<Screen> {};

TEST_P(LiveResize, LaysTheScreenOutAsAFreshStartAtTheNewSize) {
    const json resized = StateAfter(GetParam(), true), fresh = StateAfter(GetParam(), false);
    ASSERT_TRUE(resized.contains("menus") && fresh.contains("menus"));
    EXPECT_EQ(resized["menus"], fresh["menus"]);
    const auto got = ButtonsByName(resized), want = ButtonsByName(fresh);
    ASSERT_FALSE(want.empty());
    for (const auto& [name, rect] : want) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(got.count(name));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got.at(name)[i].get<float>(), rect[i].get<float>(), 1) << "rect " << i;
    }
    EXPECT_EQ(got.size(), want.size());
    const json &a = resized["game"]["layout"], &b = fresh["game"]["layout"];
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(a["center"][i].get<float>(), b["center"][i].get<float>(), 1) << "board";
    EXPECT_NEAR(a["cellWidth"].get<float>(), b["cellWidth"].get<float>(), 0.5f);
}

// The window itself takes the size a script asks for, and the game follows it.
TEST(LiveResizeWindow, AWindowResizedByAScriptIsLaidOutForItsNewSize) {
    const json resized = StateAfter(kScreens[0], true, true), fresh = StateAfter(kScreens[0], false);
    ASSERT_TRUE(resized.contains("buttons") && fresh.contains("buttons"));
    const auto got = ButtonsByName(resized), want = ButtonsByName(fresh);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, rect] : want)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got.at(name)[i].get<float>(), rect[i].get<float>(), 1) << name << " " << i;
}

INSTANTIATE_TEST_SUITE_P(, LiveResize, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellix
