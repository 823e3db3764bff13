// The finale against the real controller: when it arms, how its progress follows the merge, the
// whole sequence with its pool, closing into the count, and leaving a game at any moment; the
// score stamps' idle fade; arranged positions that record nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ending/Ending.h"
#include "ending/EndingCard.h"
#include "ending/FinalStamp.h"
#include "ending/Spinner.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "presentation/TwoDeeSprite.h"
#include "session/SessionFixture.h"
#include "util/MagicNumbers.h"

namespace pellix {
namespace {

// Bottom row first (y = 0), cell x + 4 y.
const std::vector<int> kOneFinal = {
    6144, 3, 0, 0,  //
    0,    0, 0, 0,  //
    0,    0, 0, 0,  //
    0,    0, 0, 6144 / 2,
};
const std::vector<int> kTwoApart = {
    6144, 3, 0, 6144,  //
    0,    0, 0, 0,     //
    0,    0, 0, 0,     //
    0,    0, 0, 0,
};

// Records what the finale hands on: the achievement and the end-game card.
class FinaleSeams : public MenuSeam, public OnlineSeam {
public:
    std::vector<std::string> calls;
    void EarnAchievement(const std::string& name) override { calls.push_back(name); }
    void ShowEndGameMenu() override {
        calls.push_back("EndGameMenu");
        MenuSeam::ShowEndGameMenu();  // dismissed at once
    }
};

class EndingTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Ending::ResetStatics();
        GameObject* host = GameObject::Create("Ending");
        host->SetActive(false);
        GameObject* small = GameObject::Create("CardTemplate", host);
        auto* tmpl = small->AddComponent<EndingCard>();
        tmpl->sprite = small->AddComponent<TwoDeeSprite>();
        tmpl->sprite->SetTexture("PellixAtlasPre", "end_3Card");
        GameObject* big = GameObject::Create("BigCard", host);
        auto* card = big->AddComponent<EndingCard>();
        GameObject* picture = GameObject::Create("Picture", big);
        card->sprite = picture->AddComponent<TwoDeeSprite>();
        card->sprite->SetTexture("PellixAtlasPre", "end_6144Card");
        ending = host->AddComponent<Ending>();
        ending->cardTemplate = tmpl;
        ending->card = card;
        host->SetActive(true);
        GameSeams::Install(static_cast<MenuSeam*>(&seams));
        GameSeams::Install(static_cast<OnlineSeam*>(&seams));
    }
    void TearDown() override {
        Ending::ResetStatics();
        SessionTest::TearDown();
    }
    void Playing(const std::vector<int>& values) {
        p->StartGame(true);
        Frames(31);
        Board(values);
        p->FindHighestRank();
    }
    // The merge as the card views report it, then the card's flip that hands over.
    void Merge() {
        Pellix::canMove = false;
        ending->LockIn();
        for (float q = 0.1f; q <= 1.01f; q += 0.1f) ending->SetP(q, {20, -40, -470});
        ending->Begin();
    }
    Ending* ending = nullptr;
    FinaleSeams seams;
};

TEST_F(EndingTest, OneFinalCardNeverArmsASecondDoes) {
    Playing(kOneFinal);
    Press(Key::Left);
    Frames(8);
    EXPECT_FALSE(Ending::isReady) << "a single 6144 and a 3072";
    Playing(kTwoApart);
    Press(Key::Up);
    Frames(8);
    EXPECT_TRUE(Ending::isReady);
    EXPECT_FALSE(Ending::isLocked);
}

TEST_F(EndingTest, ALoadedBoardWithTwoFinalCardsArms) {
    Playing(kTwoApart);
    p->SaveGameForReal();
    p->ExitGame(true);
    EXPECT_FALSE(Ending::isReady);
    p->LoadGame();
    EXPECT_TRUE(Ending::isReady);
}

TEST_F(EndingTest, ProgressFollowsTheMergeBothWaysUntilTheLock) {
    struct Case {
        bool locked;
        float expected;
    };
    for (const Case c : {Case{false, 0.3f}, Case{true, 0.8f}}) {
        Ending::ResetStatics();
        ending->GetReady();
        if (c.locked) ending->LockIn();
        ending->SetP(0.8f, {10, 20, -470});
        ending->SetP(0.3f, {12, 20, -470});
        EXPECT_FLOAT_EQ(ending->goalP(), c.expected) << (c.locked ? "locked" : "armed");
        // The card merged into reports no position: the last one stays.
        ending->SetP(0.5f, {0, 0, 0});
        EXPECT_FLOAT_EQ(ending->savePosition().x, 12);
        EXPECT_FLOAT_EQ(ending->savePosition().y, 20);
    }
    // The shown progress eases after the target, and back down while armed.
    Ending::ResetStatics();
    ending->GetReady();
    ending->SetP(1, {10, 20, -470});
    Frames(60);
    EXPECT_GT(ending->currentP(), 0.95f);
    ending->SetP(0, {10, 20, -470});
    Frames(60);
    EXPECT_LT(ending->currentP(), 0.05f);
}

TEST_F(EndingTest, TheFinalePlaysThroughIntoTheCount) {
    Playing(kTwoApart);
    Press(Key::Up);
    Frames(8);
    ASSERT_TRUE(Ending::isReady);
    Log::ClearRecord();
    Merge();
    EXPECT_TRUE(Ending::isEnding);
    // The sequence takes its time: the burst starts after the card's flight, flip, whitening
    // and shrinking, and the pool has grown to hold every card of it by then.
    int most = 0;
    for (int f = 0; f < 60 * 30 && Ending::isReady; ++f) {
        Frames(1);
        most = std::max(most, ending->cardsInFlight());
    }
    EXPECT_EQ(ending->cardsLaunched(), Ending::kBurstCards);
    EXPECT_EQ(ending->cardsCreatedLate(), 0) << "the burst found every card in the pool";
    EXPECT_GT(most, 150);
    EXPECT_TRUE(Log::Contains("BEYOND"));
    EXPECT_EQ(seams.calls, (std::vector<std::string>{"Beyond", "EndGameMenu"}));
    // Closed: the count of the final board is next, nothing of the finale is left.
    EXPECT_FALSE(Ending::isReady || Ending::isLocked || Ending::isEnding || Ending::hasEnded);
    EXPECT_EQ(Pellix::state, GameState::LOST);
    EXPECT_EQ(ending->cardsInFlight(), 0);
}

TEST_F(EndingTest, LeavingTheGameAtAnyMomentEndsTheFinale) {
    for (int frames : {0, 30, 500, 700, 1000}) {
        Playing(kTwoApart);
        Press(Key::Up);
        Frames(8);
        Merge();
        Frames(frames);
        p->ExitGame(true);
        EXPECT_FALSE(Ending::isReady || Ending::isLocked || Ending::isEnding || Ending::hasEnded)
            << "after " << frames << " frames";
        EXPECT_EQ(ending->cardsInFlight(), 0);
        Frames(300);
        EXPECT_FALSE(Log::Contains("BEYOND")) << "the sequence stopped with the game";
    }
}

TEST_F(EndingTest, AGamePausedDuringTheFinaleComesBackToBeCounted) {
    Playing(kTwoApart);
    Press(Key::Up);
    Frames(8);
    Board({12288, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // the merge as it stands
    Merge();
    Frames(200);
    p->ExitGame(true);  // the pause stores the board with its 12288
    p->LoadGame();
    EXPECT_EQ(Pellix::state, GameState::LOST) << "never a game going on past its last card";
    EXPECT_FALSE(Ending::isReady);
}

TEST_F(EndingTest, AnArrangedGameIsMarkedSavedAndRecordsNothing) {
    p->StartGame(true);
    Frames(31);
    std::vector<int> cells = kTwoApart;
    ASSERT_TRUE(p->ArrangeBoard(cells, 2));
    EXPECT_TRUE(Pellix::arranged);
    EXPECT_EQ(p->futureValue, 2);
    EXPECT_TRUE(Ending::isReady);
    // Not a card of the game: nothing changes.
    cells[5] = 7;
    EXPECT_FALSE(p->ArrangeBoard(cells, 0));
    EXPECT_EQ(p->grid[5].value, 0);

    // The mark survives the store; a dealt game clears it.
    p->ExitGame(true);
    Pellix::arranged = false;
    p->LoadGame();
    EXPECT_TRUE(Pellix::arranged);
    p->StartGame(true);
    EXPECT_FALSE(Pellix::arranged);

    // A stuck arranged board is counted and left without a trace in scores or statistics.
    Frames(31);
    const std::vector<int> stuck = {3, 6, 3, 6, 6, 3, 6, 3, 3, 6, 3, 6, 6, 3, 6, 12};
    ASSERT_TRUE(p->ArrangeBoard(stuck, 3));
    const int gamesBefore = Stats::GetNumGames();
    Press(Key::Left);
    Frames(60);
    ASSERT_EQ(Pellix::state, GameState::LOST);
    Tap();
    Frames(600);
    ASSERT_TRUE(p->counted);
    Tap();  // leaves the counted game: recorded (or not) and a new game dealt
    Frames(5);
    EXPECT_FALSE(Pellix::arranged);
    EXPECT_EQ(Pellix::GetLeaderboard()->GetScores().size(), 0u);
    EXPECT_EQ(Stats::GetNumGames(), gamesBefore);
    EXPECT_TRUE(seams.calls.empty());
}

TEST(FinalStampTest, FadingAnIdleStampDoesNothing) {
    test::ResetEngine();
    GameObject* o = GameObject::Create("Stamp");
    auto* stamp = o->AddComponent<FinalStamp>();
    o->transform.localPosition = {5, 6, 7};
    stamp->Fade();
    for (int i = 0; i < 30; ++i) Engine::RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, 5) << "an idle stamp stays where it is";
    // One in use fades and is parked far away.
    stamp->Go({1, 2, 3}, 13, Color::White());
    stamp->Fade();
    for (int i = 0; i < 30; ++i) Engine::RunFrame(1.0 / 60);
    EXPECT_FALSE(stamp->inUse());
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, MagicNumbers::kVeryFarAway.x);
    test::ResetEngine();
}

}  // namespace
}  // namespace pellix

namespace pellix {
namespace {

// Notes that its object went.
class GoneFlag : public Component {
public:
    bool* gone = nullptr;
    void OnDestroy() override { *gone = true; }
};

TEST(SpinnerTest, StepsOnRealTimeWhateverTheFrameRateAndDiesOnce) {
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        test::ResetEngine();
        Time::fixedStep = float(dt);
        GameObject* o = GameObject::Create("Spinner");
        auto* spinner = o->AddComponent<Spinner>();
        const int frames = int(0.55 / dt + 0.5);
        for (int i = 0; i < frames; ++i) Engine::RunFrame(dt);
        // Five steps of 30 degrees clockwise in 0.55 s, at 60 frames a second as at 30.
        EXPECT_FLOAT_EQ(spinner->angle(), 360 - 5 * Spinner::kStepDegrees) << dt;
        EXPECT_FLOAT_EQ(o->transform.localRotation, spinner->angle());
    }
    test::ResetEngine();
    GameObject* o = GameObject::Create("Spinner");
    auto* spinner = o->AddComponent<Spinner>();
    bool gone = false;
    o->AddComponent<GoneFlag>()->gone = &gone;
    spinner->Die();
    spinner->Die();  // a second call changes nothing
    for (int i = 0; i < 10; ++i) Engine::RunFrame(1.0 / 60);
    EXPECT_FALSE(gone) << "it fades first";
    for (int i = 0; i < 20; ++i) Engine::RunFrame(1.0 / 60);
    EXPECT_TRUE(gone);
    test::ResetEngine();
}

}  // namespace
}  // namespace pellix
