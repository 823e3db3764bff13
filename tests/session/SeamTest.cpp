// The controller's seams: recorders stand in for the menus, the tutorial, the finale, the sound
// and the online service, and each test checks which calls come at one moment of a game, in
// their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"
#include "session/SessionFixture.h"

namespace pellix {
namespace {

using Calls = std::vector<std::string>;

// Every seam at once, writing each command to one list; the answers are set by the test.
class Recorder : public MenuSeam,
                 public TutorialSeam,
                 public EndingSeam,
                 public SoundSeam,
                 public OnlineSeam {
public:
    Calls calls;
    bool tutorialActive = false, tutorialAllowsNoSpawn = false;
    bool locked = false;

    // Menus.
    void ShowMidMenu(bool show) override { Note("ShowMidMenu", show); }
    void FleeMidMenu(bool quick) override { Note("FleeMidMenu", quick); }
    void LeaveCountedGame(Pellix&) override { calls.push_back("LeaveCountedGame"); }
    void NewCardUpgrade(int rank) override { Note("NewCardUpgrade", rank); }
    // Tutorial.
    bool IsActive() const override { return tutorialActive; }
    bool AllowsNoSpawn() const override { return tutorialAllowsNoSpawn; }
    // Finale.
    void LockIn() override {
        calls.push_back("LockIn");
        locked = true;  // as the finale does: the board is its own from now on
    }
    void GetReady() override { calls.push_back("GetReady"); }
    void Unready() override { calls.push_back("Unready"); }
    bool IsLocked() const override { return locked; }
    // Sounds; which of the two move sounds plays is a coin toss, so only the sound is noted.
    void PlayMoveSound(bool) override { calls.push_back("PlayMoveSound"); }
    void PlayFanfare() override { calls.push_back("PlayFanfare"); }
    void PlayCountSound(int index) override { Note("PlayCountSound", index); }
    void PlayNope() override { calls.push_back("PlayNope"); }
    void ResetVoices() override { calls.push_back("ResetVoices"); }
    // Online service.
    void EarnAchievement(const std::string& name) override {
        calls.push_back("EarnAchievement " + name);
    }

    // The calls since the last look.
    Calls Take() { return std::exchange(calls, {}); }

private:
    void Note(const char* what, int arg) {
        calls.push_back(std::string(what) + " " + std::to_string(arg));
    }
};

class SeamTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        GameSeams::Install(static_cast<MenuSeam*>(&seams));
        GameSeams::Install(static_cast<TutorialSeam*>(&seams));
        GameSeams::Install(static_cast<EndingSeam*>(&seams));
        GameSeams::Install(static_cast<SoundSeam*>(&seams));
        GameSeams::Install(static_cast<OnlineSeam*>(&seams));
    }
    // A game under way on `values` (cell x + 4 y), its highest card already known, so that only
    // a move's own news reaches the seams.
    void Playing(const std::vector<int>& values) {
        p->StartGame(true);
        Frames(31);
        Board(values);
        p->FindHighestRank();
        seams.Take();
    }
    // One key press and the frames until the next move is accepted.
    Calls Move(Key k) {
        Press(k);
        Frames(8);
        return seams.Take();
    }
    Recorder seams;
};

// Bottom row first (y = 0), cell x + 4 y.
const std::vector<int> kLeftColumn = {
    3, 0, 0, 0,  //
    6, 0, 0, 0,  //
    3, 0, 0, 0,  //
    0, 0, 0, 0,
};
const std::vector<int> kSlidesLeft = {
    0, 3, 0, 0,  //
    1, 0, 6, 0,  //
    0, 0, 0, 3,  //
    0, 0, 0, 0,
};
// Stuck, with eight 3s and eight 6s: the 3s lock it.
const std::vector<int> kLockedStuck = {
    3, 6, 3, 6,  //
    6, 3, 6, 3,  //
    3, 6, 3, 6,  //
    6, 3, 6, 3,
};

TEST_F(SeamTest, AGameStartShowsTheBarAndResetsTheVoices) {
    p->StartGame(true);
    EXPECT_EQ(seams.Take(), (Calls{"ShowMidMenu 1", "ResetVoices"}));
    // The tutorial's board and a loaded game start without cards and without the bar.
    p->StartGame(false);
    EXPECT_EQ(seams.Take(), (Calls{"ResetVoices"}));
}

TEST_F(SeamTest, AMoveThatChangesNothingPlaysTheRefusalOnlyWhileCardsStillEnter) {
    Playing(kLeftColumn);
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayNope"}));
    Pellix::doSpawn = false;
    EXPECT_EQ(Move(Key::Left), (Calls{}));
    EXPECT_EQ(Cells(), kLeftColumn);
}

TEST_F(SeamTest, AMovePlaysItsSoundWithOrWithoutANewCard) {
    Playing(kSlidesLeft);
    int before = p->CountTiles();
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayMoveSound"}));
    EXPECT_EQ(p->CountTiles(), before + 1) << "a new card entered";

    Board(kSlidesLeft);
    Pellix::doSpawn = false;
    before = p->CountTiles();
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayMoveSound"}));
    EXPECT_EQ(p->CountTiles(), before) << "no new card";
}

TEST_F(SeamTest, ANewHighestCardIsAnnouncedTheFirstTimeOnly) {
    Playing({6, 6, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Move(Key::Left),
              (Calls{"EarnAchievement Make12", "NewCardUpgrade 3", "PlayMoveSound"}));
    // The next game makes its first 12 too: the rank is no longer new to this device.
    Playing({6, 6, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayMoveSound"}));
}

TEST_F(SeamTest, GameOverTheCountsTicksAndLeavingTheCountedGame) {
    Playing(kLockedStuck);
    // The last move: refused, the game is over, the bar flees and the lock is celebrated.
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayNope", "FleeMidMenu 0", "PlayFanfare"}));
    ASSERT_EQ(Pellix::state, GameState::LOST);

    // The count ticks every card, lowest first (index: rank - 1), then celebrates the new high
    // score and the two lock records.
    Tap();
    Frames(400);
    ASSERT_TRUE(p->counted && !p->counting);
    Calls expected;
    for (int i = 0; i < 8; ++i) expected.push_back("PlayCountSound 0");
    for (int i = 0; i < 8; ++i) expected.push_back("PlayCountSound 1");
    expected.insert(expected.end(),
                    {"PlayFanfare", "EarnAchievement Lock3", "EarnAchievement Lock6"});
    EXPECT_EQ(seams.Take(), expected);

    // The tap after the count leaves the board; the menus take over from here, so nothing is
    // recorded and no game starts behind their back.
    Tap();
    EXPECT_EQ(seams.Take(), (Calls{"Unready", "ShowMidMenu 0", "LeaveCountedGame"}));
    EXPECT_EQ(Pellix::state, GameState::MENU);
    EXPECT_EQ(Pellix::GetLeaderboard()->numLocalScores, 0);
}

TEST_F(SeamTest, WithoutMenusLeavingTheCountedGameRecordsItAndStartsTheNext) {
    GameSeams::Uninstall(static_cast<MenuSeam*>(&seams));
    Playing(kLockedStuck);
    Move(Key::Left);
    Tap();
    Frames(400);
    Tap();
    EXPECT_EQ(Pellix::GetLeaderboard()->numLocalScores, 1);
    EXPECT_EQ(Pellix::state, GameState::PLAYING);
}

TEST_F(SeamTest, TwoSixtyFortyFoursOnTheBoardArmTheFinale) {
    Playing({6144, 0, 6144, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Move(Key::Left), (Calls{"PlayMoveSound", "GetReady"}));
    // Loading the game finds them again.
    p->SaveGameForReal();
    p->LoadGame();
    EXPECT_EQ(seams.Take(), (Calls{"ResetVoices", "GetReady"}));
}

TEST_F(SeamTest, MakingTwelveThousandLocksTheFinaleInAndTheBoardWaitsForIt) {
    Playing({6144, 6144, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const int moves = Pellix::numMoves;
    EXPECT_EQ(Move(Key::Left), (Calls{"LockIn"}));
    EXPECT_FALSE(Pellix::canMove);
    EXPECT_FALSE(Pellix::doSpawn);
    EXPECT_EQ(Pellix::state, GameState::PLAYING) << "the finale ends the game, not the move";
    EXPECT_EQ(Pellix::numMoves, moves) << "no game-over test, so the move is not counted";
    // While the finale holds the board a save request waits.
    p->SaveGame();
    Frames(2);
    EXPECT_TRUE(p->desireToSave);
}

TEST_F(SeamTest, WhileTheTutorialRunsAnUnchangedMoveMayCountAndNothingIsSaved) {
    seams.tutorialActive = true;
    seams.tutorialAllowsNoSpawn = true;
    Playing(kLeftColumn);
    const int moves = Pellix::numMoves;
    Move(Key::Left);
    EXPECT_EQ(Pellix::numMoves, moves + 1);
    EXPECT_FALSE(Pellix::InProgress());
}

}  // namespace
}  // namespace pellix
