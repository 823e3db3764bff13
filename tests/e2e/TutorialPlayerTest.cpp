// A scripted player goes through the whole tutorial as a newcomer would: it reads the board
// through the interactive script mode, plans its swipes with its own copy of the move rule, and
// plays every page until the next one comes. Then it plays on, as the first ordinary game.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tutorial/TutorialPages.h"

namespace pellix {
namespace {
using json = nlohmann::json;
using test::GameBinary;
using test::PipedProcess;
using test::TempDir;

using Cells = std::array<int, 16>;  // x + 4 * y, y growing upwards, as the state lists them

struct Dir {
    const char* key;
    int dx, dy;
};
constexpr Dir kDirs[] = {{"Left", -1, 0}, {"Right", 1, 0}, {"Up", 0, 1}, {"Down", 0, -1}};

bool CanMerge(int a, int b) {
    return a > 0 && b > 0 && (a + b == 3 || (a == b && a >= 3));
}

struct Slid {
    Cells cells{};
    bool changed = false;
    std::vector<int> made;  // the value of every merge
};

// The move rule: cards are visited from the wall they move towards; each moves one cell into an
// empty or vacated cell, or merges into a card ahead that stays, or stays.
Slid Slide(const Cells& in, const Dir& d) {
    Slid r;
    r.cells = in;
    std::array<bool, 16> moving{}, merged{};
    for (int line = 0; line < 4; ++line)
        for (int step = 0; step < 4; ++step) {
            const int along = d.dx + d.dy > 0 ? 3 - step : step;
            const int x = d.dx != 0 ? along : line, y = d.dx != 0 ? line : along;
            const int nx = x + d.dx, ny = y + d.dy;
            const int i = x + 4 * y;
            if (in[size_t(i)] == 0 || nx < 0 || nx > 3 || ny < 0 || ny > 3) continue;
            const int j = nx + 4 * ny;
            if (in[size_t(j)] == 0 || moving[size_t(j)]) {
                moving[size_t(i)] = true;
            } else if (CanMerge(in[size_t(i)], in[size_t(j)]) && !merged[size_t(j)]) {
                moving[size_t(i)] = merged[size_t(j)] = true;
            }
        }
    // Apply nearest the wall first, so every cell is vacated before the card behind moves in.
    for (int line = 0; line < 4; ++line)
        for (int step = 0; step < 4; ++step) {
            const int along = d.dx + d.dy > 0 ? 3 - step : step;
            const int x = d.dx != 0 ? along : line, y = d.dx != 0 ? line : along;
            const int i = x + 4 * y;
            if (!moving[size_t(i)]) continue;
            const int j = (x + d.dx) + 4 * (y + d.dy);
            int& to = r.cells[size_t(j)];
            if (to == 0) {
                to = r.cells[size_t(i)];
            } else {
                to = to + r.cells[size_t(i)];
                r.made.push_back(to);
            }
            r.cells[size_t(i)] = 0;
            r.changed = true;
        }
    return r;
}

std::vector<int> AsVector(const Cells& c) {
    return {c.begin(), c.end()};
}
bool Has(const Cells& c, int value) {
    return std::find(c.begin(), c.end(), value) != c.end();
}
int CardCount(const Cells& c) {
    return TutorialPages::CountCards(AsVector(c));
}

// What the player aims for on a page, and what it keeps from doing there; without an aim any
// swipe that moves a card will do.
struct Aim {
    std::function<bool(const Slid&)> reach, avoid;
};

bool Avoided(const Aim& aim, const Slid& s) {
    return aim.avoid && aim.avoid(s);
}

// The first swipe of the shortest run (at most `depth` swipes, no new cards) that reaches the aim.
const Dir* Plan(const Cells& c, const Aim& aim, int depth) {
    std::function<bool(const Cells&, int)> reach = [&](const Cells& b, int left) {
        for (const Dir& d : kDirs) {
            const Slid s = Slide(b, d);
            if (!s.changed || Avoided(aim, s)) continue;
            if (aim.reach(s) || (left > 1 && reach(s.cells, left - 1))) return true;
        }
        return false;
    };
    for (int limit = 1; limit <= depth; ++limit)
        for (const Dir& d : kDirs) {
            const Slid s = Slide(c, d);
            if (!s.changed || Avoided(aim, s)) continue;
            if (aim.reach(s) || (limit > 1 && reach(s.cells, limit - 1))) return &d;
        }
    return nullptr;
}

// Without a plan: the swipe that merges most and leaves most pairs ready to merge.
const Dir& Tidy(const Cells& c, const Aim& aim) {
    const Dir* best = &kDirs[0];
    int bestScore = -1;
    for (const Dir& d : kDirs) {
        const Slid s = Slide(c, d);
        if (!s.changed) continue;
        int score = 4 * int(s.made.size()) + (Avoided(aim, s) ? 0 : 1000);
        for (int i = 0; i < 16; ++i) {
            const int x = i % 4;
            if (x < 3 && CanMerge(s.cells[size_t(i)], s.cells[size_t(i + 1)])) ++score;
            if (i < 12 && CanMerge(s.cells[size_t(i)], s.cells[size_t(i + 4)])) ++score;
        }
        if (score > bestScore) bestScore = score, best = &d;
    }
    return *best;
}

// `onPage`: the swipes made on the page so far.
Aim AimOf(const std::string& page, int onPage, bool lineUpAtOnce) {
    const auto linedUp = [](const Slid& s) {
        return TutorialPages::OneAndTwoLinedUp(AsVector(s.cells), 4);
    };
    if (page == "020OneTwo" || page == "030Swiping")
        return {[=](const Slid& s) { return linedUp(s) == lineUpAtOnce; }, nullptr};
    if (page == "040Rearrange") return {linedUp, nullptr};
    if (page == "050Add") return {[](const Slid& s) { return Has(s.cells, 3); }, nullptr};
    if (page == "080Make6") return {[](const Slid& s) { return Has(s.cells, 6); }, nullptr};
    if (page == "095Twins") return {[](const Slid& s) { return Has(s.cells, 12); }, nullptr};
    // Only a 3 made from the fourth swipe on counts here, so the player keeps its 1s till then;
    // and a 24 would pass the next page at once.
    const auto makesThree = [](const Slid& s) {
        return std::count(s.made.begin(), s.made.end(), 3) > 0;
    };
    if (page == "120Twos" && onPage < 3)
        return {nullptr, [=](const Slid& s) { return makesThree(s) || Has(s.cells, 24); }};
    if (page == "120Twos") return {makesThree, [](const Slid& s) { return Has(s.cells, 24); }};
    if (page == "125Make24") return {[](const Slid& s) { return Has(s.cells, 24); }, nullptr};
    return {};
}

class TutorialPlayer : public ::testing::Test {
protected:
    std::vector<std::string> Args(const std::string& folder, bool tutorialDone) {
        std::vector<std::string> a = {GameBinary(), "--headless", "--seed", "5", "--size",
                                      "720x1280", "--data-dir", dir.File(folder + "/data"),
                                      "--service-dir", dir.File(folder + "/service"), "--script",
                                      "-"};
        if (tutorialDone) a.push_back("--tutorial-done");
        return a;
    }
    json Step(PipedProcess& game, const std::string& lines, int after) {
        frame_ += after;
        EXPECT_TRUE(game.Write(lines + "@" + std::to_string(frame_) + " state\n"));
        const auto line = game.ReadLine();
        if (!line) {
            ADD_FAILURE() << "the game stopped answering at frame " << frame_;
            return json();
        }
        return json::parse(*line);
    }
    std::string Key(const std::string& name) const {
        return "@" + std::to_string(frame_ + 1) + " key down " + name + "\n@" +
               std::to_string(frame_ + 3) + " key up " + name + "\n";
    }
    std::string Tap(const json& state, const std::string& button) const {
        for (const json& b : state["buttons"])
            if (b["name"] == button) {
                const json& r = b["rect"];
                const std::string at =
                    " " + std::to_string(int(r[0].get<float>() + r[2].get<float>() / 2)) + " " +
                    std::to_string(int(r[1].get<float>() + r[3].get<float>() / 2)) + "\n";
                return "@" + std::to_string(frame_ + 1) + " mouse down" + at + "@" +
                       std::to_string(frame_ + 2) + " mouse up" + at;
            }
        ADD_FAILURE() << "no button " << button;
        return "";
    }
    static Cells CellsOf(const json& s) {
        Cells c{};
        for (size_t i = 0; i < 16; ++i) c[i] = s["game"]["cells"][i].get<int>();
        return c;
    }
    // Steps until the board takes a swipe again.
    json Settle(PipedProcess& game, json s) {
        for (int wait = 0; wait < 100 && !s.is_null() && !s["game"]["canMove"].get<bool>(); ++wait)
            s = Step(game, "", 6);
        return s;
    }

    // Plays every page until the tutorial ends; returns the pages seen, in order, and leaves
    // `s` at the first state after the end.
    std::vector<std::string> PlayThrough(PipedProcess& game, json& s, bool lineUpAtOnce) {
        std::vector<std::string> pages;
        int pageStart = 0;
        for (int swipes = 0; swipes < 150 && !s.is_null(); ++swipes) {
            s = Settle(game, s);
            if (s.is_null() || s["tutorial"].is_null()) break;
            const std::string page = s["tutorial"];
            // No new-card screen for the cards the tutorial makes; the bar comes on the last page.
            EXPECT_TRUE(s["menu"].is_null() || s["menu"] == "MidgameMenu") << s["menu"] << " on " << page;
            if (page == "070Spawn" && (pages.empty() || pages.back() != page)) {
                // The bar's keys do nothing while the tutorial runs.
                for (const char* key : {"M", "Tab"}) {
                    const json before = s;
                    s = Step(game, Key(key), 30);
                    EXPECT_EQ(s["tutorial"], page) << key;
                    EXPECT_EQ(s["menu"], before["menu"]) << key;
                    EXPECT_EQ(s["game"]["cells"], before["game"]["cells"]) << key;
                }
            }
            if (pages.empty() || pages.back() != page) {
                pages.push_back(page);
                pageStart = s["game"]["numMoves"];
            }
            const Cells c = CellsOf(s);
            const Aim aim = AimOf(page, s["game"]["numMoves"].get<int>() - pageStart, lineUpAtOnce);
            const Dir* d = aim.reach ? Plan(c, aim, 6) : nullptr;
            const Dir& move = d ? *d : Tidy(c, aim);
            const Slid expected = Slide(c, move);
            const int movesBefore = s["game"]["numMoves"];
            s = Step(game, Key(move.key), 8);
            if (s.is_null()) break;
            // The player's move rule is the game's: the cards land where it said, and any
            // other card is one that came in after the move.
            if (expected.changed && s["game"]["numMoves"].get<int>() == movesBefore + 1) {
                const Cells now = CellsOf(s);
                for (size_t i = 0; i < 16; ++i) {
                    if (expected.cells[i] == 0) continue;
                    EXPECT_EQ(now[i], expected.cells[i])
                        << "cell " << i << " after " << move.key << " on " << page;
                }
            }
        }
        // The last page ends a second after its texts faded.
        for (int wait = 0; wait < 60 && !s.is_null() && !s["tutorial"].is_null(); ++wait)
            s = Step(game, "", 6);
        return pages;
    }

    // The tutorial's board plays on as an ordinary game: every swipe brings a new card.
    Cells PlayOrdinary(PipedProcess& game, json& s) {
        EXPECT_EQ(s["menu"], "MidgameMenu") << "the bar comes as in any game";
        for (int swipes = 0; swipes < 3; ++swipes) {
            s = Settle(game, s);
            const Cells c = CellsOf(s);
            const Dir& move = Tidy(c, {});
            const Slid expected = Slide(c, move);
            EXPECT_TRUE(expected.changed);
            s = Step(game, Key(move.key), 30);
            EXPECT_EQ(CardCount(CellsOf(s)), CardCount(expected.cells) + 1)
                << "a new card after " << move.key;
            EXPECT_EQ(s["tutorial"], nullptr);
        }
        return CellsOf(s);
    }

    // The next start opens on the same game, not on the tutorial.
    void ExpectResumed(const std::string& folder, const Cells& board) {
        frame_ = 0;
        PipedProcess again(Args(folder, false), dir.File(folder + "-again.txt"));
        ASSERT_TRUE(again.started());
        const json s = Step(again, "", 150);
        EXPECT_EQ(s["tutorial"], nullptr);
        EXPECT_EQ(CellsOf(s), board) << "the game was saved";
        again.CloseInput();
        EXPECT_EQ(again.Wait(), 0);
    }

    static std::vector<std::string> AllPagesBut(const std::string& skipped) {
        std::vector<std::string> v;
        for (const std::string& p : TutorialPages::Names())
            if (p != skipped) v.push_back(p);
        return v;
    }

    TempDir dir;
    int frame_ = 0;
};

TEST_F(TutorialPlayer, AFirstRunTeachesEveryPageInOrderAndItsBoardBecomesTheFirstGame) {
    Cells board{};
    {
        PipedProcess game(Args("first", false), dir.File("first.txt"));
        ASSERT_TRUE(game.started());
        json s = Step(game, "", 60);
        ASSERT_EQ(s["tutorial"], "010Welcome") << "a fresh device starts with the tutorial";
        const std::vector<std::string> pages = PlayThrough(game, s, false);
        EXPECT_EQ(pages, AllPagesBut("")) << "the 1 and the 2 were apart: the page to line them up";
        ASSERT_FALSE(s.is_null());
        ASSERT_EQ(s["tutorial"], nullptr) << "the tutorial ended";
        board = PlayOrdinary(game, s);
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
    }
    ExpectResumed("first", board);
}

TEST_F(TutorialPlayer, TheTitleScreensTutorialSkipsTheLineUpPageWhenTheFirstSwipeLinesThemUp) {
    Cells board{};
    {
        // A device past the tutorial plays a little, leaves its game for the title screen and
        // opens the tutorial there.
        PipedProcess game(Args("title", true), dir.File("title.txt"));
        ASSERT_TRUE(game.started());
        json s = Step(game, "", 120);
        ASSERT_EQ(s["menu"], "MainMenu");
        s = Step(game, Tap(s, "Play"), 60);
        s = Step(game, Key("Left"), 30);
        ASSERT_EQ(s["game"]["numMoves"], 1);
        s = Step(game, Key("M"), 70);
        s = Step(game, Tap(s, "MainMenu"), 80);
        s = Step(game, Tap(s, "Quit"), 120);
        ASSERT_EQ(s["menu"], "MainMenu");
        s = Step(game, Tap(s, "Tutorial"), 60);
        ASSERT_EQ(s["tutorial"], "010Welcome");
        const std::vector<std::string> pages = PlayThrough(game, s, true);
        EXPECT_EQ(pages, AllPagesBut("040Rearrange"));
        ASSERT_FALSE(s.is_null());
        ASSERT_EQ(s["tutorial"], nullptr);
        board = PlayOrdinary(game, s);
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
    }
    ExpectResumed("title", board);
}

}  // namespace
}  // namespace pellix
