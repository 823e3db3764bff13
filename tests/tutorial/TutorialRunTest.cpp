// The tutorial driving a real controller: a congratulation passes after exactly one more move,
// the last page ends the tutorial one second after its texts have faded and leaves the board,
// and leaving early ends it the same way.
#include "content/TutorialScene.h"
#include "engine/GameObject.h"
#include "persistence/LocalSave.h"
#include "session/SessionFixture.h"
#include "tutorial/Tutorial.h"

namespace pellix {
namespace {

class TutorialRun : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        BuildTutorial();
        t = Tutorial::I();
        ASSERT_NE(t, nullptr);
        t->Prep(false);
        t->Begin(nullptr);
        Frames(50);  // the first page comes after 0.75 s
        ASSERT_EQ(t->pageName(), "010Welcome");
    }
    // Opens pages until `page` is the current one.
    void GoTo(const std::string& page) {
        while (t->pageName() != page && t->onTutorial() < t->pageCount()) t->Next();
        ASSERT_EQ(t->pageName(), page);
        Frames(90);  // texts in, the board open again
    }
    // One move that changes the board: a card alone on the left column moves right.
    void Move() {
        p->CommitMove({1, 0});
        Frames(12);
    }
    void PlaceOneCard() {
        ASSERT_TRUE(p->ArrangeBoard({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3));
        Pellix::arranged = false;
        Pellix::doSpawn = false;
        Pellix::canMove = true;
        Frames(2);
    }
    Tutorial* t = nullptr;
};

TEST_F(TutorialRun, AnEmptyBoardSwipeOpensTheFirstBoardAndStoresNothing) {
    EXPECT_TRUE(GameSeams::Tutorial().IsActive());
    EXPECT_TRUE(GameSeams::Tutorial().AllowsNoSpawn()) << "the empty board's swipe counts";
    p->CommitMove({-1, 0});
    Frames(40);
    EXPECT_EQ(t->pageName(), "020OneTwo");
    EXPECT_FALSE(GameSeams::Tutorial().AllowsNoSpawn());
    EXPECT_EQ(p->GetBoard(), (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(Pellix::InProgress()) << "the tutorial's board is not saved";
}

TEST_F(TutorialRun, ACongratulationPassesAfterExactlyOneMoreMove) {
    GoTo("060Auspicious");
    PlaceOneCard();
    Frames(120);
    EXPECT_EQ(t->pageName(), "060Auspicious") << "no move, no next page";
    Move();
    EXPECT_EQ(t->pageName(), "070Spawn");
}

TEST_F(TutorialRun, TheLastPageEndsOneSecondAfterItsTextsFadedAndKeepsTheBoard) {
    GoTo("150Next");
    PlaceOneCard();
    const int start = Pellix::numMoves;
    for (int i = 0; i < 3; ++i) p->CommitMove({i % 2 ? -1.f : 1.f, 0}), Frames(12);
    EXPECT_EQ(Pellix::numMoves, start + 3);
    EXPECT_TRUE(t->IsActive()) << "four moves pass the last page";
    p->CommitMove({1, 0});
    Frames(1);
    const std::vector<int> board = p->GetBoard();
    // The fade takes 0.75 s, then one more second: the end falls between 1.70 and 1.80 s.
    Frames(102);
    EXPECT_TRUE(t->IsActive());
    EXPECT_FALSE(Pellix::completedTutorial);
    Frames(6);
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(Pellix::completedTutorial);
    EXPECT_TRUE(KaRemember::Bool("CompletedTutorial"));
    EXPECT_EQ(KaRemember::Int("GamesSinceTutorial"), 0);
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::Int("CelebrateRank"), 0);
    }
    EXPECT_EQ(p->GetBoard(), board) << "the board plays on";
    EXPECT_EQ(Pellix::state, GameState::PLAYING);
    EXPECT_TRUE(Pellix::canMove);
}

TEST_F(TutorialRun, SkippingEndsAtOnceAsTheEndDoes) {
    GoTo("080Make6");
    PlaceOneCard();
    const std::vector<int> board = p->GetBoard();
    t->Skip();
    EXPECT_FALSE(t->IsActive());
    EXPECT_TRUE(KaRemember::Bool("CompletedTutorial"));
    EXPECT_EQ(p->GetBoard(), board);
    Move();
    EXPECT_EQ(Pellix::numMoves > 0, true);
    EXPECT_TRUE(Pellix::doSpawn) << "cards enter again as in any game";
}

}  // namespace
}  // namespace pellix
