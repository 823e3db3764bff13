// The 12288 finale through the headless binary: from an arranged board a move merges the two
// 6144s, the finale plays through into the count and the game can be left; a drag halfway and
// back fades the white in and out; a game killed or quit during the finale comes back counted
// or playable, never frozen.
#include <gtest/gtest.h>

#include <filesystem>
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

// A fresh device opens on the title screen: "Play" is tapped once the game takes taps (1.8 s),
// then two 6144s are put side by side on the bottom row, and a move left merges them.
constexpr int kPlayFrame = 110;
constexpr const char* kBoardLine = "@150 board 6144 6144 3 6 0 1 2 0 0 0 0 0 0 0 0 0 next 3\n";
constexpr int kMoveFrame = 190;

class FinaleEndToEnd : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& script) {
        return {test::GameBinary(), "--headless", "--tutorial-done",
                "--size",           "720x1280",
                "--seed",           "5",
                "--data-dir",       dir.File("data"),
                "--service-dir",    dir.File("service"),
                "--lang",           "en",
                "--log-level",      "info",  // the finale's fixed lines are info lines
                "--script",         script};
    }
    // "Play" on the title screen, then the arranged board.
    std::string Board() {
        if (playX < 0) {
            // Read once the start-up glide (1 s) has brought the title into place.
            auto title = Run("@70 state\n@71 quit\n");
            for (const json& b : title[70].value("buttons", json::array()))
                if (b["name"] == "Play") {
                    playX = int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2);
                    playY = int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2);
                }
            EXPECT_GE(playX, 0) << "the title screen lists its Play button";
            Fresh();
        }
        const std::string at = " " + std::to_string(playX) + " " + std::to_string(playY) + "\n";
        return "@" + std::to_string(kPlayFrame) + " mouse down" + at + "@" +
               std::to_string(kPlayFrame + 1) + " mouse up" + at + kBoardLine;
    }
    void Fresh() {
        std::filesystem::remove_all(dir.File("data"));
        std::filesystem::remove_all(dir.File("service"));
    }
    std::string Write(const std::string& text) {
        const std::string file = dir.File("script" + std::to_string(runs++) + ".txt");
        std::ofstream(file) << text;
        return file;
    }
    // Runs a script; the state lines by frame, and the log.
    std::map<int, json> Run(const std::string& text, std::string* log = nullptr) {
        auto r = test::RunProcess(Args(Write(text)));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (log) *log = r.err;
        std::map<int, json> states;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line, nullptr, false);
            if (j.is_object()) states[j["frame"].get<int>()] = j;
        }
        return states;
    }
    // The script's first state line; the game is killed right after it, keeping only what it saved.
    json FirstLineThenKill(const std::string& text) {
        return json::parse(test::FirstLineThenKill(Args(Write(text))).value_or(""), nullptr, false);
    }
    static std::string StatesEvery(int from, int to, int step) {
        std::string s;
        for (int f = from; f <= to; f += step) s += "@" + std::to_string(f) + " state\n";
        return s;
    }
    static std::string Move(int frame) {
        return "@" + std::to_string(frame) + " key down Left\n@" + std::to_string(frame + 2) +
               " key up Left\n";
    }
    static std::string Tap(int frame) {
        return "@" + std::to_string(frame) + " mouse down 360 640\n@" + std::to_string(frame + 2) +
               " mouse up 360 640\n";
    }
    // The Up key now and then: it dismisses the end-game card once that has landed (the locked
    // board ignores it). It stops just after the card is seen to go, since on the final board a
    // direction is a tap that counts or leaves.
    static std::string DismissCard(int from, int to) {
        std::string s;
        for (int f = from; f <= to; f += 30)
            s += "@" + std::to_string(f) + " key down Up\n@" + std::to_string(f + 2) +
                 " key up Up\n";
        return s;
    }
    static int Count(const json& cells, int value) {
        int n = 0;
        for (const auto& v : cells) n += v.get<int>() == value;
        return n;
    }
    test::TempDir dir;
    int runs = 0;
    int playX = -1, playY = -1;
};

TEST_F(FinaleEndToEnd, AMergeOfTwo6144sPlaysTheFinaleIntoTheCount) {
    std::string log;
    auto s = Run(Board() + Move(kMoveFrame) + DismissCard(400, 1770) + StatesEvery(151, 2000, 10) + Tap(2000) +
                     StatesEvery(2100, 2100, 1) + Tap(2110) +
                     "@2120 key down Return\n@2122 key up Return\n@2320 state\n@2321 quit\n",
                 &log);
    ASSERT_TRUE(s.count(151));
    EXPECT_TRUE(s[151]["game"]["arranged"].get<bool>());
    EXPECT_TRUE(s[151]["ending"]["isReady"].get<bool>());
    EXPECT_FALSE(s[151]["ending"]["isLocked"].get<bool>());

    // The flags come in their order and each holds until the next.
    std::vector<std::string> phases;
    double lastProgress = 0;
    bool fell = false;
    int most = 0;
    int flight = -1;  // the first frame the big card is seen flying
    for (auto& [f, j] : s) {
        if (f > 2000) break;
        const json& e = j["ending"];
        const std::string phase = !e["isReady"].get<bool>()   ? "inactive"
                                  : e["hasEnded"].get<bool>() ? "ended"
                                  : e["isEnding"].get<bool>() ? "ending"
                                  : e["isLocked"].get<bool>() ? "locked"
                                                              : "ready";
        if (phases.empty() || phases.back() != phase) phases.push_back(phase);
        if (e["flying"].get<bool>() && flight < 0) flight = f;
        const double p = e["progress"].get<double>();
        if ((phase == "locked" || phase == "ending") && p < lastProgress) fell = true;
        lastProgress = p;
        most = std::max(most, e["cards"].get<int>());
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"ready", "locked", "ending", "ended", "inactive"}));
    EXPECT_FALSE(fell) << "after the lock the white never fades";
    // The card flies once the choir has sung out: its clips are short, so the player does not
    // wait long in the dark (about 8.3 s; 60 frames a second).
    EXPECT_GT(flight, kMoveFrame);
    EXPECT_LE(flight - kMoveFrame, 12 * 60) << "from the merge to the card's flight";
    EXPECT_GT(most, 150) << "the fountain";
    EXPECT_NE(log.find("BEYOND"), std::string::npos);

    // Closed into the count: the board holds the 12288, the count runs on a tap, and the next
    // tap leaves the game for a new one.
    const json& after = std::prev(s.lower_bound(2000))->second["game"];
    EXPECT_EQ(after["state"], "LOST");
    EXPECT_EQ(Count(after["cells"], 12288), 1);
    ASSERT_TRUE(s.count(2100));
    EXPECT_TRUE(s[2100]["game"]["counted"].get<bool>());
    EXPECT_GT(s[2100]["game"]["score"].get<int>(), 0);
    // The name is signed (Return), and the "more" carousel follows the plaque.
    ASSERT_TRUE(s.count(2320));
    EXPECT_EQ(s[2320]["menu"], "MoreMasterMenu");
}

TEST_F(FinaleEndToEnd, DraggingThe6144sTogetherAndBackFadesTheWhiteInAndOut) {
    auto layout = Run(Board() + "@161 state\n@162 quit\n");
    ASSERT_TRUE(layout.count(161));
    const json& l = layout[161]["game"]["layout"];
    const double cx = l["center"][0], cy = l["center"][1], w = l["cellWidth"], h = l["cellHeight"];
    // The right-hand 6144, cell (1, 0): half a cell left of the centre, on the bottom row.
    const int x = int(cx - 0.5 * w), y = int(cy + 1.5 * h);
    auto at = [](int frame, const std::string& what, int px, int py) {
        return "@" + std::to_string(frame) + " mouse " + what + " " + std::to_string(px) + " " +
               std::to_string(py) + "\n";
    };
    std::string drag = at(180, "down", x, y);
    for (int k = 1; k <= 6; ++k) drag += at(180 + k, "move", x - int(w * 0.5 * k / 6), y);
    drag += "@220 state\n";
    for (int k = 5; k >= 0; --k) drag += at(226 - k, "move", x - int(w * 0.5 * k / 6), y);
    drag += "@270 state\n" + at(271, "up", x, y) + "@300 state\n@301 quit\n";
    Fresh();
    auto s = Run(Board() + drag);
    ASSERT_TRUE(s.count(220) && s.count(270) && s.count(300));
    EXPECT_GT(s[220]["ending"]["progress"].get<double>(), 0.3) << "halfway: the white rises";
    EXPECT_FALSE(s[220]["ending"]["isLocked"].get<bool>());
    EXPECT_LT(s[270]["ending"]["progress"].get<double>(), 0.05) << "back: the white is gone";
    EXPECT_TRUE(s[300]["ending"]["isReady"].get<bool>());
    EXPECT_EQ(Count(s[300]["game"]["cells"], 6144), 2) << "nothing merged";
    EXPECT_TRUE(s[300]["game"]["canMove"].get<bool>());
}

TEST_F(FinaleEndToEnd, AGameKilledOrQuitDuringTheFinaleComesBackCountedOrPlayable) {
    // The moments, from a run watched to its end: just locked, the choir singing out, the
    // burst, and the closing into the count.
    Fresh();
    auto watched = Run(Board() + Move(kMoveFrame) + DismissCard(400, 1770) +
                       StatesEvery(151, 2600, 10) + "@2601 quit\n");
    int locked = -1, burst = -1, closing = -1;
    for (auto& [f, j] : watched) {
        const json& e = j["ending"];
        if (locked < 0 && e["isLocked"].get<bool>()) locked = f;
        if (burst < 0 && e["launched"].get<int>() > 0) burst = f;
        if (closing < 0 && e["hasEnded"].get<bool>()) closing = f;
    }
    ASSERT_TRUE(locked > 0 && burst > locked && closing > burst);
    int counted = 0, playable = 0;
    for (int frame : {locked, (locked + burst) / 2, burst + 60, closing + 10}) {
        Fresh();
        json before = FirstLineThenKill(Board() + Move(kMoveFrame) + DismissCard(400, 1770) + "@" + std::to_string(frame) +
                                        " state\n@9000 quit\n");
        ASSERT_TRUE(before.is_object()) << frame;
        ASSERT_TRUE(before["ending"]["isReady"].get<bool>()) << "killed during the finale";

        auto s = Run("@120 state\n" + Move(130) + "@160 state\n@161 quit\n");
        ASSERT_TRUE(s.count(120) && s.count(160)) << frame;
        const json& g = s[120]["game"];
        EXPECT_TRUE(g["arranged"].get<bool>()) << frame;
        if (Count(g["cells"], 12288) == 1) {
            // The finale had closed: the final board waits to be counted.
            ++counted;
            EXPECT_EQ(g["state"], "LOST") << frame;
            EXPECT_FALSE(s[120]["ending"]["isReady"].get<bool>());
        } else {
            // The merge never happened as far as the store knows: it can be made again.
            ++playable;
            EXPECT_EQ(Count(g["cells"], 6144), 2) << frame;
            EXPECT_EQ(g["state"], "PLAYING");
            EXPECT_TRUE(g["canMove"].get<bool>());
            EXPECT_TRUE(s[120]["ending"]["isReady"].get<bool>());
            EXPECT_TRUE(s[160]["ending"]["isLocked"].get<bool>()) << "the move merged them again";
        }
    }
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(playable, 3);
    // A clean quit in the middle of the burst: the store still holds the board before it.
    Fresh();
    Run(Board() + Move(kMoveFrame) + "@" + std::to_string(burst + 60) + " quit\n");
    auto s = Run("@40 state\n@41 quit\n");
    EXPECT_EQ(Count(s[40]["game"]["cells"], 6144), 2);
    EXPECT_TRUE(s[40]["game"]["canMove"].get<bool>());
}

}  // namespace
}  // namespace pellix
