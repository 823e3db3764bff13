// Landscape windows through the headless binary: the board stands in the middle of the window
// while the column beside it is empty, and moves aside at game over only when the window is
// too narrow for both.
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

TEST(WideWindow, TheBoardStandsInTheMiddleUnlessTheGameOverColumnNeedsTheRoom) {
    const struct {
        const char* size;
        int width;
        bool asideAtGameOver;
    } cases[] = {{"1920x1080", 1920, false}, {"1280x1000", 1280, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        test::TempDir dir;
        // Play, then a board one move from its end: the title and the hint fill the column.
        const std::string script = dir.File("s.txt");
        std::ofstream(script) << "@110 key down Return\n@112 key up Return\n@200 state\n"
                                 "@210 board 3 6 3 6  6 3 6 3  3 6 3 6  24 48 24 0 next 6\n"
                                 "@220 key down Right\n@222 key up Right\n@400 state\n";
        const auto r = test::RunProcess(
            {test::GameBinary(), "--headless", "--tutorial-done", "--seed", "3", "--lang", "ru",
             "--size", c.size, "--data-dir", dir.File("data"), "--service-dir",
             dir.File("service"), "--script", script},
            120);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::map<int, json> seen;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object()) seen[j["frame"].get<int>()] = j;
        }
        ASSERT_TRUE(seen.count(200) && seen.count(400));
        const float middle = c.width / 2.0f;
        const json& play = seen[200]["game"];
        ASSERT_EQ(play["state"], "PLAYING");
        EXPECT_NEAR(play["layout"]["center"][0].get<float>(), middle, 1) << "in play";
        const json& over = seen[400]["game"];
        ASSERT_EQ(over["state"], "LOST");
        const float x = over["layout"]["center"][0].get<float>();
        const float cell = over["layout"]["cellWidth"].get<float>();
        if (c.asideAtGameOver)
            EXPECT_LT(x, middle - cell) << "the board makes room for the title";
        else
            EXPECT_NEAR(x, middle, 1) << "room enough beside it";
    }
}

}  // namespace
}  // namespace pellix
