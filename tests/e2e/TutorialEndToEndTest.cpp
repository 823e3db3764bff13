// The tutorial from a fresh data folder, played through the interactive script mode: the first
// run opens it, Escape asks whether to leave, "Skip" leaves it with the board as the first game,
// and the next start resumes that game instead of the tutorial.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/TestSupport.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::TempDir;

// Both launches in the test share the one temporary folder, so what the first process saves is
// what the second finds.
class TutorialEndToEnd : public ::testing::Test {
protected:
    // The script name "-" lets the test feed lines through the pipe while the game runs. No launch
    // passes --tutorial-done, so a second start without the tutorial can only come from the saved
    // data.
    std::vector<std::string> Args() {
        return {GameBinary(), "--headless",  "--seed",        "3",
                "--size",     "720x1280",    "--data-dir",    dir.File("data"),
                "--service-dir", dir.File("service"), "--script", "-"};
    }
    // Writes `lines`, then a state line `after` frames later, and reads it back.
    json Step(PipedProcess& game, const std::string& lines, int after) {
        // Key and TapAt run as arguments, before this addition, so their events count from the
        // previous state's frame. From frame 100, Key("Left") with `after` 60 presses at 101,
        // releases at 103 and reads the state at 160. `after` must therefore exceed 3, or the
        // state would be asked for before the key is up.
        frame_ += after;
        EXPECT_TRUE(game.Write(lines + "@" + std::to_string(frame_) + " state\n"));
        const auto line = game.ReadLine();
        EXPECT_TRUE(line.has_value());
        return line ? json::parse(*line) : json();
    }
    std::string Key(const std::string& name) {
        return "@" + std::to_string(frame_ + 1) + " key down " + name + "\n@" +
               std::to_string(frame_ + 3) + " key up " + name + "\n";
    }
    // `rect` is x, y, width, height; the tap goes to its centre, cut to whole pixels: 100, 200,
    // 51, 40 gives 125 220.
    std::string TapAt(const json& rect) {
        const int x = int(rect[0].get<float>() + rect[2].get<float>() / 2);
        const int y = int(rect[1].get<float>() + rect[3].get<float>() / 2);
        const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
        return "@" + std::to_string(frame_ + 1) + " mouse down" + at + "@" +
               std::to_string(frame_ + 2) + " mouse up" + at;
    }
    TempDir dir;
    // Frame of the last state asked for in the current process. Each process counts from its own
    // start, so this returns to 0 before a second launch.
    int frame_ = 0;
};

TEST_F(TutorialEndToEnd, AFirstRunOpensTheTutorialAndSkipLeavesItsBoardAsTheFirstGame) {
    // Declared outside the block so the board outlives the first process and can be compared after
    // the restart.
    json board;
    {
        PipedProcess game(Args(), dir.File("err1.txt"));
        ASSERT_TRUE(game.started());
        json s = Step(game, "", 100);
        EXPECT_EQ(s["tutorial"], "010Welcome") << "a fresh device starts with the tutorial";
        EXPECT_EQ(s["menu"], nullptr);
        s = Step(game, Key("Left"), 60);
        EXPECT_EQ(s["tutorial"], "020OneTwo") << "a swipe on the empty board begins";
        board = s["game"]["cells"];
        s = Step(game, Key("Escape"), 70);
        ASSERT_EQ(s["menu"], "TutorialSkipMenu");
        json goBack, skip;
        for (const json& b : s["buttons"]) {
            if (b["name"] == "GoBack") goBack = b["rect"];
            if (b["name"] == "Skip") skip = b["rect"];
        }
        // A button missing from the list leaves its rect null, and TapAt would then fail on
        // reading numbers from it.
        ASSERT_FALSE(goBack.is_null() || skip.is_null());
        s = Step(game, TapAt(goBack), 70);
        EXPECT_EQ(s["tutorial"], "020OneTwo") << "going back keeps the page";
        s = Step(game, Key("Escape"), 70);
        ASSERT_EQ(s["menu"], "TutorialSkipMenu");
        s = Step(game, TapAt(skip), 70);
        EXPECT_EQ(s["tutorial"], nullptr);
        EXPECT_EQ(s["menu"], "MidgameMenu") << "the bar comes as in any game";
        EXPECT_EQ(s["game"]["cells"], board) << "the board stays";
        const int moves = s["game"]["numMoves"];
        s = Step(game, Key("Up"), 30);
        EXPECT_EQ(s["game"]["numMoves"], moves + 1);
        int cards = 0;
        for (const json& c : s["game"]["cells"]) cards += c.get<int>() > 0;
        EXPECT_EQ(cards, 3) << "a card entered after the move, as in an ordinary game";
        // The swipe changed the board, so the restart is compared with this later one.
        board = s["game"]["cells"];
        // No quit line is sent: the end of input is what lets the game finish, so it must come
        // before Wait.
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
    }
    // The next start resumes the game; the tutorial is done.
    frame_ = 0;
    PipedProcess again(Args(), dir.File("err2.txt"));
    const json s = Step(again, "", 150);
    EXPECT_EQ(s["tutorial"], nullptr);
    EXPECT_EQ(s["game"]["cells"], board);
    again.CloseInput();
    EXPECT_EQ(again.Wait(), 0);
}

}  // namespace
}  // namespace pellix
