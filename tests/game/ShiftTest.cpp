/*
 * Fixes the rules of a single shift by example: which cards move, merge, stay or leave, and what
 * is recorded about them. A shift has two stages: ShiftGrid reads the grid and returns a
 * ShiftResult with its effects and counts, and ApplyShiftResult writes those effects to the grid.
 * The fixture's Move runs both, while other tests stop after the first stage or build effects by
 * hand to reach the second alone. Flags such as fleeBoard are static, so a test that sets one
 * relies on the reset in the fixture's SetUp.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/Log.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

struct RowCase {
    const char* before;
    Vec2 dir;
    const char* after;
};

// Joins the fixture to the row table, so each RowCase runs as a test of its own with a new
// controller.
class ShiftRows : public RulesTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ShiftRows, OneCellPerMoveAndEachCardMergesOnce) {
    // Also empties the three rows above, so nothing but this row takes part.
    SetRow(GetParam().before);
    Move(GetParam().dir);
    EXPECT_EQ(Row(0), GetParam().after) << GetParam().before;
}

// Cards are settled from the wall outwards. In 3 3 3 3 to the right, the card next to the wall
// merges into the wall card and makes 6; the other two then follow by one cell and stay 3, which
// gives a hole and 3 3 6.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShiftRows,
    ::testing::Values(RowCase{"1 2 1 2", kLeft, "3 1 2 ."},  // 1 and 2 make 3, the rest follow
                      RowCase{"2 2 1 .", kLeft, "2 3 . ."},  // 2 onto 2 never merges
                      RowCase{"1 1 2 2", kLeft, "1 3 2 ."},  // neither does 1 onto 1
                      RowCase{"3 3 6 6", kLeft, "6 6 6 ."},  // not 6 12: one merge per line
                      RowCase{"6 12 12 3", kLeft, "6 24 3 ."},
                      RowCase{"3 3 3 .", kLeft, "6 3 . ."},  // equal threes: nearest the wall
                      RowCase{"3 3 3 3", kRight, ". 3 3 6"},
                      RowCase{". 3 . 3", kLeft, "3 . 3 ."},    // each card moves one cell only
                      RowCase{"2 3 6 12", kLeft, "2 3 6 12"},  // blocked all along
                      RowCase{"3 6 . 12", kRight, ". 3 6 12"},
                      RowCase{"2 3 . 1", kRight, ". 2 3 1"},
                      RowCase{"3 6 12 6", kLeft, "3 6 12 6"},  // 3 never merges with 6
                      RowCase{"1 # 2 .", kLeft, "1 # 2 ."},    // a stone blocks the card behind
                      RowCase{"# 1 2 .", kLeft, "# 3 . ."}, RowCase{"# 3 . 3", kRight, "# . 3 3"}),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // "Left_1_X_2_o": the move, then the row with X for a stone and o for an empty cell.
        const Vec2 d = info.param.dir;
        std::string name = d.x < 0 ? "Left " : d.x > 0 ? "Right " : d.y > 0 ? "Up " : "Down ";
        // Google Test takes only letters, digits and underscores in these names and wants each to
        // be unique, so stones and empty cells need a letter each.
        for (const char* c = info.param.before; *c; ++c)
            name += *c == '#' ? 'X' : *c == '.' ? 'o' : *c;
        return CaseName(name);
    });

TEST_F(RulesTest, ColumnsMoveLikeRows) {
    SetBoard({"1", "2", "3", "3"});  // column 0, top to bottom
    // The 2 merges into the 1 at the top and both threes follow by one cell. The three equal cards
    // that result do not merge any further in the same move.
    Move(kUp);
    EXPECT_EQ(Board(), (std::vector<std::string>{"3 . . .", "3 . . .", "3 . . .", ". . . ."}));
    // The bottom cell is free, so the whole column drops by one and nothing merges. Only the next
    // move down finds a card held by the wall, and there 3 and 3 make 6.
    Move(kDown);
    EXPECT_EQ(Board(), (std::vector<std::string>{". . . .", "3 . . .", "3 . . .", "3 . . ."}));
    Move(kDown);
    EXPECT_EQ(Board(), (std::vector<std::string>{". . . .", ". . . .", "3 . . .", "6 . . ."}));
}

TEST_F(RulesTest, FullStuckBoardSquishesEverything) {
    SetBoard({"1 3 1 3", "3 1 3 1", "1 3 1 3", "3 1 3 1"});
    for (int id = 1; id <= 4; ++id) {
        // No neighbours are equal, and no 1 touches a 2. All sixteen cards still get an effect,
        // one that keeps them in place.
        const auto r = p->ShiftGrid(p->grid, Pellix::IdToDir(id));
        EXPECT_FALSE(r.changedGrid);
        EXPECT_EQ(r.emptySlots, 0);
        ASSERT_EQ(r.totalSlots, 16);
        for (int e = 0; e < r.totalSlots; ++e) EXPECT_EQ(r.slots[e].move, MoveResult::SQUISH);
    }
    EXPECT_FALSE(p->AnyMoveLeft());
}

TEST_F(RulesTest, WallCardSquishesUntilTheCardBehindMergesIntoIt) {
    SetRow("6 6 . .");
    const auto r = p->ShiftGrid(p->grid, kLeft);
    EXPECT_EQ(EffectAt(r, 0, 0), MoveResult::MERGE_SQUISH);
    EXPECT_EQ(EffectAt(r, 1, 0), MoveResult::MERGE_SHIFT);
    // Both halves of the merge still carry 6; the 12 appears only when the result is applied.
    EXPECT_EQ(Pellix::GetEffect(r, {0, 0}).value, 6);
    EXPECT_EQ(Pellix::GetEffect(r, {1, 0}).value, 6);
    // A 3 cannot merge into a 6, so the wall card keeps its plain SQUISH.
    SetRow("6 3 . .");
    EXPECT_EQ(EffectAt(p->ShiftGrid(p->grid, kLeft), 0, 0), MoveResult::SQUISH);
}

TEST_F(RulesTest, ComputingLeavesTheBoardAlone) {
    SetBoard({"1 2 3 3", ". 6 . 6"});
    const auto before = Board();
    // The results are dropped on purpose, since the grid may change only when a result is applied.
    for (int id = 1; id <= 4; ++id) p->ShiftGrid(p->grid, Pellix::IdToDir(id));
    EXPECT_EQ(Board(), before);
}

TEST_F(RulesTest, EffectsComeInOrderFromTheDestinationWall) {
    SetBoard({"1 2 3 6", "6 3 2 1", "3 . 3 .", "12 12 . 1"});
    for (int id = 1; id <= 4; ++id) {
        const Vec2 dir = Pellix::IdToDir(id);
        const auto r = p->ShiftGrid(p->grid, dir);
        // Distance from the wall along the move, then the cross axis as the pushers go.
        auto key = [&](Vec2 c) {
            const float major = dir.x > 0 ? 3 - c.x : c.x;
            const float minor = dir.y > 0 ? 3 - c.y : c.y;
            // The factor 4 is larger than the highest minor, 3, so major decides first. To the
            // right, (3, 0) gives 0 and (2, 0) gives 4. Upwards, the columns go from left to right
            // with the top cell first: (0, 3) gives 0, (0, 2) gives 1 and (1, 3) gives 4.
            return major * 4 + minor;
        };
        for (int e = 1; e < r.totalSlots; ++e)
            EXPECT_LT(key(r.slots[e - 1].coords), key(r.slots[e].coords)) << "direction " << id;
    }
}

TEST_F(RulesTest, ChangedGridAndEmptyCounts) {
    SetRow(". 3 . 3");
    auto r = p->ShiftGrid(p->grid, kLeft);
    EXPECT_TRUE(r.changedGrid);
    // Fourteen cells are empty before the move and two cards leave theirs: 14 + 2 = 16, although
    // fourteen are empty again afterwards.
    EXPECT_EQ(r.emptySlots, 16);  // both cards vacate their cells; arrivals are not counted
    SetRow("3 6 12 24");
    r = p->ShiftGrid(p->grid, kLeft);
    EXPECT_FALSE(r.changedGrid);
    // No card moves, so just the three empty rows count.
    EXPECT_EQ(r.emptySlots, 12);
}

TEST_F(RulesTest, FleeingCardsAllExitAndTheBoardEmpties) {
    Pellix::fleeBoard = true;
    SetBoard({"1 2 3 6", ". 3 . 12", "6 . . .", ". . . 1"});
    const auto r = Move(kRight);
    // The rows hold 4 + 2 + 1 + 1 = 8 cards. Each one leaves, even the 1 and the 2 side by side,
    // which would otherwise merge.
    ASSERT_EQ(r.totalSlots, 8);
    for (int e = 0; e < r.totalSlots; ++e) EXPECT_EQ(r.slots[e].move, MoveResult::EXIT);
    EXPECT_TRUE(r.changedGrid);
    EXPECT_EQ(p->CountTiles(), 0);
}

TEST_F(RulesTest, StoneNeverMovesNorMerges) {
    SetBoard({"#", "#"});
    p->GetSlot(0, 3).value = 3;  // even a stone carrying a value stays put
    p->GetSlot(0, 2).value = 3;
    // The four moves follow each other on one board without setting it up again, as each must
    // leave both stones where they are.
    for (int id = 1; id <= 4; ++id) {
        const auto r = Move(Pellix::IdToDir(id));
        EXPECT_FALSE(r.changedGrid);
        EXPECT_EQ(p->GetSlot(0, 3).type, SlotType::STONE);
        EXPECT_EQ(p->GetSlot(0, 2).type, SlotType::STONE);
    }
}

TEST_F(RulesTest, SquishNeverDemotesADecidedCell) {
    Pellix::ShiftResult r;
    r.moveDir = kLeft;
    // Records effects directly, without a board. A cell holds one effect at most, so a second call
    // for the same cell either replaces the first or is ignored, and totalSlots does not grow.
    p->EffectSlot(r, {1, 0}, 3, MoveResult::SHIFT);
    p->EffectSlot(r, {1, 0}, 3, MoveResult::SQUISH);
    EXPECT_EQ(r.totalSlots, 1);
    EXPECT_EQ(EffectAt(r, 1, 0), MoveResult::SHIFT);
    p->EffectSlot(r, {2, 0}, 6, MoveResult::SQUISH);
    p->EffectSlot(r, {2, 0}, 6, MoveResult::MERGE_SQUISH);  // a later, non-squish effect wins
    EXPECT_EQ(r.totalSlots, 2);
    EXPECT_EQ(EffectAt(r, 2, 0), MoveResult::MERGE_SQUISH);
    // -1 says that the cell has no effect recorded.
    EXPECT_EQ(Pellix::GetEffectIndex(r, {3, 3}), -1);
    Slot s({2, 0});
    EXPECT_TRUE(Pellix::IsEffectedSlot(r, s));
    // The card at (2, 0) receives a merge but stays in its cell, so having an effect is not the
    // same as moving.
    EXPECT_FALSE(Pellix::IsEffectedAndMoving(r, s));
}

TEST_F(RulesTest, ASinglePusherPushesTheCardsAheadOfIt) {
    SetRow("3 6 12 .");
    // The last argument names the 3 at the left as the only pusher. It can move only if the 6 and
    // the 12 do, and the hole at the end of the row lets all three go.
    const auto r = p->ShiftGrid(p->grid, kRight, Vec2{0, 0});
    EXPECT_EQ(EffectAt(r, 0, 0), MoveResult::SHIFT);
    EXPECT_EQ(EffectAt(r, 1, 0), MoveResult::SHIFT);
    EXPECT_EQ(EffectAt(r, 2, 0), MoveResult::SHIFT);
    p->ApplyShiftResult(r);
    EXPECT_EQ(Row(0), ". 3 6 12");
    SetRow("3 6 12 24");  // against the wall the whole chain stays
    const auto stuck = p->ShiftGrid(p->grid, kRight, Vec2{0, 0});
    EXPECT_FALSE(stuck.changedGrid);
    // Cards that are held in place are recorded too; totalSlots counts effects, not movers.
    EXPECT_EQ(stuck.totalSlots, 4);
}

TEST_F(RulesTest, WrappingCardLandsAfterItsCellIsVacated) {
    SetRow("3 . . 6");
    Pellix::ShiftResult r;
    r.moveDir = kRight;
    r.totalSlots = 2;
    // The wrap stands first in the list, while the 3 still occupies the cell it wraps to. The 6
    // can land at (0, 0) only once the shift has moved that 3 to (1, 0).
    r.slots[0] = {{3, 0}, MoveResult::WRAP, 6};
    r.slots[1] = {{0, 0}, MoveResult::SHIFT, 3};
    p->ApplyShiftResult(r);
    EXPECT_EQ(Row(0), "6 3 . .");
}

TEST_F(RulesTest, ApplyingOneEffect) {
    Slot one({0, 0}), two({1, 0});
    one.type = two.type = SlotType::NUMBER;
    one.value = 2;
    two.value = 1;
    // The return value reports a merge: the 2 moves onto the 1, makes 3 and gives true. The move
    // into an empty cell further down gives false.
    EXPECT_TRUE(Pellix::ApplyShift({{0, 0}, MoveResult::SHIFT, 2}, one, two, false));
    EXPECT_EQ(two.value, 3);
    EXPECT_TRUE(one.IsEmpty());
    // Into an empty cell the card keeps type and value, not the highlight.
    Slot gold({0, 0}), empty({1, 0});
    gold.type = SlotType::NUMBER;
    gold.value = 12;
    gold.gold = true;
    EXPECT_FALSE(Pellix::ApplyShift({{0, 0}, MoveResult::SHIFT, 12}, gold, empty, false));
    EXPECT_EQ(empty.value, 12);
    EXPECT_FALSE(empty.gold);
    // Squishes change nothing; exits and shrinks empty the cell.
    EXPECT_FALSE(Pellix::ApplyShift({{1, 0}, MoveResult::MERGE_SQUISH, 12}, empty, gold, false));
    // The receiver's own effect writes nothing; in a merge the new value comes with the card that
    // moves in.
    EXPECT_EQ(empty.value, 12);
    EXPECT_FALSE(Pellix::ApplyShift({{1, 0}, MoveResult::SHRINK, 12}, empty, gold, false));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(RulesTest, InconsistentApplicationIsLoggedAndTheCardRemoved) {
    Slot a({0, 0}), b({1, 0});
    a.type = b.type = SlotType::NUMBER;
    a.value = 3;
    b.value = 6;
    // A 3 and a 6 do not merge, so this effect is passed in by hand. The card that moves is lost,
    // the one at the target keeps its value, and false keeps the call from counting as a merge.
    EXPECT_FALSE(Pellix::ApplyShift({{0, 0}, MoveResult::SHIFT, 3}, a, b, false));
    EXPECT_EQ(Log::Count(LogLevel::Error, "SOMETHING WENT WRONG: NUMBER->NUMBER"), 1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.value, 6);
}

TEST_F(RulesTest, VerboseLinesNameEveryEffect) {
    p->kVerbose = true;
    SetRow("3 3 . 1");
    p->ShiftGrid(p->grid, kLeft);
    EXPECT_EQ(Log::Count("0: MERGE_SHIFT: (1, 0), False"), 1);
    EXPECT_EQ(Log::Count("0: MERGE_SQUISH: (0, 0)"), 1);
    EXPECT_EQ(Log::Count("0: SHIFT: (3, 0), False"), 1);
    EXPECT_EQ(Log::Count("(0, 0): MERGE_SQUISH"), 1);
    EXPECT_EQ(Log::Count("(3, 0): SHIFT"), 1);
    p->kVerbose = false;
    // Drops the lines of the verbose pass, so the empty record below speaks for the second pass
    // alone.
    Log::ClearRecord();
    p->ShiftGrid(p->grid, kLeft);
    EXPECT_TRUE(Log::Record().empty());
}

}  // namespace
}  // namespace pellix::test
