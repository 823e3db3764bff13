// The statistics screen through the headless binary: games are played, counted and signed by a
// script, then the bar's "Stats" (Tab) opens the screen; its counter, dots and bars are those of
// the kept games (the state's "records") and of the game in progress. After a restart the same
// store gives the same figures.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/TwoGames.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

struct Kept {
    std::vector<int> scores, ranks;
};
// The master string: per game the rank in two digits, the score, then "|".
Kept Parse(const std::string& master) {
    Kept k;
    std::istringstream in(master);
    for (std::string entry; std::getline(in, entry, '|');) {
        if (entry.size() < 3) continue;
        k.ranks.push_back(std::stoi(entry.substr(0, 2)));
        k.scores.push_back(std::stoi(entry.substr(2)));
    }
    return k;
}

int HighestRank(const json& cells) {
    int best = 0;
    for (const json& c : cells) {
        int v = c.get<int>(), r = 0;
        if (v >= 3)
            for (r = 1; v > 3; v /= 2) ++r;
        best = std::max(best, r);
    }
    return best;
}

TEST(StatsEndToEnd, TheScreenShowsTheKeptGamesAndTheGameInProgress) {
    TempDir dir;
    auto run = [&](const std::string& script) {
        const std::string file = dir.File("script.txt");
        std::ofstream(file) << script;
        auto r = RunProcess({GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280",
                             "--seed", "21", "--data-dir", dir.File("data"), "--service-dir",
                             dir.File("service"), "--script", file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<json> states;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (json j = json::parse(line, nullptr, false); j.is_object()) states.push_back(j);
        return states;
    };
    // Two games kept, the third under way; then the bar's "Stats" by its key.
    std::string script = test::TwoGamesScript();
    script = script.substr(0, script.rfind("@" + std::to_string(test::kRunFrames)));
    const int open = test::kRunFrames + 20;
    script += "@" + std::to_string(open) + " state\n@" + std::to_string(open + 1) +
              " key down Tab\n@" + std::to_string(open + 3) + " key up Tab\n@" +
              std::to_string(open + 200) + " state\n@" + std::to_string(open + 201) + " quit\n";
    const auto states = run(script);
    ASSERT_EQ(states.size(), 2u);
    const json& before = states[0];
    const json& shown = states[1];
    ASSERT_EQ(before["game"]["state"], "PLAYING") << before["menu"];
    ASSERT_EQ(shown["menu"], "StatsMenu");
    const Kept kept = Parse(before["records"]["master"].get<std::string>());
    ASSERT_EQ(int(kept.scores.size()), before["records"]["games"].get<int>());
    ASSERT_GE(kept.scores.size(), 2u);

    const json& stats = shown["stats"];
    ASSERT_FALSE(stats["filling"].get<bool>());
    const int total = int(kept.scores.size()) + 1;  // the game in progress counts
    EXPECT_EQ(stats["numGames"], total);
    std::vector<int> dots = kept.scores;
    dots.push_back(shown["game"]["score"].get<int>());
    EXPECT_EQ(stats["dots"].get<std::vector<int>>(), dots);
    EXPECT_EQ(shown["game"]["score"], before["game"]["boardScore"]) << "the board recounted";

    std::map<int, int> counts;
    for (int r : kept.ranks) ++counts[r];
    const int cur = HighestRank(shown["game"]["cells"]);
    ++counts[cur];
    std::map<int, int> bars;
    for (const json& b : stats["bars"]) {
        bars[b["rank"].get<int>()] = b["count"].get<int>();
        EXPECT_EQ(b["highlighted"].get<bool>(), b["rank"].get<int>() == cur) << b.dump();
    }
    EXPECT_EQ(bars, counts);

    // A restart comes back on the game; the screen shows the same figures from the store.
    const auto again = run("@130 key down Tab\n@132 key up Tab\n@330 state\n@331 quit\n");
    ASSERT_EQ(again.size(), 1u);
    ASSERT_EQ(again[0]["menu"], "StatsMenu");
    EXPECT_EQ(again[0]["stats"]["numGames"], total);
    EXPECT_EQ(again[0]["stats"]["dots"], stats["dots"]);
    EXPECT_EQ(again[0]["stats"]["bars"], stats["bars"]);
}

}  // namespace
}  // namespace pellix
