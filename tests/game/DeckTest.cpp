/*
 * Follows a new card from the draw to the board. Shuffled bags (PseudoList) hold the starter
 * values and the bonus lottery, and GetNextValue draws from them according to the move count and
 * the highest card. PredictFuture keeps a drawn or forced value in futureValue, and
 * GetFuturePreview tells which cards to show for it. DoSpawn then turns futureValue into a card,
 * in a lane that GetSpawnSlots offers for lastMoveDir, and attaches a free view from p->tiles. A
 * test therefore sets the board, lastMoveDir and futureValue before it calls DoSpawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "RulesFixture.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix::test {
namespace {

TEST(PseudoList, TwelveDrawsHoldEachValueFourTimesThenReshuffle) {
    ResetEngine(99);
    PseudoList<int> bag(4);
    for (int v : {1, 2, 3}) bag.Add(v);
    bag.GenerateList();
    bag.Shuffle();
    for (int run = 0; run < 5; ++run) {
        std::map<int, int> counts;
        // Copied before drawing, because the twelfth GetNext reshuffles bag.list in place and the
        // order being checked would be lost.
        std::vector<int> order = bag.list;
        for (int i = 0; i < 12; ++i) {
            const int expected = order[i];
            EXPECT_EQ(bag.GetNext(), expected) << "draws follow the shuffled order";
            ++counts[expected];
        }
        EXPECT_EQ(counts, (std::map<int, int>{{1, 4}, {2, 4}, {3, 4}}));
        // The twelfth draw reshuffled: the thirteenth is the first of the new order.
        EXPECT_EQ(bag.index, 0);
        // The reshuffle changed the stored order, so the list counts as unsaved again.
        EXPECT_FALSE(bag.savedList);
    }
}

TEST(PseudoList, ShuffleIsUniformEnoughToReachEveryPosition) {
    ResetEngine(5);
    PseudoList<int> bag(1);
    for (int v = 0; v < 4; ++v) bag.Add(v);
    std::set<std::vector<int>> orders;
    // With a uniform shuffle the chance that 400 tries miss any of the 24 orders is about one in a
    // million.
    for (int i = 0; i < 400; ++i) {
        bag.Shuffle();
        orders.insert(bag.list);
    }
    EXPECT_EQ(orders.size(), 24u);  // all 4! orders appear
}

TEST(PseudoList, EmptyBagDrawsTheDefault) {
    PseudoList<int> ints(4);
    EXPECT_EQ(ints.GetNext(), 0);
    PseudoList<CardView*> views(1);
    EXPECT_EQ(views.GetNext(), nullptr);
    RecordingView v;
    // No GenerateList call is needed: Add rebuilds the list itself, so the next draw already finds
    // the view.
    views.Add(&v);
    EXPECT_EQ(views.GetNext(), &v);
}

TEST(PseudoList, GenerateKeepsIndexAndOrderUnshuffled) {
    PseudoList<int> bag(2);
    bag.Add(5);
    bag.Add(7);
    EXPECT_EQ(bag.list, (std::vector<int>{5, 5, 7, 7}));
    bag.index = 3;
    bag.GenerateList();
    EXPECT_EQ(bag.index, 3);
    EXPECT_EQ(bag.list, (std::vector<int>{5, 5, 7, 7}));
    // The text starts at the next draw and wraps round: list[3] is 7, then come 5, 5 and 7 from
    // the front. The 3 before the dash is the index.
    EXPECT_EQ(bag.ToString(), "( 3-2 7,5,5,7, )");
}

TEST(PseudoList, SavedFlagsTellTheStoreWhatChanged) {
    PseudoList<int> bag(1);
    bag.Add(1);
    // SaveItems and SaveList answer whether there is something to write and mark it as written, so
    // a second call says no. Shuffling touches the order alone, so only SaveList turns true again
    // after it.
    EXPECT_TRUE(bag.SaveItems());
    EXPECT_TRUE(bag.SaveList());
    EXPECT_FALSE(bag.SaveItems());
    EXPECT_FALSE(bag.SaveList());
    bag.Shuffle();
    EXPECT_FALSE(bag.SaveItems());
    EXPECT_TRUE(bag.SaveList());
    // Loaded data matches the store, so both flags start as saved. Index 1 points at the second
    // entry of the list {2, 1}, which makes the next draw a 1.
    bag.Load(1, {1, 2}, {2, 1});
    EXPECT_TRUE(bag.savedItems && bag.savedList);
    EXPECT_EQ(bag.GetNext(), 1);
    bag.ForceSave();
    EXPECT_TRUE(bag.SaveItems());
    bag.Clear();
    EXPECT_TRUE(bag.items.empty() && bag.list.empty());
}

TEST(PseudoList, LoadedIndexOutsideTheListStartsAFreshOrder) {
    ResetEngine();
    PseudoList<int> bag(1);
    // A list of one entry has no index 9, and -3 is no index at all. Both must lead to a draw from
    // the loaded values and not to a read outside the list.
    bag.Load(9, {4}, {4});
    EXPECT_EQ(bag.GetNext(), 4);
    bag.Load(-3, {4, 8}, {8, 4});
    const int v = bag.GetNext();
    EXPECT_TRUE(v == 4 || v == 8);
}

TEST_F(RulesTest, NewBagsDealTheStartersAndOneBonusChanceInTwentyOne) {
    EXPECT_EQ(p->numbers.randomness, 4);
    EXPECT_EQ(p->numbers.list.size(), 12u);
    EXPECT_EQ(p->special.list.size(), 21u);
    // One winning ticket, a 1, among 21 entries.
    EXPECT_EQ(std::count(p->special.list.begin(), p->special.list.end(), 1), 1);
}

// Puts the bonus ticket next in the lottery.
void RigBonus(Pellix& p) {
    // The two blanks behind the ticket matter: a one-entry list would be used up by the draw and
    // reshuffled, putting index back to 0, while the tests look for 1.
    p.special.Load(0, {1, 0}, {1, 0, 0});
}

TEST_F(RulesTest, NoBonusInTheFirstTwentyOneMoves) {
    SetBoard({"384"});
    RigBonus(*p);
    // 21 is the last move count without a bonus; the tests below use 22 to get past it.
    Pellix::numMoves = 21;
    for (int i = 0; i < 30; ++i) EXPECT_LE(p->GetNextValue(), 3);
    EXPECT_EQ(p->special.index, 0) << "the lottery is not drawn at all";
}

TEST_F(RulesTest, BonusNeedsAFortyEightOnTheBoard) {
    Pellix::numMoves = 22;
    SetBoard({"24"});
    RigBonus(*p);
    // Read before the call, since GetNextValue moves the index on.
    const int next = p->numbers.list[p->numbers.index];
    EXPECT_EQ(p->GetNextValue(), next) << "the value comes from the starters";
    EXPECT_EQ(p->special.index, 1) << "the bonus ticket is used up all the same";

    SetBoard({"48"});  // rank 5 - 3 = rank 2: a 6
    RigBonus(*p);
    EXPECT_EQ(p->GetNextValue(), 6);
}

TEST_F(RulesTest, BonusPeaksThreeRanksBelowTheHighestCard) {
    Pellix::numMoves = 22;
    SetBoard({"384"});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Rigged anew each round because a draw uses the ticket up. 384 is rank 8, so the best
        // bonus is rank 8 - 3 = 5, a 48, and the only other value seen is the 24 one rank lower.
        RigBonus(*p);
        seen.insert(p->GetNextValue());
    }
    EXPECT_EQ(seen, (std::set<int>{24, 48}));
}

TEST_F(RulesTest, DamagedStarterBagIsReplaced) {
    // With nothing left to draw, GetNextValue has to build the starter bag again: three values,
    // four copies each, 12 entries.
    p->numbers.Clear();
    const int v = p->GetNextValue();
    EXPECT_TRUE(v >= 1 && v <= 3);
    EXPECT_EQ(p->numbers.list.size(), 12u);
}

struct PreviewCase {
    int value;
    const char* background;
    std::vector<int> ranks;  // number pictures of the active cards, left to right in slot order
    std::vector<float> xs;
};

TEST_F(RulesTest, PreviewListsThePossibleValues) {
    // A preview shows up to three cards, the value itself first and then the ranks below it, down
    // to a 6. They stand 70 units apart around 0 with the highest on the right: 48 gives ranks 5,
    // 4, 3 at 70, 0, -70. Values up to 3 show one card without a number.
    const PreviewCase cases[] = {
        {1, "pellix_pre_1", {0}, {0}},
        {3, "pellix_pre_3", {0}, {0}},
        {6, "pellix_pre_3", {2}, {0}},
        {12, "pellix_pre_3", {3, 2}, {35, -35}},
        {48, "pellix_pre_3", {5, 4, 3}, {70, 0, -70}},
    };
    for (const auto& c : cases) {
        const auto pv = Pellix::GetFuturePreview(c.value);
        EXPECT_EQ(pv.background, c.background) << c.value;
        std::vector<int> ranks;
        std::vector<float> xs;
        for (const auto& card : pv.cards) {
            if (!card.active) continue;
            ranks.push_back(card.numberRank);
            xs.push_back(card.position.x);
            EXPECT_EQ(card.position.y, -50);
            EXPECT_EQ(card.showNumber, c.value > 3);
        }
        EXPECT_EQ(ranks, c.ranks) << c.value;
        EXPECT_EQ(xs, c.xs) << c.value;
    }
    EXPECT_EQ(Pellix::GetFuturePreview(2).cards[0].position, (Vec3{0, -50, 1}));
}

TEST_F(RulesTest, PredictionIsKeptOnThisDeviceOnly) {
    p->PredictFuture(6);  // forced values bypass the bag, even in the first moves
    EXPECT_EQ(p->futureValue, 6);
    EXPECT_TRUE(p->refreshFuture);
    EXPECT_EQ(p->futurePreview.cards[0].numberRank, 2);
    // Writing the prediction must not leave the local-only switch on, or later saves would be
    // affected too. The value is then read back within a LocalSave scope, which ends before the
    // next prediction.
    EXPECT_FALSE(KaRemember::onlyLocalSave);
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::CryptoInt("NextValue"), 6);
    }

    // -1 forces nothing, so the value is drawn and must be a starter.
    p->PredictFuture(-1);
    EXPECT_TRUE(p->futureValue >= 1 && p->futureValue <= 3);

    Pellix::state = GameState::LOST;
    p->PredictFuture(12);
    EXPECT_NE(p->futureValue, 12);
    // Back to playing, so that the next check depends on doSpawn alone. A lost game or
    // switched-off spawning each keeps a forced 12 from being taken.
    Pellix::state = GameState::PLAYING;
    Pellix::doSpawn = false;
    p->PredictFuture(12);
    EXPECT_NE(p->futureValue, 12);
}

class SpawnTest : public RulesTest {
protected:
    // Owns the views, while p->tiles holds plain pointers to them. Each view has its own
    // allocation, so those pointers stay valid as the vector grows.
    std::vector<std::unique_ptr<RecordingView>> views;
    void SetUp() override {
        RulesTest::SetUp();
        for (int i = 0; i < Pellix::kMaxTiles; ++i) {
            views.push_back(std::make_unique<RecordingView>());
            p->tiles[i] = views.back().get();
        }
        p->futureValue = 2;
    }
    std::vector<Vec2> Lanes(const std::vector<Slot*>& slots) {
        std::vector<Vec2> out;
        for (Slot* s : slots) out.push_back(s->coords);
        return out;
    }
};

TEST_F(SpawnTest, NewCardEntersOnlyInALineThatMoved) {
    // The three full rows have no neighbours that merge, so a move to the right shifts only the 1,
    // by one cell. That frees (0, 0), the single lane a card may enter.
    SetBoard({"3 6 12 24", "6 12 24 3", "12 24 3 6", "1 . . ."});
    // DoSpawn takes no direction and reads it from here, so it must match the move made. The card
    // then enters from the side opposite to it.
    Pellix::lastMoveDir = kRight;
    const auto r = Move(kRight);
    EXPECT_EQ(Lanes(p->GetSpawnSlots(kRight, &r)), (std::vector<Vec2>{{0, 0}}));
    EXPECT_TRUE(p->DoSpawn(&r));
    EXPECT_EQ(Row(0), "2 1 . .");
    Slot& cell = p->GetSlot(0, 0);
    ASSERT_NE(cell.tile, nullptr);
    auto* view = static_cast<RecordingView*>(cell.tile);
    EXPECT_EQ(view->calls,
              (std::vector<std::string>{"Reuse", "SetSlot", "GotoCoords 0,0", "Spawn 1,0"}));
    EXPECT_EQ(view->slot, &cell);
    EXPECT_TRUE(view->inUse);
}

TEST_F(SpawnTest, LanesFollowEveryDirection) {
    SetBoard({". . . .", ". 3 . .", ". . . .", ". . 6 ."});
    struct Case {
        Vec2 dir;
        std::vector<Vec2> lanes;
    } cases[] = {{kRight, {{0, 0}, {0, 2}}},
                 {kLeft, {{3, 0}, {3, 2}}},
                 {kUp, {{1, 0}, {2, 0}}},
                 {kDown, {{1, 3}}}};  // the 6 already lies at the bottom wall
    for (const auto& c : cases) {
        // ShiftGrid leaves p->grid as it was, which lets the cases share one board. Had the upward
        // shift stayed, the 6 would have left the bottom wall and kDown would give two lanes. The
        // lanes follow the shift result: for kUp, (2, 0) is offered though the grid still has the
        // 6 there.
        const auto r = p->ShiftGrid(p->grid, c.dir);
        EXPECT_EQ(Lanes(p->GetSpawnSlots(c.dir, &r)), c.lanes);
    }
    EXPECT_EQ(Lanes(p->GetSpawnSlots(kDown, nullptr)),
              (std::vector<Vec2>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(SpawnTest, AMoveThatShiftsNothingLetsNoCardIn) {
    SetRow("3 6 12 24");
    Pellix::lastMoveDir = kLeft;
    const auto r = Move(kLeft);
    EXPECT_TRUE(p->GetSpawnSlots(kLeft, &r).empty());
    EXPECT_FALSE(p->DoSpawn(&r));
    EXPECT_EQ(p->CountTiles(), 4);
}

TEST_F(SpawnTest, WithoutAShiftTheWholeBackEdgeIsOffered) {
    // The null result below means that no move is given, so the whole top row is considered,
    // whether or not a line shifted. Only its second cell is empty, and the 2 from SetUp lands
    // there.
    SetBoard({"3 . 6 6", "3 3 3 3"});
    Pellix::lastMoveDir = kDown;  // back edge: the top row
    EXPECT_TRUE(p->DoSpawn(nullptr));
    EXPECT_EQ(Row(3), "3 2 6 6") << "the one empty edge cell takes the card";
}

TEST_F(SpawnTest, FullEdgeWithoutAShiftEndsTheDraw) {
    SetBoard({"3 6 6 3"});
    Pellix::lastMoveDir = kDown;
    EXPECT_FALSE(p->DoSpawn(nullptr));
    EXPECT_EQ(p->CountTiles(), 4);
}

TEST_F(SpawnTest, NoCardWhileSpawningIsOff) {
    Pellix::doSpawn = false;
    Pellix::lastMoveDir = kUp;
    EXPECT_FALSE(p->DoSpawn(nullptr));
    EXPECT_EQ(p->CountTiles(), 0);
}

TEST_F(SpawnTest, BonusCardTakesOneOfItsPreviewedValues) {
    p->futureValue = 48;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        SetBoard({});
        // Emptying the board need not free the views, and 200 rounds could use up the pool, so
        // they are released by hand. futureValue is set once: DoSpawn leaves it at 48, or starter
        // values would turn up in seen.
        for (auto& v : views) v->inUse = false;
        Pellix::lastMoveDir = kUp;
        ASSERT_TRUE(p->DoSpawn(nullptr));
        seen.insert(p->GetSlotsOfType(SlotType::NUMBER).at(0)->value);
    }
    EXPECT_EQ(seen, (std::set<int>{12, 24, 48}));
}

TEST_F(SpawnTest, PowerupsComeEveryTenCardsWhenOn) {
    Pellix::settings.spawnPowerups = true;
    // At 0 the next card is a power-up and the count starts again at 10. The ordinary card after
    // it brings the count to 9.
    Pellix::powerupDelay = 0;
    Pellix::lastMoveDir = kUp;
    ASSERT_TRUE(p->DoSpawn(nullptr));
    const Slot* s = p->GetSlotsOfType(SlotType::POWERUP).at(0);
    EXPECT_EQ(s->value, 3);
    EXPECT_EQ(Pellix::powerupDelay, 10);
    ASSERT_TRUE(p->DoSpawn(nullptr));
    EXPECT_EQ(Pellix::powerupDelay, 9);
}

TEST_F(SpawnTest, SpawnHackForcesTheRank) {
    // A rank, not a value: rank 4 is 3 * 2 * 2 * 2 = 24. It wins over the futureValue of 2 from
    // SetUp.
    p->SPAWNHACK = 4;
    Pellix::lastMoveDir = kUp;
    ASSERT_TRUE(p->DoSpawn(nullptr));
    EXPECT_EQ(p->GetSlotsOfType(SlotType::NUMBER).at(0)->value, 24);
}

TEST_F(SpawnTest, RunningOutOfViewsKeepsTheCard) {
    for (auto& v : views) v->inUse = true;
    Pellix::lastMoveDir = kUp;
    // The card counts as placed even without a view, so code that walks the grid must expect a
    // filled cell whose tile is null.
    EXPECT_TRUE(p->DoSpawn(nullptr));
    EXPECT_EQ(Log::Count(LogLevel::Error, "RAN OUT OF TILES"), 1);
    EXPECT_EQ(p->CountTiles(), 1);
    EXPECT_EQ(p->GetSlotsOfType(SlotType::NUMBER).at(0)->tile, nullptr);
}

TEST_F(SpawnTest, GoldMarksEveryThreeAndLightsTheHighest) {
    SetBoard({"1 3 12 12", "2 6"});
    for (Slot& s : p->grid) {
        if (s.value == 0) continue;
        s.tile = p->TakeTile();
    }
    EXPECT_EQ(p->FindGold(), 12);
    for (const Slot& s : p->grid) {
        EXPECT_EQ(s.gold, s.value >= 3) << s.value;
        if (s.tile == nullptr) continue;
        auto* view = static_cast<RecordingView*>(s.tile);
        // Only the last call is looked at, since taking a view from the pool may have recorded
        // others before it.
        const bool told = !view->calls.empty() && view->calls.back().starts_with("MakeGold");
        EXPECT_EQ(told, s.value >= 3) << s.value;
        if (told) {
            // Both 12s are lit, as a tie for the highest value lights each of them.
            EXPECT_EQ(view->highest, s.value == 12) << s.value;
        }
    }
    // Switching gold off puts out the light on the 12 at (2, 3), yet GetGoldSlots still returns
    // two slots.
    Pellix::disableGold = true;
    p->FindGold();
    EXPECT_FALSE(static_cast<RecordingView*>(p->GetSlot(2, 3).tile)->highest);
    EXPECT_EQ(p->GetGoldSlots().size(), 2u);
}

TEST_F(SpawnTest, ClearingACellReturnsItsViewToThePool) {
    SetRow("3");
    Slot& s = p->GetSlot(0, 0);
    s.tile = p->TakeTile();
    // Kept aside because Clear(true) sets s.tile to null, and the view must still be checked for
    // its return to the pool.
    CardView* view = s.tile;
    s.Clear(false);
    EXPECT_EQ(s.tile, view) << "without hiding the view stays attached";
    s.Clear(true);
    EXPECT_EQ(s.tile, nullptr);
    EXPECT_FALSE(view->inUse);
}

}  // namespace
}  // namespace pellix::test
