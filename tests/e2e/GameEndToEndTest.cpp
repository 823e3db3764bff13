// A whole game through the headless binary: moves from the mouse, keys and the stick, the end of
// a game and its count, and a game that survives quitting and being killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

constexpr const char* kSize = "720x1280";

// A simple player: left, down, right, down, with a state line after every move.
std::string SimplePlayer(int moves, int& lastFrame);

// A fresh device opens on the title screen. Runs that play a new game press "Play" through its
// rectangle in the state's "buttons" once the game is ready for taps, and their script's own
// frames count from the frame the game started on.
constexpr int kPlayDown = 110;  // the game is ready for taps 1.8 s after the start
constexpr int kGameStart = kPlayDown + 1;
constexpr int kGlideDone = 70;  // the camera's start-up glide has ended (1 s)

// The script with every frame moved `by` frames later.
std::string Shifted(const std::string& script, int by) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '@') {
            const size_t end = line.find(' ');
            line = "@" + std::to_string(std::stoi(line.substr(1, end - 1)) + by) + line.substr(end);
        }
        out += line + "\n";
    }
    return out;
}

class GameEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& script, const std::string& seed = "21") {
        return {GameBinary(), "--headless", "--tutorial-done", "--size",         kSize,           "--seed",
                seed,         "--data-dir", dir.File("data"), "--service-dir", dir.File("service"),
                "--lang",     "en",         "--script",       script};
    }
    // Runs a script; returns the state lines by frame (counted from `from`).
    std::map<int, json> Run(const std::string& text, const std::string& seed = "21", int from = 0) {
        const std::string file = dir.File("script" + std::to_string(runs++) + ".txt");
        std::ofstream(file) << text;
        auto r = RunProcess(Args(file, seed));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<int, json> states;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("game")) {
                states[j["frame"].get<int>() - from] = j["game"];
                whole[j["frame"].get<int>() - from] = j;
            }
        }
        return states;
    }
    // A new game on a fresh device: "Play" on the title screen first, then the script.
    std::map<int, json> RunNewGame(const std::string& text, const std::string& seed = "21") {
        return Run(PlayFirst(text), seed, kGameStart);
    }
    std::string PlayFirst(const std::string& text) {
        const auto [x, y] = PlayButton();
        return "@" + std::to_string(kPlayDown) + " mouse down " + std::to_string(x) + " " +
               std::to_string(y) + "\n@" + std::to_string(kGameStart) + " mouse up " +
               std::to_string(x) + " " + std::to_string(y) + "\n" + Shifted(text, kGameStart);
    }
    // The centre of the title screen's "Play" in window pixels, read from the state once.
    std::pair<int, int> PlayButton() {
        static std::pair<int, int> centre{-1, -1};
        if (centre.first >= 0) return centre;
        const std::string file = dir.File("title.txt");
        // Read once the start-up glide has brought the title into place.
        std::ofstream(file) << "@" << kGlideDone << " state\n@" << kGlideDone + 1 << " quit\n";
        auto r = RunProcess(Args(file));
        dir2Reset();
        const json j = json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
        EXPECT_EQ(j.value("menu", json()), "MainMenu") << "a fresh device opens on the title";
        for (const json& b : j.value("buttons", json::array()))
            if (b["name"] == "Play")
                centre = {int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2),
                          int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2)};
        EXPECT_GE(centre.first, 0) << "the title screen lists its Play button";
        return centre;
    }
    // The board's centre and cell size in pixels (the same in every run of one window size).
    void Layout() {
        auto s = Run("@" + std::to_string(kGlideDone) + " state\n@" +
                     std::to_string(kGlideDone + 1) + " quit\n");
        ASSERT_TRUE(s.count(kGlideDone));
        const json& l = s[kGlideDone]["layout"];
        cx = l["center"][0];
        cy = l["center"][1];
        cellW = l["cellWidth"];
        // Fresh data again: the run above started (and saved nothing of) a game.
        dir2Reset();
    }
    // A fresh device and a fresh online service, as if the game had never run.
    void dir2Reset() {
        std::filesystem::remove_all(dir.File("data"));
        std::filesystem::remove_all(dir.File("service"));
    }

    // The frame on which the simple player loses its first game, from a dry run with the same
    // seed; the data and service folders are fresh again afterwards. -1 when it never loses.
    int FirstLostFrame() {
        int end = 0;
        const std::string player = SimplePlayer(400, end);
        auto dry = RunNewGame(player + "@" + std::to_string(end) + " quit\n");
        dir2Reset();
        for (auto& [f, g] : dry)
            if (g["state"] == "LOST") return f;
        return -1;
    }
    // The simple player's key presses up to (and including) the move that loses on `lostFrame`.
    static std::string MovesUntil(int lostFrame) {
        std::string s;
        const char* keys[] = {"Left", "Down", "Right", "Down"};
        int f = 40;
        for (int i = 0; f + 7 <= lostFrame; ++i, f += 8) {
            s += "@" + std::to_string(f) + " key down " + keys[i % 4] + "\n";
            s += "@" + std::to_string(f + 1) + " key up " + keys[i % 4] + "\n";
        }
        return s;
    }
    // The script's first state line; the game is killed right after it, keeping only what it saved.
    json FirstLineThenKill(const std::string& file) {
        return json::parse(test::FirstLineThenKill(Args(file)).value_or(""), nullptr, false);
    }

    static std::string Keys(int from, const std::vector<std::string>& keys, int step = 8) {
        std::string s;
        for (const auto& k : keys) {
            s += "@" + std::to_string(from) + " key down " + k + "\n";
            s += "@" + std::to_string(from + 1) + " key up " + k + "\n";
            from += step;
        }
        return s;
    }
    static int ScoreOf(int v) {
        if (v < 3) return 0;
        int r = 1;
        for (int x = v / 3; x > 1; x /= 2) ++r;
        int s = 1;
        for (int i = 0; i < r; ++i) s *= 3;
        return s;
    }

    TempDir dir;
    int runs = 0;
    float cx = 0, cy = 0, cellW = 0;
    std::map<int, json> whole;  // the last run's whole state lines, by frame
};

TEST_F(GameEndToEnd, AMouseDragOfAQuarterCellLeftCommitsAndAShortOneSnapsBack) {
    Layout();
    const int x = int(cx), y = int(cy);
    const int quarter = int(cellW / 4 + 0.5f);
    std::ostringstream s;
    // Below the threshold: a twentieth of a cell.
    s << "@40 state\n@41 mouse down " << x << " " << y << "\n";
    for (int i = 1; i <= 4; ++i)
        s << "@" << 41 + i << " mouse move " << x - int(cellW / 20) * i / 4 << " " << y << "\n";
    s << "@70 mouse up " << x - int(cellW / 20) << " " << y << "\n@80 state\n";
    // A quarter cell, held still, then released.
    s << "@100 mouse down " << x << " " << y << "\n";
    for (int i = 1; i <= 6; ++i)
        s << "@" << 100 + i << " mouse move " << x - quarter * i / 6 << " " << y << "\n";
    s << "@130 state\n@131 mouse up " << x - quarter << " " << y << "\n@140 state\n@141 quit\n";
    auto st = RunNewGame(s.str());
    ASSERT_TRUE(st.count(40) && st.count(80) && st.count(130) && st.count(140));
    EXPECT_EQ(st[80]["numMoves"], 0);
    EXPECT_EQ(st[80]["cells"], st[40]["cells"]) << "a short drag changes nothing";
    EXPECT_NEAR(st[130]["previewP"].get<float>(), 0.25f, 0.03f);
    EXPECT_EQ(st[140]["lastMove"]["dir"], json::array({-1, 0}));
    EXPECT_EQ(st[140]["numMoves"], 1);
}

TEST_F(GameEndToEnd, ArrowKeysAndTheStickMove) {
    auto st = RunNewGame(Keys(40, {"Left", "Up"}) +
                  "@60 state\n"
                  "@70 pad axis leftx 0.5\n@75 state\n@76 pad axis leftx 1\n@80 state\n"
                  "@81 pad axis leftx 0\n@90 state\n@91 quit\n");
    ASSERT_TRUE(st.count(60) && st.count(75) && st.count(80));
    EXPECT_EQ(st[60]["lastMove"]["dir"], json::array({0, 1}));
    const int afterKeys = st[60]["numMoves"];
    EXPECT_GE(afterKeys, 1);
    EXPECT_NEAR(st[75]["previewP"].get<float>(), 0.75f, 0.2f) << "a half push previews";
    EXPECT_EQ(st[75]["numMoves"], afterKeys);
    EXPECT_EQ(st[80]["lastMove"]["dir"], json::array({1, 0}));
}

std::string SimplePlayer(int moves, int& lastFrame) {
    std::string s;
    int f = 40;
    const char* keys[] = {"Left", "Down", "Right", "Down"};
    for (int i = 0; i < moves; ++i) {
        s += "@" + std::to_string(f) + " key down " + keys[i % 4] + "\n";
        s += "@" + std::to_string(f + 1) + " key up " + keys[i % 4] + "\n";
        s += "@" + std::to_string(f + 7) + " state\n";
        f += 8;
    }
    lastFrame = f;
    return s;
}

TEST_F(GameEndToEnd, APlayedGameEndsCountsAndScoresItsFinalCards) {
    // Play until the first game is over (found from a dry run with the same seed).
    const int lostFrame = FirstLostFrame();
    ASSERT_GT(lostFrame, 0) << "the simple player should lose within 400 moves";

    // The same game, stopping at the moment it is lost; then a tap counts it.
    std::string s = MovesUntil(lostFrame);
    const int t = lostFrame + 30;
    s += "@" + std::to_string(t) + " state\n";
    s += "@" + std::to_string(t + 1) + " mouse down 100 1200\n@" + std::to_string(t + 2) +
         " mouse up 100 1200\n";
    s += "@" + std::to_string(t + 30) + " state\n";
    s += "@" + std::to_string(t + 31) + " mouse down 100 1200\n@" + std::to_string(t + 32) +
         " mouse up 100 1200\n";
    s += "@" + std::to_string(t + 60) + " state\n@" + std::to_string(t + 61) + " quit\n";
    auto st = RunNewGame(s);
    ASSERT_TRUE(st.count(t) && st.count(t + 30) && st.count(t + 60));
    EXPECT_EQ(st[t]["state"], "LOST");
    EXPECT_FALSE(st[t]["counted"].get<bool>());
    EXPECT_EQ(st[t]["endGameState"], 1);
    EXPECT_EQ(st[t]["hint"], "Tap or swipe to count your cards");
    EXPECT_TRUE(st[t + 30]["counting"].get<bool>()) << "the tap starts the count";
    // A second tap makes it one card per frame: 28 frames later it is done.
    EXPECT_FALSE(st[t + 60]["counting"].get<bool>());
    EXPECT_TRUE(st[t + 60]["counted"].get<bool>());
    EXPECT_EQ(st[t + 60]["endGameState"], 2);
    EXPECT_EQ(st[t + 60]["hint"], "Swipe to sign your score") << "the name entry comes next";
    int expected = 0;
    for (int v : st[t + 60]["cells"]) expected += ScoreOf(v);
    EXPECT_EQ(st[t + 60]["score"], expected);
}

TEST_F(GameEndToEnd, QuittingMidGameAndStartingAgainRestoresTheGame) {
    auto first = RunNewGame(Keys(40, {"Left", "Down", "Right", "Down", "Left", "Down"}) +
                     "@100 state\n@101 quit\n");
    ASSERT_TRUE(first.count(100));
    auto second = Run("@1 state\n@2 quit\n", "99");
    ASSERT_TRUE(second.count(1));
    EXPECT_EQ(second[1]["cells"], first[100]["cells"]);
    EXPECT_EQ(second[1]["futureValue"], first[100]["futureValue"]);
    EXPECT_EQ(second[1]["numMoves"], first[100]["numMoves"]);
    EXPECT_EQ(second[1]["bags"], first[100]["bags"]) << "the same future deal";
}

TEST_F(GameEndToEnd, AKilledGameResumesFromItsLastAutomaticSave) {
    // Moves, a state line, then a long idle stretch during which the process is killed.
    const std::string file = dir.File("kill.txt");
    std::ofstream(file) << PlayFirst(
        Keys(40, {"Left", "Down", "Right", "Down", "Left", "Down", "Right"}) +
        "@140 state\n@2000000 quit\n");
    json before = FirstLineThenKill(file);
    ASSERT_TRUE(before.is_object()) << "the game printed no state line before it was killed";

    auto after = Run("@1 state\n@2 quit\n", "5");
    ASSERT_TRUE(after.count(1));
    EXPECT_EQ(after[1]["cells"], before["game"]["cells"]);
    EXPECT_EQ(after[1]["futureValue"], before["game"]["futureValue"]);
}

TEST_F(GameEndToEnd, AGameOverBeforeAndAfterTheCountResumesInItsState) {
    const int lostFrame = FirstLostFrame();
    ASSERT_GT(lostFrame, 0);
    std::string s = MovesUntil(lostFrame);
    auto lost = RunNewGame(s + "@" + std::to_string(lostFrame + 20) + " state\n@" +
                           std::to_string(lostFrame + 21) + " quit\n");
    ASSERT_EQ(lost.rbegin()->second["state"], "LOST");

    // Before the count: the game-over state again, waiting for the tap.
    auto resumed =
        Run("@1 state\n@60 mouse down 100 1200\n@61 mouse up 100 1200\n"
            "@70 mouse down 100 1200\n@71 mouse up 100 1200\n@200 state\n@201 quit\n",
            "3");
    ASSERT_TRUE(resumed.count(1) && resumed.count(200));
    EXPECT_EQ(resumed[1]["state"], "LOST");
    EXPECT_FALSE(resumed[1]["counted"].get<bool>());
    EXPECT_EQ(resumed[1]["cells"], lost.rbegin()->second["cells"]);
    ASSERT_TRUE(resumed[200]["counted"].get<bool>());
    ASSERT_FALSE(resumed[200]["counting"].get<bool>());
    const int score = resumed[200]["score"];

    // After the count: resumed counted at once, with the same score.
    auto counted = Run("@10 state\n@11 quit\n", "4");
    ASSERT_TRUE(counted.count(10));
    EXPECT_EQ(counted[10]["state"], "LOST");
    EXPECT_TRUE(counted[10]["counted"].get<bool>());
    EXPECT_EQ(counted[10]["score"], score);
}

}  // namespace
}  // namespace pellix

namespace pellix {
namespace {

class GameOverRecords : public GameEndToEnd {};

// The first game on a device: played to its end, counted, signed with a typed name, then the
// "more" carousel shows its plaque; the name waits on the plaque of the game after.
TEST_F(GameOverRecords, ABestCardIsARecordTheScoreIsSignedAndTheCarouselShowsIt) {
    // A player who signs by hand (a first run signs automatically), on the same device for the
    // dry run and the real one, so both deal the same game.
    const auto prepare = [&] { test::PrepareReturningDevice(dir.File("data"), {{"Autosign", 0}}); };
    PlayButton();  // read on a fresh device of its own, before the prepared one
    prepare();
    const int lostFrame = FirstLostFrame();
    prepare();
    ASSERT_GT(lostFrame, 0);
    std::string s = MovesUntil(lostFrame);
    const int t = lostFrame + 30;
    auto tap = [&](int at) {
        s += "@" + std::to_string(at) + " mouse down 100 1200\n@" + std::to_string(at + 1) +
             " mouse up 100 1200\n";
    };
    auto key = [&](int at, const char* k) {
        s += "@" + std::to_string(at) + " key down " + k + "\n@" + std::to_string(at + 1) +
             " key up " + k + "\n";
    };
    tap(t);       // count
    tap(t + 20);  // hurry
    s += "@" + std::to_string(t + 80) + " state\n";
    tap(t + 90);  // leave: the name entry
    s += "@" + std::to_string(t + 100) + " state\n";
    for (int i = 0; i < 6; ++i) key(t + 102 + 2 * i, "Backspace");  // "Player" goes
    s += "@" + std::to_string(t + 120) + " text Ada;\n@" + std::to_string(t + 121) +
         " text Lovelace\n@" + std::to_string(t + 122) + " state\n";
    key(t + 124, "Return");
    key(t + 126, "Return");  // a second Return signs nothing more
    s += "@" + std::to_string(t + 300) + " state\n@" + std::to_string(t + 301) + " quit\n";
    auto st = RunNewGame(s);
    ASSERT_TRUE(st.count(t + 80) && st.count(t + 100) && st.count(t + 122) && st.count(t + 300));
    const json& counted = st[t + 80];
    EXPECT_TRUE(counted["counted"].get<bool>());
    EXPECT_TRUE(counted["records"]["rank"].get<bool>()) << "the first game's best card is a record";
    EXPECT_TRUE(counted["records"]["score"].get<bool>()) << "and so is its score";
    EXPECT_NE(counted["scoreLine"], "");
    const int score = counted["score"];
    EXPECT_EQ(whole[t + 100]["menu"], "NameMenu");
    EXPECT_EQ(whole[t + 100]["name"]["text"], "Player") << "the translated default name";
    EXPECT_EQ(whole[t + 122]["name"]["text"], "AdaLovelace") << "typed, without the semicolon";
    // Signed: the "more" carousel shows the game in front, under that name.
    const json& after = whole[t + 300];
    EXPECT_EQ(after["menu"], "MoreMasterMenu");
    ASSERT_FALSE(after["more"]["plaques"].empty());
    EXPECT_EQ(after["more"]["plaques"][0]["name"], "AdaLovelace");
    EXPECT_EQ(after["more"]["plaques"][0]["score"], score);
    EXPECT_TRUE(after["name"].is_null());

    // The high-score list in the store holds the game under that name, once.
    std::string store;
    for (const char* f : {"prefs.db", "prefs.db-wal"}) {
        std::ifstream in(dir.File("data") + "/" + f, std::ios::binary);
        store += std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::string record = "AdaLovelace;" + std::to_string(score) + ";";
    const size_t at = store.find(record);
    EXPECT_NE(at, std::string::npos) << "the score is signed";

    // The next game (from the title: the carousel was left open) starts its plaque with the name.
    auto again = RunNewGame("@150 board 24 48 24 0 12 6 12 6 6 12 6 12 12 6 12 6 next 3\n"
                     "@190 key down Right\n@192 key up Right\n"
                     "@250 mouse down 100 1200\n@251 mouse up 100 1200\n"
                     "@270 mouse down 100 1200\n@271 mouse up 100 1200\n"
                     "@350 mouse down 100 1200\n@351 mouse up 100 1200\n"
                     "@370 state\n@371 quit\n");
    ASSERT_TRUE(whole.count(370));
    EXPECT_EQ(whole[370]["name"]["text"], "AdaLovelace");
}

TEST_F(GameOverRecords, AGameKilledAfterItsCountResumesCountedWithItsFinalBoard) {
    const int lostFrame = FirstLostFrame();
    ASSERT_GT(lostFrame, 0);
    std::string s = MovesUntil(lostFrame);
    const int t = lostFrame + 30;
    s += "@" + std::to_string(t) + " mouse down 100 1200\n@" + std::to_string(t + 1) +
         " mouse up 100 1200\n";
    s += "@" + std::to_string(t + 20) + " mouse down 100 1200\n@" + std::to_string(t + 21) +
         " mouse up 100 1200\n";
    s += "@" + std::to_string(t + 80) + " state\n@2000000 quit\n";
    const std::string file = dir.File("killcount.txt");
    std::ofstream(file) << PlayFirst(s);
    json before = FirstLineThenKill(file);
    ASSERT_TRUE(before.is_object()) << "the game printed no state line before it was killed";
    ASSERT_TRUE(before["game"]["counted"].get<bool>());

    auto after = Run("@10 state\n@11 quit\n", "6");
    ASSERT_TRUE(after.count(10));
    EXPECT_EQ(after[10]["state"], "LOST");
    EXPECT_TRUE(after[10]["counted"].get<bool>());
    EXPECT_EQ(after[10]["cells"], before["game"]["cells"])
        << "the final board, not an earlier save";
    EXPECT_EQ(after[10]["score"], before["game"]["score"]);
}

}  // namespace
}  // namespace pellix
