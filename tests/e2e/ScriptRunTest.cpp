// Script runs through the real binary: they repeat exactly, with or without a window, and a
// program can play through standard input, reading each state line before it writes its move.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::RunProcess;
using test::TempDir;

// A window needs no display under SDL's dummy video driver (its offscreen driver works too, but
// the EGL libraries it loads leave leaks the sanitizer build reports); the dummy audio driver
// keeps the sound device out of it.
void UseWindowWithoutDisplay() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class ScriptRun : public ::testing::Test {
protected:
    // A fresh device and online service for every run, so each one starts the same game.
    std::vector<std::string> Args(bool window, const std::string& script) {
        const std::string run = std::to_string(runs_++);
        std::vector<std::string> a = {GameBinary(), "--tutorial-done",
                                      "--size",
                                      "720x1280",
                                      "--seed",
                                      "17",
                                      "--data-dir",
                                      dir.File("data" + run),
                                      "--service-dir",
                                      dir.File("service" + run),
                                      "--script",
                                      script};
        if (window)
            UseWindowWithoutDisplay();
        else
            a.insert(a.begin() + 1, "--headless");
        return a;
    }
    std::string ScriptFile(const std::string& text) {
        const std::string file = dir.File("script" + std::to_string(runs_) + ".txt");
        std::ofstream(file) << text;
        return file;
    }
    static int ScoreOf(int v) {
        if (v < 3) return 0;
        int score = 3;
        for (int x = v / 3; x > 1; x /= 2) score *= 3;
        return score;
    }

    TempDir dir;
    int runs_ = 0;
};

// A drag that springs back and a move: the spring and the slide are in mid-flight at some of
// the state lines, so wall-clock steps would show in them.
constexpr const char* kDragAndMoves =
    "@40 mouse down 360 700\n@41 mouse move 350 700\n@42 mouse move 330 700\n@45 state\n"
    "@46 mouse up 330 700\n@48 state\n@52 state\n@60 key down Left\n@61 key up Left\n"
    "@63 state\n@70 key down Down\n@71 key up Down\n@74 state\n@90 state\n@91 quit\n";

TEST_F(ScriptRun, TheSameScriptGivesTheSameStateLinesWithAWindowAndWithout) {
    const std::string file = ScriptFile(kDragAndMoves);
    const auto first = RunProcess(Args(true, file));
    const auto second = RunProcess(Args(true, file));
    const auto headless = RunProcess(Args(false, file));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    ASSERT_NE(first.out, "");
    EXPECT_EQ(first.out, second.out) << "a scripted window run takes the fixed step";
    EXPECT_EQ(first.out, headless.out);
}

// A fresh device opens on the title screen, which takes input 1.8 s after the start: Enter
// there plays, and the new game takes moves half a second later.
const std::string kPlay = "@110 key down Return\n@112 key up Return\n";

// A small bot: it waits for the game to accept moves, then reads every state line before it
// writes its next move, counting frames only relative to its last line.
class Bot {
public:
    explicit Bot(PipedProcess& game) : game_(game) {}
    json Send(const std::string& lines) {
        sent_ += lines;
        if (!game_.Write(lines)) return json();
        const auto line = game_.ReadLine();
        if (!line) return json();
        received_ += *line + "\n";
        return json::parse(*line, nullptr, false);
    }
    const std::string& sent() const { return sent_; }
    const std::string& received() const { return received_; }

private:
    PipedProcess& game_;
    std::string sent_, received_;
};

class InteractiveScript : public ScriptRun, public ::testing::WithParamInterface<bool> {};

TEST_P(InteractiveScript, AProgramPlaysByReadingEachStateLine) {
    const bool window = GetParam();
    PipedProcess game(Args(window, "-"), dir.File("err.txt"));
    ASSERT_TRUE(game.started());
    Bot bot(game);
    // A fresh device opens on the title screen; Enter plays once the game is ready for input.
    json s = bot.Send(kPlay + "@150 state\n");
    ASSERT_TRUE(s.is_object()) << "no state line for frame 150";
    EXPECT_EQ(s["frame"], 150);
    int frame = 150, moves = 0;
    const char* keys[] = {"Left", "Down", "Right", "Down", "Left", "Up"};
    for (int i = 0; i < 6; ++i) {
        const std::string k = keys[i];
        s = bot.Send("@+1 key down " + k + "\n@+1 key up " + k + "\n@+8 state\n");
        ASSERT_TRUE(s.is_object()) << "no state line after move " << i;
        frame += 10;
        EXPECT_EQ(s["frame"], frame);
        const json& g = s["game"];
        if (g["lastMove"]["changed"].get<bool>()) ++moves;
        EXPECT_EQ(g["numMoves"], moves);
        int boardScore = 0;
        for (int v : g["cells"]) boardScore += ScoreOf(v);
        EXPECT_EQ(g["boardScore"], boardScore);
    }
    EXPECT_GE(moves, 3);
    // The game waits for the next line, so a line written late still finds its frame unplayed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s = bot.Send("@+1 state\n");
    EXPECT_EQ(s["frame"], frame + 1);
    game.CloseInput();
    EXPECT_EQ(game.ReadLine(), std::nullopt) << "nothing follows the last state line";
    EXPECT_EQ(game.Wait(), 0);

    // The same lines from a file: the same game, line for line.
    const auto file = RunProcess(Args(window, ScriptFile(bot.sent())));
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(file.out, bot.received());
}

INSTANTIATE_TEST_SUITE_P(, InteractiveScript, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Window" : "Headless"; });

TEST_F(ScriptRun, TheEndOfInputEndsAStreamedRunAsItWouldEndAScript) {
    const std::string data = dir.File("data" + std::to_string(runs_));
    const std::string service = dir.File("service" + std::to_string(runs_));
    PipedProcess game(Args(false, "-"), dir.File("err.txt"));
    ASSERT_TRUE(game.started());
    // No query after the key: its frame stays open until the input ends, and is then played.
    ASSERT_TRUE(game.Write(kPlay + "@150 state\n@155 key down Left\n"));
    const auto line = game.ReadLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(json::parse(*line)["game"]["numMoves"], 0);
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);
    // The game it saved on the way out holds the move.
    auto again = RunProcess({GameBinary(), "--headless", "--tutorial-done", "--data-dir", data, "--service-dir",
                             service, "--script", ScriptFile("@1 state\n@2 quit\n")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(json::parse(again.out)["game"]["numMoves"], 1);
}

TEST_F(ScriptRun, ALineForAFramePlayedAlreadyStopsTheRunWithItsLineNumber) {
    PipedProcess game(Args(false, "-"), dir.File("err.txt"));
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.Write("@5 state\n"));
    ASSERT_TRUE(game.ReadLine());
    ASSERT_TRUE(game.Write("@+0 key down Left\n"));
    EXPECT_EQ(game.Wait(), 2);
    std::ifstream in(dir.File("err.txt"));
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find("pellix: stdin:2: frame 5 is already complete"), std::string::npos) << err;
}

// The Python bot of docs/SCRIPTING.md, run as it stands there.
TEST_F(ScriptRun, TheDocumentedPythonBotPlays) {
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) GTEST_SKIP() << "no " << python;
    std::ifstream doc(std::string(PELLIX_SOURCE_DIR) + "/docs/SCRIPTING.md");
    const std::string text((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
    const size_t start = text.find("```python\n");
    ASSERT_NE(start, std::string::npos) << "the example is gone from docs/SCRIPTING.md";
    const size_t end = text.find("\n```", start + 10);
    ASSERT_NE(end, std::string::npos);
    const std::string bot = dir.File("bot.py");
    std::ofstream(bot) << text.substr(start + 10, end - start - 10) << "\n";
    const auto r = RunProcess({python, bot, GameBinary()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int moves = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("board score") != std::string::npos) ++moves;
    EXPECT_GE(moves, 20);
}

}  // namespace
}  // namespace pellix
