// Two data folders on one online service folder, signed in as two players, each play two games
// and see both players on the leaderboard screen; two more folders sign in on the sign-in
// screen, one picking a player with the keys, one typing a new one; a damaged leaderboard file
// then leaves the screen empty with a logged line and the local scores intact; a screen asked
// for during play opens over the paused game.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/TwoGames.h"
#include "support/ScriptPlayer.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::RunProcess;
using test::TempDir;

class OnlineEndToEnd : public ::testing::Test {
protected:
    struct Run {
        std::vector<json> states;
        std::string log;
    };
    // `player`: "?" asks on the sign-in screen, "" signs in unattended, else as that player.
    Run Play(const std::string& data, const std::string& script, const std::string& player) {
        const std::string file = dir.File("script.txt");
        std::ofstream(file) << script;
        std::vector<std::string> args = {GameBinary(), "--headless", "--tutorial-done",
                                         "--size",     "720x1280",   "--seed",
                                         "21",         "--lang",     "en",
                                         "--data-dir", dir.File(data), "--service-dir",
                                         dir.File("service"), "--script", file};
        if (player == "?")
            args.push_back("--sign-in-screen");
        else if (!player.empty())
            args.insert(args.end(), {"--player", player});
        const auto r = RunProcess(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Run run{{}, r.err};
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (json j = json::parse(line, nullptr, false); j.is_object()) run.states.push_back(j);
        return run;
    }
    // Signs in on the screen that asks at start-up with `keys` (a script from frame 151) and
    // comes back as `name`; what the screen showed.
    json SignIn(const std::string& data, const std::string& keys, const std::string& name) {
        const Run run = Play(data, "@150 state\n" + keys + "@220 state\n@221 quit\n", "?");
        EXPECT_EQ(run.states.size(), 2u);
        if (run.states.size() != 2) return {};
        EXPECT_EQ(run.states[0]["online"]["screen"], "signIn") << run.log;
        EXPECT_EQ(run.states[1]["online"]["player"], name);
        EXPECT_EQ(run.states[1]["online"]["signedIn"], true);
        return run.states[0]["online"]["signIn"];
    }
    // Pauses (or opens the carousel on the title), opens the leaderboard screen and goes
    // `next` leaderboards on with E.
    Run Look(const std::string& data, int next = 0) {
        std::string script =
            "@130 key down Escape\n@131 key up Escape\n@190 open leaderboards\n";
        for (int i = 0; i < next; ++i)
            script += "@" + std::to_string(240 + 6 * i) + " key down E\n@" +
                      std::to_string(241 + 6 * i) + " key up E\n";
        return Play(data, script + "@300 state\n@301 quit\n", "");
    }
    static std::vector<std::string> Names(const json& state) {
        std::vector<std::string> names;
        for (const auto& row : state["online"]["leaderboards"]["rows"])
            names.push_back(row["name"].get<std::string>() + (row["own"] == true ? "*" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

// Asked for during play, a screen comes up over the paused game as from the "more" menu, and
// Escape leaves it for that menu, as it does there.
TEST_F(OnlineEndToEnd, AScreenAskedForDuringPlayOpensOverThePausedGameAndEscapeLeavesIt) {
    for (const char* screen : {"leaderboards", "achievements"}) {
        SCOPED_TRACE(screen);
        const Run run = Play(std::string("play-") + screen,
                             std::string("@110 key down Return\n@112 key up Return\n@200 state\n"
                                         "@200 open ") +
                                 screen +
                                 "\n@330 state\n@340 key down Escape\n@342 key up Escape\n"
                                 "@420 state\n@421 quit\n",
                             "");
        ASSERT_EQ(run.states.size(), 3u);
        EXPECT_EQ(run.states[0]["game"]["state"], "PLAYING");
        EXPECT_EQ(run.states[1]["online"]["screen"], std::string(screen)) << run.log;
        EXPECT_EQ(run.states[1]["game"]["state"], "HOLD") << "the game pauses first";
        EXPECT_TRUE(run.states[2]["online"]["screen"].is_null());
        EXPECT_EQ(run.states[2]["menu"], "MoreMasterMenu");
    }
}

TEST_F(OnlineEndToEnd, TwoPlayersOnOneServiceFolderSeeEachOther) {
    for (const auto& [data, player] : {std::pair{"a", "Ann"}, std::pair{"b", "Bob"}}) {
        const Run games = Play(data, test::TwoGamesScript(), player);
        ASSERT_FALSE(games.states.empty());
        ASSERT_EQ(games.states.back()["records"]["localScores"], 2) << data;
        EXPECT_EQ(games.states.back()["online"]["player"], player);
    }
    // Two more devices: the keys pick Bob from the list; typing makes a new player.
    EXPECT_EQ(SignIn("c",
                     "@151 key down Down\n@152 key up Down\n@155 key down Down\n"
                     "@156 key up Down\n@159 key down Return\n@160 key up Return\n",
                     "Bob")["players"],
              json::array({"Ann", "Bob"}));
    SignIn("d", "@151 text Cy\n@155 key down Return\n@156 key up Return\n", "Cy");

    const Run seenByAnn = Look("a"), seenByBob = Look("c"), seenByCy = Look("d");
    ASSERT_EQ(seenByAnn.states.size(), 1u);
    ASSERT_EQ(seenByBob.states.size(), 1u);
    ASSERT_EQ(seenByCy.states.size(), 1u);
    EXPECT_EQ(seenByAnn.states[0]["online"]["screen"], "leaderboards") << seenByAnn.log;
    EXPECT_EQ(seenByAnn.states[0]["online"]["leaderboards"]["board"], "Score");
    EXPECT_EQ(Names(seenByAnn.states[0]), (std::vector<std::string>{"Ann*", "Bob"}));
    EXPECT_EQ(Names(seenByBob.states[0]), (std::vector<std::string>{"Ann", "Bob*"}));
    EXPECT_EQ(Names(seenByCy.states[0]), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(seenByCy.states[0]["online"]["leaderboards"]["own"].is_null());
    const auto& rows = seenByAnn.states[0]["online"]["leaderboards"]["rows"];
    EXPECT_GT(rows[0]["value"].get<int64_t>(), 0);
    EXPECT_EQ(rows[0]["rank"], 1);

    // Damaged: the screen shows nothing, says why once, and the device's scores stay. (The
    // most-1s board: the score and rank boards get the device's best again at sign-in.)
    const Run mostOnes = Look("a", 3);
    ASSERT_EQ(mostOnes.states.size(), 1u);
    EXPECT_EQ(mostOnes.states[0]["online"]["leaderboards"]["board"], "MostRank1");
    EXPECT_EQ(Names(mostOnes.states[0]), (std::vector<std::string>{"Ann*", "Bob"}));
    std::ofstream(dir.File("service/leaderboards/board.mostrank1.json"), std::ios::trunc)
        << "{\"posts\": [{\"player\": ";
    const Run damaged = Look("a", 3);
    ASSERT_EQ(damaged.states.size(), 1u);
    EXPECT_EQ(damaged.states[0]["online"]["leaderboards"]["board"], "MostRank1");
    EXPECT_TRUE(damaged.states[0]["online"]["leaderboards"]["rows"].empty());
    EXPECT_EQ(damaged.states[0]["records"]["localScores"], 2);
    size_t said = 0;
    for (size_t at = damaged.log.find("board.mostrank1.json"); at != std::string::npos;
         at = damaged.log.find("board.mostrank1.json", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << damaged.log;
}

// The screens through their buttons, as a player reaches them: the "more" menu's "GC" opens the
// leaderboards, the shoulder buttons and a tapped period change what they show, Escape goes
// back; the statistics screen's "Achievements" opens the achievements, the pad's B goes back.
TEST(OnlineButtons, TheCarouselAndTheStatisticsOpenTheScreens) {
    TempDir dir;
    PipedProcess game({GameBinary(), "--headless", "--tutorial-done", "--size", "720x1280",
                       "--lang", "en", "--data-dir", dir.File("data"), "--service-dir",
                       dir.File("service"), "--player", "Ann", "--script", "-"},
                      dir.File("err.txt"));
    ASSERT_TRUE(game.started());
    test::ScriptPlayer player(game);
    auto send = [&](const std::string& lines) { return player.Send(lines); };
    auto tap = [&](const json& state, const std::string& button) {
        return player.Tap(state, button, 70);
    };
    json s = send("@130 key down Escape\n@131 key up Escape\n@200 state\n");
    ASSERT_EQ(s["menu"], "MoreMasterMenu");
    s = tap(s, "GC");
    ASSERT_EQ(s["online"]["screen"], "leaderboards") << s["menu"];
    EXPECT_EQ(s["online"]["leaderboards"]["board"], "Score");
    s = send("@+1 pad button down rightshoulder\n@+1 pad button up rightshoulder\n@+10 state\n");
    EXPECT_EQ(s["online"]["leaderboards"]["board"], "Rank");
    s = send("@+1 key down Q\n@+1 key up Q\n@+1 key down Q\n@+1 key up Q\n@+10 state\n");
    EXPECT_EQ(s["online"]["leaderboards"]["board"], "MostRank12") << "round from the first";
    s = tap(s, "Today");
    EXPECT_EQ(s["online"]["leaderboards"]["span"], "today");
    s = send("@+1 key down Escape\n@+1 key up Escape\n@+70 state\n");
    ASSERT_EQ(s["menu"], "MoreMasterMenu");

    s = tap(s, "Stats");
    ASSERT_EQ(s["menu"], "StatsMenu");
    s = tap(s, "Achievements");
    ASSERT_EQ(s["online"]["screen"], "achievements") << s["menu"];
    EXPECT_EQ(s["online"]["achievements"]["list"].size(), 19u);
    s = send("@+1 pad button down b\n@+1 pad button up b\n@+70 state\n");
    EXPECT_EQ(s["menu"], "StatsMenu");
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
}  // namespace pellix
