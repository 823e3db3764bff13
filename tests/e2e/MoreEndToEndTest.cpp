// The "more" carousel through the headless binary: a run of scripted games is recorded, then the
// carousel opened by pausing shows every recorded game's plaque, best first, with its score,
// pages to the plaques and the clearing page by keys, and returns to the title.
#include <gtest/gtest.h>

#include <algorithm>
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
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

constexpr int kMoveFrames = 8;   // a key press and the card's slide
constexpr int kMovesPerTap = 5;  // a tap now and then counts a lost game and starts the next
constexpr int kMoves = 1500;

TEST(MoreEndToEnd, RecordedGamesShowBestFirstWithTheirScores) {
    TempDir dir;
    std::ostringstream s;
    s << "@110 mouse down 360 1195\n@112 mouse up 360 1195\n";  // "Play"
    const char* keys[] = {"Left", "Down", "Right", "Down"};
    int f = 160;
    for (int i = 0; i < kMoves; ++i) {
        s << "@" << f << " key down " << keys[i % 4] << "\n@" << f + 1 << " key up " << keys[i % 4]
          << "\n";
        f += kMoveFrames;
        if (i % kMovesPerTap == kMovesPerTap - 1) {
            // Where the game stands before the tap: a counted game's final score.
            s << "@" << f << " state\n@" << f + 1 << " mouse down 100 1200\n@" << f + 2
              << " mouse up 100 1200\n";
            f += 4;
        }
    }
    // The game in play is paused by its key: the carousel opens.
    const int more = f + 10;
    s << "@" << f << " key down M\n@" << f + 1 << " key up M\n";
    s << "@" << more + 80 << " state\n";
    s << "@" << more + 81 << " key down Left\n@" << more + 82 << " key up Left\n";
    s << "@" << more + 140 << " state\n";
    s << "@" << more + 141 << " key down E\n@" << more + 142 << " key up E\n";
    s << "@" << more + 200 << " state\n@" << more + 201 << " quit\n";
    const std::string file = dir.File("games.txt");
    std::ofstream(file) << s.str();
    const auto r = RunProcess({GameBinary(), "--headless", "--size", "720x1280", "--seed", "3",
                               "--data-dir", dir.File("data"), "--service-dir", dir.File("service"),
                               "--script", file},
                              240);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<int, json> states;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object()) states[j["frame"].get<int>()] = j;
    }
    // Every recorded game once: the final board's score of a lost game that a new game follows.
    std::vector<int> games;
    int lostScore = -1;
    for (auto& [frame, st] : states) {
        const json& g = st["game"];
        if (g["state"] == "LOST") {
            lostScore = g["boardScore"].get<int>();
        } else if (g["state"] == "PLAYING" && lostScore >= 0) {
            games.push_back(lostScore);
            lostScore = -1;
        }
    }
    ASSERT_GE(games.size(), 3u) << "the simple player loses several games";

    ASSERT_TRUE(states.count(more + 80));
    const json& shown = states[more + 80];
    ASSERT_EQ(shown["menu"], "MoreMasterMenu");
    const json& carousel = shown["more"];
    EXPECT_EQ(carousel["index"], 0) << "paused, it opens on the first page";
    std::vector<int> plaques;
    for (const json& p : carousel["plaques"]) {
        plaques.push_back(p["score"].get<int>());
        EXPECT_FALSE(p["recap"].get<bool>()) << "no game has just ended";
    }
    std::vector<int> best = games;
    std::sort(best.rbegin(), best.rend());
    best.resize(std::min(best.size(), plaques.size()));
    EXPECT_EQ(plaques, best) << "the best games, best first";
    EXPECT_EQ(carousel["numPlaques"], int(plaques.size()));
    EXPECT_EQ(carousel["minIndex"], -int(plaques.size()) - 1) << "the clearing page beyond them";

    ASSERT_TRUE(states.count(more + 140));
    EXPECT_EQ(states[more + 140]["more"]["index"], -1) << "Left: the best plaque";
    ASSERT_TRUE(states.count(more + 200));
    EXPECT_EQ(states[more + 200]["more"]["index"], 0) << "\"Menu/CategoryRight\": back to the page";
}

}  // namespace
}  // namespace pellix
