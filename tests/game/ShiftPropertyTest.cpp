// Random boards in every direction, checked against the rule stated line by line: from the wall
// backwards, a card moves into an empty or vacated cell, merges into a card that stays and has
// not received a merge, or stays.
#include <gtest/gtest.h>

#include <random>

#include "RulesFixture.h"

namespace pellix::test {
namespace {

// Two cards from 3 up merge when they are equal. Otherwise the sum must divide by 3: 1 + 2 = 3
// does, while 1 + 1 = 2, 2 + 2 = 4 and 1 + 3 = 4 do not. The test b > 0 is needed because a 3 and
// an empty cell would pass with 3 + 0.
bool Mergeable(int a, int b) {
    if (a >= 3 && b >= 3) return a == b;
    return b > 0 && (a + b) % 3 == 0;
}

// Expected board after a move, computed one line at a time.
std::array<int, 16> ReferenceMove(const std::array<int, 16>& before, Vec2 dir) {
    // Decisions read before and only the writes go to after, so a card that has just arrived in a
    // cell is not taken for one that stood there.
    std::array<int, 16> after = before;
    for (int line = 0; line < 4; ++line) {
        // Cell k of the line, k = 0 at the destination wall.
        auto index = [&](int k) {
            if (dir.x > 0) return Pellix::OneDeeMax(3 - k, line);
            if (dir.x < 0) return Pellix::OneDeeMax(k, line);
            if (dir.y > 0) return Pellix::OneDeeMax(line, 3 - k);
            return Pellix::OneDeeMax(line, k);
        };
        // moved[k] means that the card of cell k has left it, merged[k] that cell k has received a
        // merge. Both start afresh for each line.
        bool moved[4] = {}, merged[4] = {};
        // The card at the wall, k = 0, has nowhere to go. Working away from the wall settles the
        // cell ahead before the card behind it is looked at.
        for (int k = 1; k < 4; ++k) {
            const int v = before[index(k)];
            if (v == 0) continue;
            const int ahead = k - 1;
            // A vacated cell counts as free. In 3 3 6 6 to the left the second 3 merges into the
            // first, the first 6 takes the cell it left, and the last 6 follows: 6 6 6 with a hole
            // at the end.
            const bool aheadFree = before[index(ahead)] == 0 || moved[ahead];
            if (aheadFree) {
                moved[k] = true;
                after[index(ahead)] = v;
                // Empties the cell for now; a card behind it may write its own value here on the
                // next turn, which is why the order from the wall matters.
                after[index(k)] = 0;
            } else if (!merged[ahead] && Mergeable(v, before[index(ahead)])) {
                moved[k] = true;
                merged[ahead] = true;
                // A value below 3 got here as a 1 with a 2, which makes 3. Other pairs are equal,
                // so the value doubles.
                after[index(ahead)] = v < 3 ? 3 : v * 2;
                after[index(k)] = 0;
            }
        }
    }
    return after;
}

TEST_F(RulesTest, RandomBoardsFollowTheRuleInEveryDirection) {
    // A fixed seed repeats the same boards with the same standard library, so the round and
    // direction in a failure message lead back to the board.
    std::mt19937 rng(20240611);
    // Repeated entries act as weights: 0 takes three of the fourteen, and 1, 2, 3 and 6 take two
    // each, which makes merging neighbours common.
    const int kValues[] = {0, 0, 0, 1, 2, 1, 2, 3, 3, 6, 6, 12, 24, 48};
    std::uniform_int_distribution<int> pick(0, std::size(kValues) - 1);
    std::uniform_int_distribution<int> emptiness(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::array<int, 16> before{};
        const int fullBoard = emptiness(rng) == 0;  // a quarter of the boards have no hole
        for (int i = 0; i < 16; ++i) {
            int v = kValues[pick(rng)];
            while (fullBoard && v == 0) v = kValues[pick(rng)];
            before[i] = v;
            p->grid[i].Clear(false);
            if (v) {
                p->grid[i].type = SlotType::NUMBER;
                p->grid[i].value = v;
            }
        }
        for (int id = 1; id <= 4; ++id) {
            const Vec2 dir = Pellix::IdToDir(id);
            // Applying a result changes the grid, so the same starting board is written back for
            // each direction.
            for (int i = 0; i < 16; ++i) {
                p->grid[i].Clear(false);
                if (before[i]) {
                    p->grid[i].type = SlotType::NUMBER;
                    p->grid[i].value = before[i];
                }
            }
            const auto r = p->ShiftGrid(p->grid, dir);

            int moving = 0, merges = 0, receivers = 0, emptyBefore = 0;
            for (int i = 0; i < 16; ++i) emptyBefore += before[i] == 0;
            for (int e = 0; e < r.totalSlots; ++e) {
                const auto& fx = r.slots[e];
                ASSERT_EQ(Pellix::GetEffectIndex(r, fx.coords), e) << "one effect per cell";
                ASSERT_NE(fx.move, MoveResult::WRAP);
                ASSERT_NE(fx.move, MoveResult::EXIT);
                // The receiver of a merge, MERGE_SQUISH, does not count as moving, because its
                // card stays in place.
                if (fx.move == MoveResult::SHIFT || fx.move == MoveResult::MERGE_SHIFT) ++moving;
                if (fx.move == MoveResult::MERGE_SHIFT) {
                    ++merges;
                    // The card it merges into stays and receives exactly this merge.
                    const auto target = Pellix::GetEffect(r, fx.coords + dir);
                    ASSERT_EQ(target.move, MoveResult::MERGE_SQUISH);
                }
                if (fx.move == MoveResult::MERGE_SQUISH) {
                    ++receivers;
                    // Looks back against the move for the card that merges in. Together with the
                    // check above, this ties the two halves of a merge to each other both ways.
                    ASSERT_EQ(Pellix::GetEffect(r, fx.coords - dir).move, MoveResult::MERGE_SHIFT);
                }
                // An effect carries the value from before the move, in a merge too.
                ASSERT_EQ(fx.value, before[Pellix::OneDeeMax(fx.coords)]);
            }
            ASSERT_EQ(merges, receivers) << "a merged cell never merges twice";
            ASSERT_EQ(r.changedGrid, moving > 0);
            // Each moving card adds its old cell to the count, even if another card arrives there.
            // A full row 3 3 6 6 going left adds three, although only one of its cells ends up
            // empty.
            ASSERT_EQ(r.emptySlots, emptyBefore + moving);

            const int merged = p->ApplyShiftResult(r);
            ASSERT_EQ(merged, merges);
            std::array<int, 16> after{};
            int sumBefore = 0, sumAfter = 0, cardsBefore = 0, cardsAfter = 0;
            for (int i = 0; i < 16; ++i) {
                after[i] = p->grid[i].value;
                sumBefore += before[i];
                sumAfter += after[i];
                cardsBefore += before[i] != 0;
                cardsAfter += after[i] != 0;
                // No card moves more than one cell: every card came from here or from behind.
                if (after[i] != 0 && after[i] != before[i]) {
                    // A cell with a new value must have got it from the cell one step behind, so
                    // that cell has to lie on the board.
                    const Vec2 from = Pellix::TwoDeeMax(i) - dir;
                    ASSERT_TRUE(Pellix::InBounds(from)) << "round " << round << " cell " << i;
                    const int behind = before[Pellix::OneDeeMax(from)];
                    // Either the card behind took over the cell or it merged with the card here.
                    // The sum covers both kinds of merge: 1 + 2 = 3 and 6 + 6 = 12.
                    ASSERT_TRUE(after[i] == behind || after[i] == before[i] + behind ||
                                (after[i] == 3 && before[i] + behind == 3));
                }
            }
            // The total holds because 1 + 2 = 3 and equal cards double. Only the shift is applied
            // here, so no new card enters.
            ASSERT_EQ(sumAfter, sumBefore);
            // Each merge turns two cards into one.
            ASSERT_EQ(cardsAfter, cardsBefore - merges);
            ASSERT_EQ(r.changedGrid, after != before);
            ASSERT_EQ(after, ReferenceMove(before, dir)) << "round " << round << " dir " << id;
        }
    }
}

}  // namespace
}  // namespace pellix::test

namespace pellix::test {
namespace {

// The whole-board form against the same pushers given one by one in a list, on boards with
// stones and powerups, on the full, the short and the hollow board.
TEST_F(RulesTest, WholeBoardFormAgreesWithThePusherList) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> pick(0, 11);
    const Vec2 dirs[] = {kUp, kLeft, kDown, kRight};
    for (int round = 0; round < 2000; ++round) {
        // The remainder of round by 3 picks the board: 0 full, 1 short, 2 hollow. The two flags
        // are never on together.
        Pellix::shortBoard = round % 3 == 1;
        Pellix::disableCenter = round % 3 == 2;
        for (Slot& s : p->grid) {
            s.Clear(false);
            const int k = pick(rng);
            // Rolls 0 to 2 leave the cell empty, 3 makes a stone and 4 a powerup of value 3. Rolls
            // 5 to 7 give the cards 1 to 3, and 8 to 11 give 3, 6, 12 and 24 by shifting 3 to the
            // left.
            if (k < 3) continue;
            s.type = k == 3 ? SlotType::STONE : k == 4 ? SlotType::POWERUP : SlotType::NUMBER;
            s.value = k == 4 ? 3 : (k < 8 ? k - 4 : 3 << (k - 8));
        }
        for (const Vec2 dir : dirs) {
            // The board is not written back between directions, which works only while ShiftGrid
            // leaves the grid as it found it.
            const auto whole = p->ShiftGrid(p->grid, dir);
            // The order of this list counts, because the effects are compared position by
            // position. Cells nearest the destination wall come first: a move to the right starts
            // with (3, 0), (3, 1), and an upward one with (0, 3), (0, 2).
            std::vector<Vec2> pushers;
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y)
                    pushers.push_back({float(dir.x > 0 ? 3 - x : x), float(dir.y > 0 ? 3 - y : y)});
            const auto listed = p->ShiftGrid(p->grid, dir, pushers);
            ASSERT_EQ(whole.totalSlots, listed.totalSlots) << round;
            ASSERT_EQ(whole.emptySlots, listed.emptySlots) << round;
            ASSERT_EQ(whole.changedGrid, listed.changedGrid) << round;
            for (int e = 0; e < whole.totalSlots; ++e) {
                ASSERT_EQ(whole.slots[e].coords, listed.slots[e].coords) << round;
                ASSERT_EQ(whole.slots[e].move, listed.slots[e].move) << round;
                ASSERT_EQ(whole.slots[e].value, listed.slots[e].value) << round;
            }
        }
    }
}

}  // namespace
}  // namespace pellix::test
