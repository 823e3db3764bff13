#include <gtest/gtest.h>

#include "CardsFixture.h"
#include "engine/Camera.h"
#include "util/MagicNumbers.h"

namespace pellix::test {
namespace {

TEST_F(CardsTest, CommittedShiftLandsOnItsCellAfterTheMoveTime) {
    AnimTile* t = Card(3, 0, 0);
    Slot& from = p->GetSlot(0, 0);
    Slot& to = p->GetSlot(1, 0);
    to.value = 3;  // the rules have moved the card
    to.type = SlotType::NUMBER;
    from.Clear(false);
    t->Shift(kRight, MoveResult::SHIFT, 0, true);
    EXPECT_EQ(t->slot, &to);
    EXPECT_EQ(to.tile, t);
    EXPECT_EQ(from.tile, nullptr);
    RunFrames(6);  // half the move: eased, not there yet
    EXPECT_GT(At(t).x, Cell(0, 0).x);
    EXPECT_LT(At(t).x, Cell(1, 0).x);
    RunFrames(6);
    EXPECT_VEC2_NEAR(At(t), Cell(1, 0).xy(), 1e-3f);
    EXPECT_EQ(t->moveTimeLeft, 0);
    EXPECT_EQ(t->trans->localPosition.z, t->GetDepth(Cell(1, 0)));
}

TEST_F(CardsTest, MergeHidesTheAbsorbedCardHalfwayAndFlipsTheMergedOne) {
    AnimTile* mover = Card(3, 0, 0);
    AnimTile* absorber = Card(3, 1, 0);
    Slot& from = p->GetSlot(0, 0);
    Slot& to = p->GetSlot(1, 0);
    // Effects are committed from the destination wall: the absorbed card first.
    to.value = 6;
    from.Clear(false);
    absorber->Shift(kRight, MoveResult::MERGE_SQUISH, 0, true);
    mover->Shift(kRight, MoveResult::MERGE_SHIFT, 0, true);
    EXPECT_EQ(to.tile, mover);
    EXPECT_EQ(absorber->slot, nullptr);
    RunFrames(5);  // 0.083 s
    EXPECT_TRUE(absorber->inUse);
    EXPECT_FALSE(mover->flipping);
    RunFrames(2);  // past 0.1 s
    EXPECT_FALSE(absorber->inUse);
    EXPECT_VEC2_NEAR(At(mover), Cell(1, 0).xy(), 1e-3f);
    EXPECT_TRUE(mover->flipping);
    EXPECT_EQ(mover->oldV, 3);
    RunFrames(14);  // both halves of the flip
    EXPECT_FALSE(mover->flipping);
    EXPECT_EQ(mover->oldV, 6);
    EXPECT_EQ(mover->rank, 2);
}

TEST_F(CardsTest, BlockedCardSquishesTowardTheWall) {
    struct Case {
        Vec2 dir;
        Vec2 scale;
    };
    const Case cases[] = {{kRight, {1.111f, 0.947f}},
                          {kLeft, {1.111f, 0.947f}},
                          {kUp, {0.947f, 1.111f}},
                          {kDown, {0.947f, 1.111f}}};
    for (const Case& c : cases) {
        AnimTile* t = Card(6, 1, 1);
        t->Shift(c.dir, MoveResult::SQUISH, 1, false);
        EXPECT_VEC2_NEAR(At(t), Cell(1, 1).xy() + c.dir * 25, 1e-3f);
        EXPECT_VEC2_NEAR(t->ContainerScale(), c.scale, 1e-3f);
        // The digits keep their proportions under the squish.
        const Vec2 s = t->ContainerScale();
        EXPECT_NEAR(t->num->scaleX * s.x, t->num->scaleY * s.y, 1e-4f);
        EXPECT_NEAR(t->num->scaleX * s.x, 0.98f * s.x * s.y, 1e-4f);
        // Letting go returns it to rest, number included.
        t->Shift(c.dir, MoveResult::SQUISH, 0, false);
        EXPECT_VEC2_NEAR(t->ContainerScale(), Vec2(1, 1), 1e-5f);
        EXPECT_NEAR(t->num->scaleX, 1, 1e-5f);
        t->Hide();
        p->GetSlot(1, 1).Clear(false);
    }
}

TEST_F(CardsTest, MergePreviewsStopShortAndLean) {
    // Horizontal merges stop at 95 % of the way to a target leaning 7.5 % of a cell further.
    AnimTile* three = Card(3, 0, 1);
    Card(3, 1, 1);
    three->Shift(kRight, MoveResult::MERGE_SHIFT, 1, false);
    const float leanH = Pellix::kSlotWidth * 0.075f;
    EXPECT_NEAR(At(three).x, Cell(0, 1).x + 0.95f * (Pellix::kSlotWidth + leanH), 1e-3f);
    EXPECT_NEAR(At(three).y, Cell(0, 1).y, 1e-3f);
    // A 1 reaching up for a 2 stops at 92.5 % of a target 12.5 x 92.5 % units further.
    AnimTile* one = Card(1, 2, 0);
    Card(2, 2, 1);
    one->Shift(kUp, MoveResult::MERGE_SHIFT, 1, false);
    EXPECT_NEAR(At(one).y, Cell(2, 0).y + 0.925f * (Pellix::kSlotHeight + 12.5f * 0.925f), 1e-3f);
    // and reaches out with its arms.
    EXPECT_TRUE(one->hugHandF->visible());
    EXPECT_TRUE(one->hugArmB->visible());
    // Previews can be repeated with any fraction: back at the start.
    one->Shift(kUp, MoveResult::MERGE_SHIFT, 0, false);
    EXPECT_VEC2_NEAR(At(one), Cell(2, 0).xy(), 1e-3f);
}

TEST_F(CardsTest, LeavingCardsEndFarOutAndAreHidden) {
    struct Case {
        Vec2 dir;
        float dist;
    };
    for (const Case& c :
         {Case{kLeft, 600}, Case{kRight, 600}, Case{kUp, 1000}, Case{kDown, 1000}}) {
        AnimTile* t = Card(12, 1, 2);
        t->Shift(c.dir, MoveResult::EXIT, 0, true);
        EXPECT_EQ(t->slot, nullptr);
        RunFrames(11);
        // Eased toward the goal, never past it.
        const float travelled = Vec2::Dot(At(t) - Cell(1, 2).xy(), c.dir);
        EXPECT_GT(travelled, 0.9f * c.dist);
        EXPECT_LT(travelled, c.dist);
        EXPECT_TRUE(t->inUse);
        RunFrames(1);
        EXPECT_FALSE(t->inUse);
        EXPECT_EQ(At(t), MagicNumbers::kVeryFarAway);
        p->GetSlot(1, 2).Clear(false);
    }
}

TEST_F(CardsTest, ExitPreviewAtFullDragReachesItsDistance) {
    for (auto [dir, dist] : {std::pair{kLeft, 600.0f}, std::pair{kDown, 1000.0f}}) {
        AnimTile* t = Card(12, 1, 2);
        t->Shift(dir, MoveResult::EXIT, 1, false);
        EXPECT_VEC2_NEAR(At(t), Cell(1, 2).xy() + dir * dist, 1e-2f);
        t->Hide();
        p->GetSlot(1, 2).Clear(false);
    }
}

TEST_F(CardsTest, SpawnSlidesInHoveringAndLands) {
    AnimTile* t = Card(3, 0, 1);
    t->Spawn(kUp);
    // Without a camera the card starts one exit distance behind its cell, hovering.
    EXPECT_VEC2_NEAR(At(t), Cell(0, 1).xy() - kUp * 200 + Vec2(0, 10), 1e-3f);
    RunFrames(6);
    const float f = 0.5f;
    EXPECT_NEAR(At(t).y, Cell(0, 1).y - 200 * (1 - f) + 10, 1e-2f);  // hovering
    RunFrames(6);
    EXPECT_VEC2_NEAR(At(t), Cell(0, 1).xy(), 1e-3f);  // landed after the move time
}

TEST_F(CardsTest, SpawnStartsOutsideTheWidenedView) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform.localPosition = {0, 0, -700};
    cam->AddComponent<Camera>()->orthographicSize = 640;  // 720 x 1280 units on 720 x 1280 px
    AnimTile* t = Card(3, 3, 2);
    t->Spawn(kLeft);
    // 200 to the right is still within the view widened by a tenth; 400 is outside.
    EXPECT_NEAR(At(t).x, Cell(3, 2).x + 400, 1e-3f);
    RunFrames(12);
    EXPECT_VEC2_NEAR(At(t), Cell(3, 2).xy(), 1e-3f);
}

TEST_F(CardsTest, DepthPutsLowerRowsAndHigherRanksInFront) {
    const struct {
        int value, x, y;
        float depth;
    } cases[] = {{3, 0, 0, -21}, {3, 3, 3, 15}, {1, 0, 0, -20}, {6, 0, 0, -22}};
    for (const auto& c : cases) {
        AnimTile* t = Card(c.value, c.x, c.y);
        EXPECT_FLOAT_EQ(t->trans->localPosition.z, c.depth) << c.value << " " << c.x << c.y;
        t->Hide();
        p->GetSlot(c.x, c.y).Clear(false);
    }
}

struct CountingBips : TileSoundSeam {
    int bips = 0;
    void PlayBip() override { ++bips; }
};

TEST_F(CardsTest, SecondBounceCancelsTheFirst) {
    CountingBips sound;
    TileHooks::Install(&sound);
    AnimTile* t = Card(48, 2, 2);
    t->Bounce();
    t->Bounce();
    EXPECT_TRUE(t->bouncing);
    RunFrames(60);
    EXPECT_EQ(sound.bips, 2);  // two hops of one bounce
    EXPECT_FALSE(t->bouncing);
    EXPECT_EQ(t->containerTrans->localPosition, Vec3());
    EXPECT_EQ(t->bounceId, 2);
}

TEST_F(CardsTest, NoBounceWhileTheFinalCardIsLockedIn) {
    struct Locked : TileEndingSeam {
        bool IsLocked() const override { return true; }
    } ending;
    TileHooks::Install(&ending);
    AnimTile* t = Card(48, 2, 2);
    t->Bounce();
    EXPECT_FALSE(t->bouncing);
}

TEST_F(CardsTest, AppearGrowsSwellsAndSettles) {
    AnimTile* t = Card(3, 1, 1);
    t->AppearDelay(0.05f);
    EXPECT_EQ(t->ContainerScale(), Vec2(0, 0));
    RunFrames(3);
    EXPECT_LT(t->ContainerScale().x, 0.5f);
    RunFrames(6);
    EXPECT_GT(t->ContainerScale().x, 1.05f);  // the swell
    RunFrames(10);
    EXPECT_NEAR(t->ContainerScale().x, 1, 1e-5f);
}

TEST_F(CardsTest, ShrinkReturnsTheViewToThePool) {
    AnimTile* t = Card(3, 1, 1);
    t->Shrink();
    EXPECT_EQ(t->shadow->transform().localPosition.xy(), MagicNumbers::kVeryFarAway);
    RunFrames(3);
    EXPECT_TRUE(t->inUse);
    EXPECT_LT(t->ContainerScale().x, 0.8f);
    RunFrames(4);
    EXPECT_FALSE(t->inUse);
}

}  // namespace
}  // namespace pellix::test
