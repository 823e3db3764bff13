// The page scripts' decisions on plain boards: the skipped page, the refused move, the helping
// cards and the moves that pass a page.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tutorial/TutorialPages.h"

namespace pellix {
namespace {
using TutorialPages::Check;
using TutorialPages::Frame;

// A frame of `page` with `cells` (x + 4 y) after `moves` moves on the page, one this frame.
Frame On(const std::string& page, std::vector<int> cells, int moves, bool movedNow = true) {
    // The baseline of 10 moves stands for play before the page. The page's own count is numMoves
    // minus lastNumMoves, so three moves give 13 against 10, and a script that read the plain
    // total would miss every threshold below.
    Frame f;
    f.page = page;
    f.cells = std::move(cells);
    f.lastNumMoves = 10;
    f.numMoves = 10 + moves;
    // A move in this frame shows as previousMoves one behind numMoves. With movedNow false the two
    // are equal: the page has its moves, but none of them is new.
    f.previousMoves = movedNow ? f.numMoves - 1 : f.numMoves;
    return f;
}
// Each pair is a cell index and its card, so {5, 1} puts a 1 at x 1, y 1. Indexes must stay within
// 0 to 15, as nothing checks them here.
std::vector<int> With(std::initializer_list<std::pair<int, int>> cards) {
    std::vector<int> c(16, 0);
    for (auto [i, v] : cards) c[size_t(i)] = v;
    return c;
}

TEST(TutorialPages, AreInNameOrder) {
    const auto& n = TutorialPages::Names();
    // The zero-padded prefixes make text order match the page numbers; without the zero, "90"
    // would sort after "150".
    EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
    EXPECT_EQ(n.front(), "010Welcome");
    EXPECT_EQ(n.back(), "150Next");
}

TEST(TutorialPages, SwipingSkipsRearrangeOnlyWhenTheFirstMoveLinesUpTheOneAndTheTwo) {
    EXPECT_FALSE(Check(On("030Swiping", With({{5, 1}, {10, 2}}), 0, false)).next)
        << "no move yet";
    // Cells 4 and 6 are (0,1) and (2,1). The empty cell between them does not matter: a shared row
    // or column is enough to skip.
    const auto lined = Check(On("030Swiping", With({{4, 1}, {6, 2}}), 1));  // same row
    EXPECT_TRUE(lined.next && lined.skipOne && lined.showWalls);
    const auto column = Check(On("030Swiping", With({{1, 1}, {13, 2}}), 1));
    EXPECT_TRUE(column.next && column.skipOne);
    // Cells 4 and 9 are (0,1) and (1,2), which share neither x nor y, so the page still passes but
    // nothing is skipped.
    const auto apart = Check(On("030Swiping", With({{4, 1}, {9, 2}}), 1));
    EXPECT_TRUE(apart.next);
    EXPECT_FALSE(apart.skipOne);
    EXPECT_FALSE(Check(On("040Rearrange", With({{4, 1}, {9, 2}}), 1)).next);
    EXPECT_TRUE(Check(On("040Rearrange", With({{4, 1}, {8, 2}}), 2)).next);
}

TEST(TutorialPages, TwinsGoOnAfterOneRefusedMoveOrThreeMoves) {
    const auto board = With({{0, 3}, {1, 6}});
    auto first = On("090Twins", board, 1);
    const auto d1 = Check(first);
    EXPECT_FALSE(d1.next);
    // doSpawn is optional, and an empty one must not be dereferenced, so the ASSERT stops the test
    // before the next line reads it.
    ASSERT_TRUE(d1.doSpawn.has_value());
    EXPECT_FALSE(*d1.doSpawn) << "no card enters during the page";
    EXPECT_FALSE(Check(On("090Twins", board, 2)).next);
    // Still the frame with one move, so the pass below can only come from the refusal and not from
    // the count of three.
    first.didNope = true;
    const auto refused = Check(first);
    EXPECT_TRUE(refused.next && refused.spawnNow);
    EXPECT_EQ(refused.predict, 3);
    EXPECT_TRUE(*refused.doSpawn);
    const auto three = Check(On("090Twins", board, 3));
    EXPECT_TRUE(three.next && three.spawnNow);
}

TEST(TutorialPages, TwinsHelpWithASixWhenTheSixesAreHeldApartByAThree) {
    // Cells 0, 1 and 2 hold 6, 3, 6 in one row. The refused boards below each break one condition:
    // the sixes' distance, their shared line, or the total of three cards.
    const auto help = Check(On("095Twins", With({{0, 6}, {1, 3}, {2, 6}}), 2));
    EXPECT_TRUE(help.spawnNow);
    EXPECT_EQ(help.predict, 6);
    EXPECT_FALSE(*help.doSpawnAfter);
    EXPECT_FALSE(Check(On("095Twins", With({{0, 6}, {1, 3}, {3, 6}}), 2)).spawnNow) << "3 apart";
    EXPECT_FALSE(Check(On("095Twins", With({{0, 6}, {5, 3}, {10, 6}}), 2)).spawnNow)
        << "diagonal";
    EXPECT_FALSE(Check(On("095Twins", With({{0, 6}, {4, 3}, {8, 6}, {15, 1}}), 2)).spawnNow)
        << "four cards";
    EXPECT_TRUE(Check(On("095Twins", With({{0, 6}, {4, 3}, {8, 6}}), 2)).spawnNow) << "column";
    EXPECT_TRUE(Check(On("095Twins", With({{0, 12}}), 3)).next);
}

TEST(TutorialPages, OnesAndTwosRigTheNextCardsAndPassOnTheirMove) {
    // The braces give a vector with no cells at all, not sixteen empty ones, so a script that
    // indexed the board on these frames would read out of range.
    EXPECT_EQ(Check(On("110Ones", {}, 2)).predict, 1);
    EXPECT_FALSE(*Check(On("110Ones", {}, 3)).doSpawn);
    const auto ones = Check(On("110Ones", {}, 4));
    EXPECT_TRUE(ones.next && ones.spawnNow);
    EXPECT_EQ(ones.predict, 2);

    EXPECT_EQ(Check(On("120Twos", {}, 3)).predict, 2);
    auto made3 = On("120Twos", {}, 4);
    EXPECT_FALSE(Check(made3).next);
    // Only lastHighestMerge changes between the two checks, so four moves alone do not pass the
    // page. The 24 further down passes it without any merge being set.
    made3.lastHighestMerge = 1;
    EXPECT_TRUE(Check(made3).next && Check(made3).spawnNow);
    EXPECT_TRUE(Check(On("120Twos", With({{0, 24}}), 5)).next);
}

// Boards of 3s, 6s and 12s where nothing of rank 1 to 3 can merge (a chequer of 3 and 6).
std::vector<int> Loose(int cards) {
    std::vector<int> c(16, 0);
    // The parity of x + y picks the card, so neighbours always differ: the first row is 3 6 3 6
    // and the second 6 3 6 3. Eight cards therefore hold four of each kind.
    for (int i = 0; i < cards; ++i) c[size_t(i)] = ((i % 4) + (i / 4)) % 2 ? 6 : 3;
    return c;
}

TEST(TutorialPages, Make24HelpsOnlyAtNineEightSixOrFourLooseCards) {
    for (int n = 2; n <= 12; ++n) {
        auto f = On("125Make24", Loose(n), 3);
        const bool helps = Check(f).spawnNow;
        // Comparing the two truth values catches help that is missing as well as help at a wrong
        // count, such as 5 or 7.
        EXPECT_EQ(helps, n == 9 || n == 8 || n == 6 || n == 4) << n << " cards";
    }
    // Seven cards never bring help, whatever else holds.
    for (int moves : {2, 3, 7})
        for (bool spawning : {false, true}) {
            auto f = On("125Make24", Loose(7), moves);
            f.doSpawn = spawning;
            EXPECT_FALSE(Check(f).spawnNow);
        }
    EXPECT_EQ(Check(On("125Make24", Loose(8), 3)).predict, 3) << "as many 3s as 6s";
    // Two 3s stand against four 6s here, and no equal cards touch, so the board still counts as
    // loose and the 6 is chosen.
    EXPECT_EQ(Check(On("125Make24", {6, 3, 6, 12, 3, 6, 12, 6, 0, 0, 0, 0, 0, 0, 0, 0}, 3)).predict,
              6)
        << "more 6s than 3s";
    EXPECT_TRUE(Check(On("125Make24", {6, 3, 6, 3, 3, 6, 3, 6, 0, 0, 0, 0, 0, 0, 0, 0}, 3)).spawnNow);
    // Only cell 0 differs from the board above: its 3 now touches the 3s in cells 1 and 4.
    EXPECT_FALSE(Check(On("125Make24", {3, 3, 6, 3, 3, 6, 3, 6, 0, 0, 0, 0, 0, 0, 0, 0}, 3)).spawnNow)
        << "two 3s side by side can merge";
    EXPECT_FALSE(Check(On("125Make24", Loose(8), 3, false)).spawnNow) << "only on a move";
    // The same eight cards bring help after three moves in the checks above.
    auto early = On("125Make24", Loose(8), 1);
    early.doSpawn = true;
    EXPECT_FALSE(Check(early).spawnNow) << "cards still enter";
    EXPECT_TRUE(Check(On("125Make24", With({{3, 24}}), 4)).next);
}

TEST(TutorialPages, EntryScripts) {
    // Here -1 goes with a page that Check passes by looking at the board, while 060 and 150 pass
    // after 1 and 4 moves.
    EXPECT_EQ(TutorialPages::OnEntry("030Swiping").numMovesTilNext, -1);
    EXPECT_EQ(TutorialPages::OnEntry("150Next").numMovesTilNext, 4);
    EXPECT_EQ(TutorialPages::OnEntry("060Auspicious").numMovesTilNext, 1);
    const auto spawn = TutorialPages::OnEntry("070Spawn");
    EXPECT_TRUE(*spawn.doSpawn && spawn.predict == 3);
    EXPECT_EQ(*TutorialPages::OnEntry("110Ones").validNope, 1);
    const auto grid = TutorialPages::OneTwoGrid();
    // Cells 5 and 10 are (1,1) and (2,2), on a diagonal, so the 1 and the 2 do not start lined up.
    // GetBoard lists its rows the other way up, which puts the same cards at 9 and 6.
    EXPECT_EQ(grid[5], 1);
    EXPECT_EQ(grid[10], 2);
    EXPECT_TRUE(TutorialPages::OnEntry("020OneTwo").clearAllowNoSpawn);
}

}  // namespace
}  // namespace pellix
