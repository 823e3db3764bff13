// The menus through the headless binary, pressed the way a bot presses them: by tapping the
// centre of a button's rectangle from the state's "buttons". The title screen, the bar, the
// carousel, the close question, Escape thrice, and a paused game that survives being killed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::RunProcess;
using test::TempDir;

constexpr int kReady = 110;     // the title takes taps 1.8 s after the start
constexpr int kSettle = 70;     // a press, the camera's travel (0.85 s) and a little more
constexpr int kAfterPlay = 40;  // a new game takes moves half a second after it starts

class MenuEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& script, const std::vector<std::string>& more) {
        std::vector<std::string> a = {GameBinary(),        "--headless",     "--tutorial-done", "--size",
                                      "720x1280",          "--seed",         "8",
                                      "--data-dir",        dir.File("data"), "--service-dir",
                                      dir.File("service"), "--script",       script};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // Runs a script on the device; returns the whole state lines by frame.
    std::map<int, json> Run(const std::string& text, const std::vector<std::string>& more = {},
                            int* exitCode = nullptr, int timeout = 120) {
        const std::string file = dir.File("s" + std::to_string(runs++) + ".txt");
        std::ofstream(file) << text;
        const auto r = RunProcess(Args(file, more), timeout);
        if (exitCode)
            *exitCode = r.exitCode;
        else
            EXPECT_EQ(r.exitCode, 0) << r.err;
        std::map<int, json> states;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object()) states[j["frame"].get<int>()] = j;
        }
        return states;
    }
    void Fresh() {
        std::filesystem::remove_all(dir.File("data"));
        std::filesystem::remove_all(dir.File("service"));
    }
    static std::string Tap(int frame, const json& state, const std::string& button) {
        for (const json& b : state["buttons"])
            if (b["name"] == button && b["menu"] == state["menu"]) {
                const int x = int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2);
                const int y = int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2);
                const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                return "@" + std::to_string(frame) + " mouse down" + at + "@" +
                       std::to_string(frame + 1) + " mouse up" + at;
            }
        ADD_FAILURE() << "no button " << button << " on " << state["menu"];
        return "";
    }

    // Presses buttons one after the other, each found in the state of the menu showing when its
    // turn comes (a fresh device for every run, so each run replays the same tour). Returns the
    // state after every press, and the menu showing before the first.
    struct Step {
        const char* menu;    // the menu expected to show before the press
        const char* button;  // pressed through its rectangle
    };
    std::vector<json> Tour(const std::vector<Step>& steps, const std::vector<std::string>& more,
                           const std::string& shots = "") {
        std::string script;
        std::vector<json> seen;
        int frame = kReady;
        for (size_t i = 0; i <= steps.size(); ++i) {
            Fresh();
            const std::string query = "@" + std::to_string(frame) + " state\n";
            auto states = Run(script + query + "@" + std::to_string(frame + 1) + " quit\n", more);
            if (!states.count(frame)) {
                ADD_FAILURE() << "no state at frame " << frame;
                return seen;
            }
            const json s = states[frame];
            seen.push_back(s);
            if (i == steps.size()) break;
            EXPECT_EQ(s["menu"], steps[i].menu) << "before pressing " << steps[i].button;
            if (!shots.empty())
                script += "@" + std::to_string(frame) + " screenshot " + shots + "-" +
                          std::to_string(i) + "-" + steps[i].menu + ".png\n";
            script += query + Tap(frame + 1, s, steps[i].button);
            frame += kSettle;
        }
        if (!shots.empty()) {
            Fresh();
            Run(script + "@" + std::to_string(frame + 1) + " quit\n", more);
        }
        return seen;
    }

    TempDir dir;
    int runs = 0;
};

// Every button of the title screen, the bar and the close question, in both looks and in
// Arabic (right to left). PELLIX_KEEP_SCREENSHOTS=DIR keeps a picture before every press.
TEST_F(MenuEndToEnd, EveryButtonPressedThroughItsRectangleDoesItsPart) {
    struct Variant {
        const char* name;
        std::vector<std::string> args;
    };
    const Variant variants[] = {{"day", {"--palette", "day"}},
                                {"night", {"--palette", "night"}},
                                {"arabic", {"--lang", "ar"}}};
    const char* keep = std::getenv("PELLIX_KEEP_SCREENSHOTS");
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string shots = keep ? std::string(keep) + "/menus-" + v.name : "";
        auto seen = Tour({{"MainMenu", "More"},
                          {"MoreMasterMenu", "MainMenu"},
                          {"MainMenu", "Play"},
                          {"MidgameMenu", "Pause"},
                          {"MoreMasterMenu", "Back"},
                          {"MidgameMenu", "Stats"},
                          {"StatsMenu", "Back"}},
                         v.args, shots);
        ASSERT_EQ(seen.size(), 8u);
        EXPECT_EQ(seen[3]["game"]["numMoves"], 0) << "Play deals a new game";
        EXPECT_EQ(seen[3]["game"]["state"], "PLAYING");
        for (const json& b : seen[3]["buttons"]) EXPECT_TRUE(b["touchable"].get<bool>());
        EXPECT_EQ(seen[5]["game"]["numMoves"], 0) << "Back resumes the paused game";
        EXPECT_EQ(seen[5]["menus"], json::array({"MidgameMenu"})) << "the carousel has gone";
        EXPECT_EQ(seen[6]["menu"], "StatsMenu");
        EXPECT_EQ(seen[6]["stats"]["numGames"], 1) << "the game in progress";
        EXPECT_EQ(seen[7]["menus"], json::array({"MidgameMenu"})) << "Back returns to the game";
        EXPECT_EQ(seen[7]["game"]["state"], "PLAYING");
        // The tutorial button: the tutorial's first page on an empty board, no bar yet.
        auto tutorial = Tour({{"MainMenu", "Tutorial"}}, v.args);
        ASSERT_EQ(tutorial.size(), 2u);
        EXPECT_EQ(tutorial[1]["menu"], nullptr);
        EXPECT_EQ(tutorial[1]["tutorial"], "010Welcome");
        EXPECT_EQ(tutorial[1]["game"]["state"], "PLAYING");
    }
}

TEST_F(MenuEndToEnd, QuitOnTheCloseQuestionAndEscapeThriceEndTheRun) {
    auto title = Tour({}, {});
    ASSERT_EQ(title.size(), 1u);
    // "More" opens the carousel; Escape there asks whether to close the game.
    const int asked = kReady + 2 * kSettle;
    const std::string more = Tap(kReady + 1, title[0], "More") + "@" +
                             std::to_string(kReady + kSettle) + " key down Escape\n@" +
                             std::to_string(kReady + kSettle + 2) + " key up Escape\n";
    Fresh();
    auto question = Run(more + "@" + std::to_string(asked) + " state\n@600 quit\n");
    const json& q = question.at(asked);
    ASSERT_EQ(q["menu"], "ConfirmQuitAppMenu");
    // "Quit" pressed: the run ends long before its last line, without an error.
    Fresh();
    auto quit = Run(more + Tap(asked + 1, q, "Quit") + "@1000 state\n@1001 quit\n");
    EXPECT_EQ(quit.count(1000), 0u) << "the game closed";
    // Escape three times from the title (the carousel, the question, the answer): the same.
    Fresh();
    std::string escapes;
    for (int i = 0; i < 3; ++i)
        escapes += "@" + std::to_string(kReady + i * kSettle) + " key down Escape\n@" +
                   std::to_string(kReady + i * kSettle + 2) + " key up Escape\n";
    auto closed = Run(escapes + "@" + std::to_string(asked) + " state\n@1000 state\n");
    ASSERT_TRUE(closed.count(asked));
    EXPECT_EQ(closed[asked]["menu"], "ConfirmQuitAppMenu");
    EXPECT_EQ(closed.count(1000), 0u) << "the third Escape closed the game";
}

TEST_F(MenuEndToEnd, APausedGameSurvivesBeingKilledAndResumesWithItsBar) {
    auto seen = Tour({{"MainMenu", "Play"}}, {});
    ASSERT_EQ(seen.size(), 2u);
    const int start = kReady + kSettle;
    // Play, a move, Pause; then the game runs on until it is killed (no saving on the way out).
    auto title = Tour({}, {});
    std::string script = Tap(kReady + 1, title[0], "Play");
    script += "@" + std::to_string(start + kAfterPlay) + " key down Left\n@" +
              std::to_string(start + kAfterPlay + 2) + " key up Left\n";
    const int paused = start + kAfterPlay + 20;
    script += "@" + std::to_string(paused) + " state\n";
    Fresh();
    auto before = Run(script + "@" + std::to_string(paused + 1) + " quit\n");
    ASSERT_TRUE(before.count(paused));
    script += Tap(paused + 1, before[paused], "Pause") + "@" + std::to_string(paused + 10) +
              " state\n@100000000 quit\n";
    Fresh();
    int code = 0;
    auto killed = Run(script, {}, &code, 3);
    ASSERT_TRUE(killed.count(paused + 10));
    EXPECT_NE(code, 0) << "the run was killed";
    const json board = killed[paused + 10]["game"]["cells"];
    EXPECT_EQ(killed[paused + 10]["game"]["numMoves"], 1);

    auto resumed = Run("@1 state\n@2 quit\n");
    ASSERT_TRUE(resumed.count(1));
    EXPECT_EQ(resumed[1]["menu"], "MidgameMenu");
    EXPECT_EQ(resumed[1]["game"]["cells"], board);
    EXPECT_EQ(resumed[1]["game"]["state"], "PLAYING");
}

// A 48 made in play (on an arranged board) brings up the new-card screen over the board; a swipe
// or Escape sends it away (Escape without pausing the game behind it), and the board then takes
// moves again.
TEST_F(MenuEndToEnd, ANewCardInPlayShowsItsScreenAndASwipeOrEscapeSendsItAway) {
    const struct {
        const char* name;
        std::string dismiss;  // from frame 320, when the card has landed
    } cases[] = {
        {"swipe right",
         "@320 mouse down 360 640\n@+2 mouse move 420 640\n@+2 mouse move 540 640\n"
         "@+2 mouse move 660 640\n@+4 mouse up 660 640\n"},
        {"Escape", "@320 key down Escape\n@+2 key up Escape\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto seen = Run("@110 key down Return\n@112 key up Return\n"
                        "@160 board 24 24 3 6  0 1 2 0  0 0 0 0  0 0 0 0 next 3\n"
                        "@170 key down Left\n@172 key up Left\n@300 state\n" +
                        c.dismiss +
                        "@360 state\n@600 state\n@610 key down Right\n@612 key up Right\n"
                        "@640 state\n@641 quit\n");
        ASSERT_TRUE(seen.count(300) && seen.count(360) && seen.count(600) && seen.count(640));
        EXPECT_EQ(seen[300]["menu"], "NewCardMenu");
        EXPECT_EQ(seen[300]["game"]["highestRank"], 5);
        EXPECT_FALSE(seen[300]["game"]["canMove"].get<bool>()) << "the board waits under it";
        for (const json& b : seen[300]["buttons"]) {
            if (b["menu"] == "MidgameMenu") {
                EXPECT_FALSE(b["touchable"].get<bool>()) << b["name"];
            }
        }
        EXPECT_EQ(seen[360]["game"]["state"], "PLAYING") << "not paused";
        EXPECT_EQ(seen[600]["menu"], "MidgameMenu") << "the screen has gone, the bar is back";
        EXPECT_TRUE(seen[600]["game"]["canMove"].get<bool>());
        const int moves = seen[600]["game"]["numMoves"].get<int>();
        EXPECT_EQ(seen[640]["game"]["numMoves"], moves + 1) << "the board takes a move";
        EXPECT_NE(seen[640]["game"]["cells"], seen[600]["game"]["cells"]);
    }
}

}  // namespace
}  // namespace pellix
