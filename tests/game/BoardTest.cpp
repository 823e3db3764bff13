/*
 * Checks the board side of the rules: how cell numbers, coordinates, directions and drawing
 * positions convert into one another, which cards may merge, what a copied cell keeps and what
 * queries over the grid return. Text boards are given top row first, while cell 0 is the bottom
 * left one and numbers run along a row before going up. Options such as shortBoard and
 * disableCenter are static members of Pellix, so a change affects the later calls in a test until
 * it is set back.
 */
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "util/MagicNumbers.h"

namespace pellix::test {
namespace {

TEST_F(RulesTest, IndicesAndCoordinatesUseStrideFour) {
    // The index is y * 4 + x, so (3, 2) gives 2 * 4 + 3 = 11. Going back, 11 % 4 = 3 is the column
    // and 11 / 4 = 2 the row.
    EXPECT_EQ(Pellix::OneDeeMax(3, 2), 11);
    EXPECT_EQ(Pellix::OneDeeCur(Vec2{3.0f, 2.0f}), 11);
    EXPECT_EQ(Pellix::TwoDeeMax(11), (Vec2{3, 2}));
    EXPECT_EQ(Pellix::TwoDeeCur(4), (Vec2{0, 1}));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p->grid[i].coords, Pellix::TwoDeeMax(i));
    EXPECT_EQ(&p->GetSlot(2, 1), &p->grid[6]);
}

TEST_F(RulesTest, DirectionsAndTheirIds) {
    // The position in this array is the id: 0 for no direction, then up, left, down, right. An id
    // past the end, such as 7, also gives no direction.
    const Vec2 dirs[] = {{0, 0}, kUp, kLeft, kDown, kRight};
    for (int id = 0; id <= 4; ++id) {
        EXPECT_EQ(Pellix::IdToDir(id), dirs[id]);
        EXPECT_EQ(Pellix::DirToId(dirs[id]), id);
    }
    EXPECT_EQ(Pellix::IdToDir(7), (Vec2{0, 0}));
    EXPECT_EQ(Pellix::DirToId({0.2f, 0.5f}), 1);  // up is tested first
}

TEST_F(RulesTest, BoundsOfTheShortAndTheHollowBoard) {
    EXPECT_TRUE(Pellix::InBounds({0, 0}));
    EXPECT_TRUE(Pellix::InBounds({3, 3}));
    EXPECT_FALSE(Pellix::InBounds({4, 0}));
    EXPECT_FALSE(Pellix::InBounds({0, -1}));
    EXPECT_FALSE(Pellix::InBounds({-1, 2}));
    // The short board gives up its bottom row, y = 0, and keeps the numbering of the others.
    Pellix::shortBoard = true;
    for (int x = 0; x < 4; ++x) {
        EXPECT_FALSE(Pellix::InBounds({float(x), 0}));
        EXPECT_TRUE(Pellix::InBounds({float(x), 1}));
    }
    // Must go off again, or {1, 0} would be out of bounds in the loop below. disableCenter alone
    // takes rows 1 and 2 out of column 1 and leaves both ends.
    Pellix::shortBoard = false;
    Pellix::disableCenter = true;
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Pellix::InBounds({1, float(y)}), y == 0 || y == 3) << y;
    EXPECT_FALSE(Pellix::InBounds({-1, 3}));
}

TEST_F(RulesTest, WrapEntersAtTheOppositeEdge) {
    EXPECT_EQ(Pellix::Wrap({3, 1}, kRight), (Vec2{0, 1}));
    EXPECT_EQ(Pellix::Wrap({1, 0}, kDown), (Vec2{1, 3}));
    // Away from the edge in question Wrap is a plain step; a step off the board comes back on the
    // far side, as column 3 going right becomes column 0.
    EXPECT_EQ(Pellix::Wrap({1, 1}, kUp), (Vec2{1, 2}));
    EXPECT_EQ(Pellix::Wrap({0, 2}, kLeft), (Vec2{3, 2}));
    EXPECT_EQ(Pellix::Wrap({2, 3}, kUp), (Vec2{2, 0}));
}

TEST_F(RulesTest, CellCentresInBoardUnits) {
    // Columns lie 84 units apart and rows 120, both centred on 0: column 0 is at -1.5 * 84 = -126
    // and row 0 at -1.5 * 120 = -180.
    const float xs[] = {-126, -42, 42, 126};
    const float ys[] = {-180, -60, 60, 180};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pellix::CoordsToWorld(i, 0).x, xs[i]);
        EXPECT_EQ(Pellix::CoordsToWorld(0, i).y, ys[i]);
        EXPECT_EQ(Pellix::WorldToCoords({xs[i], 0}).x, i);
    }
    // Rows round without the half-cell term.
    EXPECT_EQ(Pellix::WorldToCoords({0, -120}).y, 1);
    // The expected rows fit y / 120 + 2: -120 gives 1, 120 gives 3 and -60 gives 1.5.
    EXPECT_EQ(Pellix::WorldToCoords({0, 120}).y, 3);
    EXPECT_EQ(Pellix::WorldToCoords({0, -60}).y, 2);  // 1.5 rounds to even
}

struct MergeCase {
    SlotType t1;
    int v1;
    SlotType t2;
    int v2;
    bool merges;
};

TEST_F(RulesTest, WhichCardsMerge) {
    const auto N = SlotType::NUMBER, P = SlotType::POWERUP, S = SlotType::STONE,
               E = SlotType::EMPTY;
    // A 1 and a 2 join in either order but not with their own kind, while numbers from 3 up need
    // an equal. Power-ups need an equal power-up, and the stone and empty cells here refuse the
    // number.
    const MergeCase cases[] = {
        {N, 1, N, 2, true},   {N, 2, N, 1, true},  {N, 1, N, 1, false}, {N, 2, N, 2, false},
        {N, 2, N, 3, false},  {N, 3, N, 1, false}, {N, 3, N, 3, true},  {N, 12, N, 12, true},
        {N, 3, N, 24, false}, {N, 1, E, 0, false}, {N, 1, S, 2, false}, {S, 3, N, 3, false},
        {P, 3, P, 3, true},   {P, 3, N, 3, false}, {N, 3, P, 3, false}, {P, 3, P, 6, false},
    };
    for (const auto& c : cases) {
        Slot a, b;
        a.type = c.t1;
        a.value = c.v1;
        b.type = c.t2;
        b.value = c.v2;
        EXPECT_EQ(Slot::CanMerge(a, b), c.merges) << c.v1 << " onto " << c.v2;
    }
    // Free merging of threes, and owners that differ.
    Slot three, twentyFour;
    three.type = twentyFour.type = SlotType::NUMBER;
    three.value = 3;
    twentyFour.value = 24;
    Pellix::settings.onlyMergeSame = false;
    EXPECT_TRUE(Slot::CanMerge(three, twentyFour));
    // Copied before three gets its team, so the two cards differ in owner alone. Teams 1 and 2
    // block the merge; team 0 does not.
    Slot other = three;
    three.team = 1;
    other.team = 2;
    EXPECT_FALSE(Slot::CanMerge(three, other));
    other.team = 0;
    EXPECT_TRUE(Slot::CanMerge(three, other));
}

TEST_F(RulesTest, CopiesTakeTheCardNotTheViews) {
    Slot a({1, 2});
    a.type = SlotType::NUMBER;
    a.value = 6;
    a.gold = true;
    a.team = 2;
    RecordingView view;
    a.tile = &view;
    // The card's value, place, gold and team come over but tile stays null, so two cells never
    // claim the same view through a copy.
    Slot b(a);
    EXPECT_EQ(b.value, 6);
    EXPECT_EQ(b.coords, (Vec2{1, 2}));
    EXPECT_TRUE(b.gold);
    EXPECT_EQ(b.team, 2);
    EXPECT_EQ(b.tile, nullptr);
    EXPECT_TRUE(b.IsThree());
    EXPECT_FALSE(b.CanWrap());
    EXPECT_FALSE(b.CanExit(kLeft));
    Pellix::fleeBoard = true;
    EXPECT_TRUE(b.CanExit(kLeft));
}

TEST_F(RulesTest, QueriesOverTheBoard) {
    // 1 and 2 are rank 0, 3 is rank 1 and each doubling adds one, so 6 is rank 2 and 12 rank 3.
    // The first string is row y = 3, which is why GetBoard ends with 1, 2, 3, 3.
    SetBoard({"1 2 3 3", ". 6 . .", "12 . . 1", ". . . 12"});
    EXPECT_EQ(p->CountTiles(), 8);
    EXPECT_EQ(p->CountRanks(0), 3);  // the 1s and the 2, not the empty cells
    EXPECT_EQ(p->CountRanks(1), 2);
    EXPECT_EQ(p->GetHighestRank(), 3);
    EXPECT_EQ(p->GetSlotsWithRank(3).size(), 2u);
    EXPECT_TRUE(p->AdjacentRanks(1));   // the two 3s side by side
    EXPECT_FALSE(p->AdjacentRanks(3));  // the two 12s are apart
    EXPECT_FALSE(p->AdjacentRanks(2));  // a single 6
    EXPECT_EQ(p->GetBoard(), (std::vector<int>{0, 0, 0, 12, 12, 0, 0, 1, 0, 6, 0, 0, 1, 2, 3, 3}));
    // Empty cells column by column.
    const auto empty = p->GetEmptySlots();
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(empty[0]->coords, (Vec2{0, 0}));
    EXPECT_EQ(empty[1]->coords, (Vec2{0, 2}));
    EXPECT_EQ(empty[2]->coords, (Vec2{1, 0}));
    for (int i = 0; i < 50; ++i) EXPECT_GE(p->GetRandomRankedSlot()->value, 3);
    // With only a 1 and a 2 no card has rank 1 or more, so the random pick returns null and its
    // callers must allow for that.
    SetBoard({"1 2"});
    EXPECT_EQ(p->GetRandomRankedSlot(), nullptr);
    EXPECT_EQ(p->GetHighestRank(), 0);
}

TEST_F(RulesTest, GridSizePlacesTheBackgrounds) {
    std::vector<GameObject*> backgrounds;
    for (int i = 0; i < 16; ++i) {
        backgrounds.push_back(GameObject::Create("Slot " + std::to_string(i)));
        p->grid[i].sprite = &backgrounds.back()->transform;
    }
    // Cells 0 to 3 are the row the short board gives up. Their backgrounds are moved far away, but
    // gridLength stays 16 so the indices keep their meaning.
    Pellix::shortBoard = true;
    p->SetGridSize(4);
    EXPECT_EQ(Pellix::gridLength, 16);
    for (int i = 0; i < 16; ++i) {
        const Vec3 at = backgrounds[i]->transform.localPosition;
        if (i < 4) {
            EXPECT_EQ(at, Vec3(MagicNumbers::kVeryFarAway)) << i;
        } else {
            const Vec2 c = Pellix::TwoDeeMax(i);
            EXPECT_EQ(at, Pellix::CoordsToWorld(c) + Vec3(0, 0, 50)) << i;
        }
    }
    p->ShowGrid(false);
    EXPECT_FALSE(backgrounds[5]->activeSelf());
    p->ShowGrid(true);
    EXPECT_TRUE(backgrounds[5]->activeSelf());
    Scene::Get().Clear();
}

}  // namespace
}  // namespace pellix::test
