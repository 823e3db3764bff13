// The start-up sequence as a player sees it: the camera glides up into the scene, then a fresh
// data folder gets the tutorial, and a player past it the title screen; taps count once the
// game says it is ready.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

constexpr int kHeight = 1280;

class StartupEndToEnd : public ::testing::Test {
protected:
    // State lines of one launch by frame.
    std::map<int, json> Launch(bool tutorialDone) {
        const std::string script = dir.File("script.txt");
        std::ofstream(script) << "@1 state\n@30 state\n@70 state\n@100 state\n@115 state\n@116 quit\n";
        std::vector<std::string> args = {GameBinary(), "--headless", "--size", "720x1280",
                                         "--seed", "4", "--data-dir", dir.File("data"),
                                         "--service-dir", dir.File("service"), "--script", script};
        if (tutorialDone) args.push_back("--tutorial-done");
        const auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<int, json> states;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_object()) states[j["frame"].get<int>()] = j;
        }
        return states;
    }
    static float BoardY(const json& s) { return s["game"]["layout"]["center"][1].get<float>(); }
    // The view starts a screen below the scene: the board is above the window and comes down
    // to its place by the end of the glide (1 s).
    static void ExpectGlide(std::map<int, json>& s) {
        ASSERT_TRUE(s.count(1) && s.count(30) && s.count(70) && s.count(100) && s.count(115));
        const float rest = BoardY(s[70]);
        EXPECT_GT(rest, 0);
        EXPECT_LT(rest, kHeight);
        EXPECT_LT(BoardY(s[1]), rest - 0.9f * kHeight) << "above the window at first";
        EXPECT_LT(BoardY(s[30]), rest);
        EXPECT_GT(BoardY(s[30]), BoardY(s[1])) << "coming down";
        EXPECT_FLOAT_EQ(BoardY(s[100]), rest) << "and still after the glide";
        EXPECT_FALSE(s[100]["startup"]["gameReady"].get<bool>());
        EXPECT_TRUE(s[115]["startup"]["gameReady"].get<bool>()) << "ready 1.8 s after the start";
    }
    TempDir dir;
};

TEST_F(StartupEndToEnd, AFreshFolderGlidesIntoTheTutorialAndTheNextLaunchIntoTheTitle) {
    auto first = Launch(false);
    ExpectGlide(first);
    EXPECT_EQ(first[100]["tutorial"], "010Welcome");
    EXPECT_EQ(first[100]["menu"], nullptr);

    auto second = Launch(true);
    ExpectGlide(second);
    EXPECT_EQ(second[100]["tutorial"], nullptr);
    EXPECT_EQ(second[100]["menu"], "MainMenu");
}

}  // namespace
}  // namespace pellix
