// The "more" carousel through the headless binary, played by a program: game after game is lost,
// counted and signed with a name; each time the carousel opens on that game's plaque, in front of
// the earlier games best first, with its score and name, and "Retry" deals the next game. At the
// end the pages, the plaques and the clearing page are paged by keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::TempDir;

class Player {
public:
    explicit Player(PipedProcess& game) : game_(game) {}
    // Writes script lines ending with a state line; returns that state.
    json Send(const std::string& lines) {
        if (!game_.Write(lines)) return json();
        const auto line = game_.ReadLine();
        return line ? json::parse(*line, nullptr, false) : json();
    }
    json Key(const std::string& key, int wait) {
        return Send("@+1 key down " + key + "\n@+1 key up " + key + "\n@+" + std::to_string(wait) +
                    " state\n");
    }
    json Tap(const json& state, const std::string& button, int wait) {
        for (const json& b : state["buttons"])
            if (b["name"] == button) {
                const std::string at =
                    " " +
                    std::to_string(int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2)) +
                    " " +
                    std::to_string(int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2)) +
                    "\n";
                return Send("@+1 mouse down" + at + "@+1 mouse up" + at + "@+" +
                            std::to_string(wait) + " state\n");
            }
        ADD_FAILURE() << "no button " << button << " on " << state["menu"];
        return state;
    }

private:
    PipedProcess& game_;
};

TEST(MoreEndToEnd, EachSignedGameLeadsTheCarouselAndTheRestFollowBestFirst) {
    TempDir dir;
    PipedProcess game(
        {GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280", "--seed", "3",
         "--data-dir", dir.File("data"), "--service-dir", dir.File("service"), "--script", "-"},
        dir.File("err.txt"));
    ASSERT_TRUE(game.started());
    Player p(game);
    json s = p.Send("@110 state\n");
    s = p.Tap(s, "Play", 40);
    const char* keys[] = {"Left", "Down", "Right", "Down"};
    std::vector<int> scores;
    constexpr int kGames = 3;
    for (int g = 0; g < kGames; ++g) {
        ASSERT_EQ(s["game"]["state"], "PLAYING") << "game " << g << " " << s["menu"] << s["menus"];
        for (int i = 0; i < 2000 && s["game"]["state"] == "PLAYING"; ++i) s = p.Key(keys[i % 4], 7);
        ASSERT_EQ(s["game"]["state"], "LOST");
        const int score = s["game"]["boardScore"].get<int>();
        // A move counts the cards; one after the count leaves for the name entry.
        for (int i = 0; i < 40 && s["menu"] != "NameMenu"; ++i) s = p.Key("Down", 10);
        ASSERT_EQ(s["menu"], "NameMenu") << s["frame"] << s["game"].dump();
        const std::string name = "P" + std::to_string(g + 1);
        s = p.Send("@+60 text " + name + "\n@+2 key down Return\n@+1 key up Return\n@+30 state\n");
        for (int i = 0; i < 10 && s["menu"] != "MoreMasterMenu"; ++i) s = p.Send("@+30 state\n");
        s = p.Send("@+60 state\n");  // the camera's travel down to it
        ASSERT_EQ(s["menu"], "MoreMasterMenu");
        const json& more = s["more"];
        EXPECT_EQ(more["index"], -1) << "the carousel opens on the game just played";
        ASSERT_EQ(more["numPlaques"], g + 1);
        ASSERT_EQ(more["plaques"].size(), size_t(g + 1));
        EXPECT_TRUE(more["plaques"][0]["recap"].get<bool>());
        EXPECT_EQ(more["plaques"][0]["score"], score);
        EXPECT_NE(more["plaques"][0]["name"].get<std::string>().find(name), std::string::npos);
        std::vector<int> rest;
        for (size_t i = 1; i < more["plaques"].size(); ++i)
            rest.push_back(more["plaques"][i]["score"]);
        std::vector<int> best = scores;
        std::sort(best.rbegin(), best.rend());
        EXPECT_EQ(rest, best) << "the earlier games, best first";
        EXPECT_EQ(more["minIndex"], g == 0 ? -1 : -(g + 1) - 1)
            << "the clearing page from two games on";
        scores.push_back(score);
        if (g + 1 < kGames) s = p.Tap(s, "Retry", 60);
    }
    // Keys page the strip: Left to the plaques' end, E back towards the pages.
    s = p.Key("Left", 40);
    EXPECT_EQ(s["more"]["index"], -2);
    s = p.Key("E", 40);
    s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], 0);
    s = p.Key("E", 40);
    EXPECT_EQ(s["more"]["index"], 0) << "the last page is the end of the strip";
    game.Write("@+1 quit\n");
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace pellix
