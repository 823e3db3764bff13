// The session controller in a scene with the real input layer and store, and card views that
// only record what they are told: moves from keys, drags, the stick and flicks; saving and
// resuming; the game-over count.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "content/GameModes.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "game/CardView.h"
#include "game/GameSeams.h"
#include "persistence/LocalSave.h"
#include "game/Pellix.h"
#include "input/InputSetup.h"
#include "persistence/KaRemember.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "session/SessionFixture.h"
#include "support/TestSupport.h"

namespace pellix {
namespace {

// Row by row from the bottom (y = 0), cell x + 4 y.
const std::vector<int> kOpenBoard = {
    1, 0, 0, 3,  //
    0, 2, 0, 0,  //
    0, 0, 6, 0,  //
    3, 0, 0, 0,
};

TEST_F(SessionTest, NewGameDealsTheStartingCardsAndAcceptsMovesAfterItsDelay) {
    p->StartGame(true);
    EXPECT_EQ(Pellix::state, GameState::PLAYING);
    int cards = 0;
    for (const auto& s : p->grid) cards += s.IsEmpty() ? 0 : 1;
    EXPECT_EQ(cards, Pellix::settings.kStartSpawnNumbers);
    EXPECT_GT(p->futureValue, 0);
    EXPECT_TRUE(p->moveDelay);
    Frames(31);
    EXPECT_FALSE(p->moveDelay);
}

TEST_F(SessionTest, AnArrowKeyCommitsTheMoveAndANewCardEnters) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    const int future = p->futureValue;
    const int before = Total();
    Press(Key::Left);
    EXPECT_EQ(Pellix::numMoves, 1);
    EXPECT_EQ(Pellix::lastMoveDir, Vec2(-1, 0));
    // Every card moved one cell left (the 1 was already at the wall) and the next card came in.
    const auto c = Cells();
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[2], 3);
    EXPECT_EQ(c[4], 2);
    EXPECT_EQ(c[9], 6);
    EXPECT_EQ(c[12], 3);
    EXPECT_EQ(Total(), before + future);
}

TEST_F(SessionTest, AQuarterCellDragCommitsAndAShorterOneSnapsBack) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    Drag(360, 640, -6, 0);  // 3 units of an 84-unit cell: below the release threshold
    EXPECT_EQ(Pellix::numMoves, 0);
    Frames(30);
    EXPECT_LT(Pellix::previewP, 0.01f) << "the preview decays back to rest";

    Drag(360, 640, -42, 0, false);  // a quarter cell
    EXPECT_NEAR(p->previewX, -0.25f, 0.01f);
    RawInput::Get().BeginFrame();
    RawInput::Get().TouchUp(1, {360 - 42, 640});
    Engine::RunFrame(1.0 / 60.0);
    Frames(3);
    EXPECT_EQ(Pellix::numMoves, 1);
    EXPECT_EQ(Pellix::lastMoveDir, Vec2(-1, 0));
}

TEST_F(SessionTest, ADragKeepsItsFirstAxisAndCannotCrossItsStart) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    Drag(360, 640, -60, 0, false);
    EXPECT_LT(p->previewX, 0);
    RawInput::Get().BeginFrame();
    RawInput::Get().TouchMove(1, {360 + 80, 640 - 400});  // back past the start, and far up
    Engine::RunFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(p->previewX, -0.001f);
    EXPECT_FLOAT_EQ(p->previewY, 0);
}

TEST_F(SessionTest, TheStickPreviewsThenMovesOnceUntilItReturns) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    RawInput::Get().BeginFrame();
    RawInput::Get().PadConnected(7, "Test Pad");
    Engine::RunFrame(1.0 / 60.0);
    RawInput::Get().PadAxisChange(7, PadAxis::LeftX, 0.5f);
    Frames(2);
    EXPECT_EQ(Pellix::numMoves, 0);
    EXPECT_GT(p->previewX, 0.3f) << "a half push previews";
    RawInput::Get().PadAxisChange(7, PadAxis::LeftX, 1.0f);
    Frames(2);
    EXPECT_EQ(Pellix::numMoves, 1);
    Frames(20);
    EXPECT_EQ(Pellix::numMoves, 1) << "the stick must come back to the centre first";
    RawInput::Get().PadAxisChange(7, PadAxis::LeftX, 0.0f);
    Frames(2);
    RawInput::Get().PadAxisChange(7, PadAxis::LeftX, 1.0f);
    Frames(2);
    EXPECT_EQ(Pellix::numMoves, 2);
}

TEST_F(SessionTest, APreviewKeyTurnsPressesIntoAPreviewAndReleasingItSends) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    RawInput& in = RawInput::Get();
    in.BeginFrame();
    in.KeyDown(Key::LeftShift);
    Engine::RunFrame(1.0 / 60.0);
    in.BeginFrame();
    in.KeyDown(Key::Right);
    Engine::RunFrame(1.0 / 60.0);
    Frames(10);
    EXPECT_EQ(Pellix::numMoves, 0);
    EXPECT_GT(p->previewX, 0.9f);
    in.BeginFrame();
    in.KeyUp(Key::LeftShift);
    Engine::RunFrame(1.0 / 60.0);
    EXPECT_EQ(Pellix::numMoves, 1);
    EXPECT_EQ(Pellix::lastMoveDir, Vec2(1, 0));
}

TEST_F(SessionTest, TheSavedGameResumesWithTheSameCardsNextCardAndDeal) {
    p->StartGame(true);
    Frames(31);
    for (Key k : {Key::Left, Key::Down, Key::Right, Key::Up}) {
        Press(k);
        Frames(8);
    }
    p->SaveGameForReal();
    const auto cells = Cells();
    const int future = p->futureValue;
    const int moves = Pellix::numMoves;
    const PseudoList<int> bag = p->numbers;

    // A new run of the application: fresh store caches and a fresh controller.
    test::ResetEngine(5);
    Preferences::Close();
    Preferences::Open(dir.File("prefs.db"));
    KaRemember::Reset();
    KaRemember::Load();
    CreateInputObject();
    MakeController();
    ASSERT_TRUE(Pellix::InProgress());
    p->LoadGame();
    EXPECT_EQ(Cells(), cells);
    EXPECT_EQ(p->futureValue, future);
    EXPECT_EQ(Pellix::numMoves, moves);
    // The same deal: the bag's order and its place in it.
    EXPECT_EQ(p->numbers.list, bag.list);
    EXPECT_EQ(p->numbers.index, bag.index);
}

// The stored texts of a saved game, as they reach the file: a fixed board, bags and seed give
// these exact bytes. A change to how the save is built must leave them as they are, or games
// saved by earlier builds would no longer read back the same.
TEST_F(SessionTest, ASavedGameIsStoredInExactlyTheTextsEarlierBuildsWrote) {
    p->StartGame(true);
    Frames(31);
    Board({3, 6, 12, 24, 48, 96, 192, 384, 768, 1536, 3072, 6144, 1, 2, 0, 0});
    Pellix::numMoves = 57;
    Pellix::arranged = true;
    p->numbers = PseudoList<int>(4);
    p->numbers.Load(5, {1, 2, 3}, {2, 1, 3, 3, 1, 2, 2, 3, 1, 1, 3, 2});
    p->numbers.ForceSave();
    p->special = PseudoList<int>(1);
    p->special.Load(0, {1, 0, 0}, {0, 1, 0});
    p->special.ForceSave();
    Random::Seed(7);
    p->PredictFuture(12);
    p->SaveGameForReal();
    // A second save of the same game writes the bags' heads only (their entries are stored).
    p->numbers.GetNext();
    p->SaveGameForReal();

    Preferences::Close();
    Preferences::Open(dir.File("prefs.db"));
    std::string stored;
    for (const char* key : {"InProgress", "NumMoves", "Arranged"})
        stored += std::string(key) + "=" + std::to_string(Preferences::GetInt(key, -1)) + "\n";
    std::vector<std::string> texts = {"NextValue"};
    for (int i = 0; i < Pellix::kMaxGridLength; ++i) texts.push_back("Grid" + std::to_string(i));
    for (const char* bag : {"PseudoSpawnNumbers", "PseudoSpawnSpecial"})
        for (const char* part : {"", "Items", "List"}) texts.push_back(std::string(bag) + part);
    for (const std::string& key : texts)
        stored += key + "=" + Preferences::GetString(key, "(none)") + "\n";
    EXPECT_EQ(stored,
              "InProgress=1\n"
              "NumMoves=57\n"
              "Arranged=1\n"
              "NextValue=UEGFY\n"
              "Grid0=UGD\n"
              "Grid1=LAR\n"
              "Grid2=F6P7J\n"
              "Grid3=UFCHY\n"
              "Grid4=K>NBN\n"
              "Grid5=RJXGP\n"
              "Grid6=K;ICS<Y\n"
              "Grid7=K=EBV>Z\n"
              "Grid8=D:I9P;V\n"
              "Grid9=J:R>E<A?E\n"
              "Grid10=XJNGNNRIP\n"
              "Grid11=YNIIMLFLQ\n"
              "Grid12=ZJK\n"
              "Grid13=VGJ\n"
              "Grid14=K:C\n"
              "Grid15=Q@J\n"
              "PseudoSpawnNumbers=RED\xC2\x8DKGI\n"
              "PseudoSpawnNumbersItems=I9Z\xC2\x84Q:I\xC2\x84I;W\xC2\x84X\n"
              "PseudoSpawnNumbersList=N?M\xC2\x89"
              "B>S\xC2\x89L@C\xC2\x89R@M\xC2\x89Z>U\xC2\x89V?H\xC2\x89"
              "S?G\xC2\x89W@N\xC2\x89"
              "B>J\xC2\x89M>I\xC2\x89M@V\xC2\x89G?E\xC2\x89N\n"
              "PseudoSpawnSpecial=C3M~A2E\n"
              "PseudoSpawnSpecialItems=P@M\xC2\x8BQ?C\xC2\x8BP?O\xC2\x8BJ\n"
              "PseudoSpawnSpecialList=K:W\xC2\x86K;I\xC2\x86"
              "A:M\xC2\x86H\n");
}

// A full board with no move left: every row and column alternates.
const std::vector<int> kStuck = {
    3, 6, 3, 6,  //
    6, 3, 6, 3,  //
    3, 6, 3, 6,  //
    6, 3, 6, 1,
};

TEST_F(SessionTest, AStuckBoardEndsTheGameAndTheCountAddsEveryCard) {
    p->StartGame(true);
    Frames(31);
    Board(kStuck);
    Press(Key::Left);
    ASSERT_EQ(Pellix::state, GameState::LOST);
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::Int("EndGameState"), 1);
    }
    Frames(10);
    // A tap starts the count; a second tap hurries it to one card per frame.
    Tap();
    ASSERT_TRUE(p->counting || p->counted);
    Frames(40);
    EXPECT_TRUE(p->counting);
    Tap();
    Frames(20);
    EXPECT_FALSE(p->counting) << "one card per frame finishes the rest quickly";
    int expected = 0;
    for (int v : kStuck) expected += Pellix::GetScore(v);
    EXPECT_EQ(Pellix::score, expected);
    ASSERT_NE(Pellix::curScore(), nullptr);
    EXPECT_EQ(Pellix::curScore()->score, expected);
    std::string started;
    {
        LocalSave local;
        EXPECT_EQ(KaRemember::Int("EndGameState"), 2);
        started = KaRemember::String("StartTimestamp");
    }
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(Pellix::curScore()->startTimestamp.ToStoredString(), started);

    // The tap after the count leaves the game; without menus the record is stored at once, with
    // the game's start and finish times (the speed-run board needs both).
    const DateTime finished = Pellix::finishTime;
    ASSERT_FALSE(finished.IsZero());
    Frames(10);
    Tap();
    ASSERT_EQ(Pellix::GetLeaderboard()->numLocalScores, 1);
    const Score stored("", 0, "");
    ASSERT_TRUE(stored.loadSucceeded);
    EXPECT_EQ(stored.score, expected);
    EXPECT_EQ(stored.startTimestamp.ToStoredString(), started);
    EXPECT_EQ(stored.endTimestamp, finished);
}

TEST_F(SessionTest, AStaleEndStateWithRoomOnTheBoardIsReset) {
    p->StartGame(true);
    Frames(31);
    p->SaveGameForReal();
    {
        LocalSave local;
        KaRemember::Int("EndGameState", 1);
    }
    p->LoadGame();
    EXPECT_EQ(Pellix::state, GameState::PLAYING);
    LocalSave local;
    EXPECT_EQ(KaRemember::Int("EndGameState"), 0);
}

TEST_F(SessionTest, EveryTenthMoveSavesAtOnceBesidesTheRequestedSave) {
    p->StartGame(true);
    Frames(31);
    const Key cycle[] = {Key::Left, Key::Down, Key::Right, Key::Up};
    auto storedMoves = [] {
        LocalSave local;
        return KaRemember::Int("NumMoves");
    };
    for (int i = 0; i < 200 && Pellix::numMoves < 10 && Pellix::state == GameState::PLAYING; ++i) {
        const int before = Pellix::numMoves;
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyDown(cycle[i % 4]);
        Engine::RunFrame(1.0 / 60.0);
        if (Pellix::numMoves == 10) {
            EXPECT_EQ(storedMoves(), 10) << "the tenth move saves in its own frame";
            break;
        }
        if (Pellix::numMoves == before + 1) {
            // An ordinary move only asks for a save; the next frame serves it.
            EXPECT_EQ(storedMoves(), before) << "move " << Pellix::numMoves;
        }
        RawInput::Get().BeginFrame();
        RawInput::Get().KeyUp(cycle[i % 4]);
        Engine::RunFrame(1.0 / 60.0);
        Frames(8);
    }
    EXPECT_EQ(Pellix::numMoves, 10) << "the game ended too early for this seed";
}

TEST_F(SessionTest, AGameStoredByTheFormerVersionIsMigratedAndResumes) {
    // The former layout: plain ints for the cells and the next card, bags as separate ints.
    {
        LocalSave local;
        KaRemember::Bool("InProgress", true);
        KaRemember::Int("NumMoves", 12);
        const int cells[16] = {3, 0, 0, 1, 0, 6, 0, 0, 2, 0, 0, 0, 0, 0, 12, 0};
        for (int i = 0; i < 16; ++i) KaRemember::Int("Grid" + std::to_string(i), cells[i]);
        KaRemember::Int("NextValue", 2);
        for (const char* bag : {"SpawnNumbers", "SpawnSpecial"}) {
            const std::string b = std::string("Pseudo") + bag;
            KaRemember::Int(b + "Randomness", 1);
            KaRemember::Int(b + "Index", 1);
            KaRemember::Int(b + "NumItems", 3);
            KaRemember::Int(b + "NumList", 3);
            for (int i = 0; i < 3; ++i) {
                KaRemember::Int(b + "Item" + std::to_string(i), i + 1);
                KaRemember::Int(b + "List" + std::to_string(i), 3 - i);
            }
        }
    }
    Pellix::MigrateSavedGame("1.0.1");
    p->LoadGame();
    const std::vector<int> expected = {3, 0, 0, 1, 0, 6, 0, 0, 2, 0, 0, 0, 0, 0, 12, 0};
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(p->futureValue, 2);
    EXPECT_EQ(Pellix::numMoves, 12);
    EXPECT_EQ(p->numbers.list, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(p->numbers.index, 1);
}

TEST_F(SessionTest, AForcedPreviewShowsWhileMovesAreBlockedAndCommitsNothing) {
    p->StartGame(true);
    Frames(31);
    Board(kOpenBoard);
    Pellix::canMove = false;
    p->RigPreview(0.3f);
    Frames(3);
    EXPECT_FLOAT_EQ(Pellix::previewP, 0.3f);
    EXPECT_EQ(p->saveResult.moveDir, Vec2(1, 0)) << "a forced preview slides to the right";
    EXPECT_EQ(Pellix::numMoves, 0);
    p->UnrigPreview();
    Pellix::canMove = true;
    Frames(3);
    EXPECT_EQ(Pellix::numMoves, 0);
}

}  // namespace
}  // namespace pellix

namespace pellix {
namespace {
// The deal of a seed is part of what a script run promises: the same seed gives the same game
// on every build. A build whose compiler picks another order for two draws in one expression,
// or a change to the generator, deals other cards here.
TEST_F(SessionTest, ASeedDealsTheSameGameOnEveryBuild) {
    Random::Seed(2024);
    p->StartGame(true);
    Frames(31);
    std::vector<std::vector<int>> boards = {Cells()};
    for (Key k : {Key::Left, Key::Down, Key::Right, Key::Down}) {
        Press(k);
        Frames(10);
        boards.push_back(Cells());
    }
    // Row by row from the bottom, cell x + 4 y.
    const std::vector<std::vector<int>> expected = {
        {2, 0, 2, 1, 3, 0, 0, 0, 0, 3, 1, 2, 0, 3, 1, 0},
        {2, 2, 1, 0, 3, 0, 0, 0, 3, 1, 2, 0, 3, 1, 0, 1},
        {2, 2, 1, 0, 6, 1, 2, 0, 3, 1, 0, 1, 0, 0, 2, 0},
        {0, 2, 2, 1, 0, 6, 1, 2, 0, 3, 1, 1, 3, 0, 0, 2},
        {0, 2, 3, 3, 0, 6, 1, 1, 3, 3, 0, 2, 0, 0, 0, 2},
    };
    EXPECT_EQ(boards, expected);
    EXPECT_EQ(p->futureValue, 3);
}
}  // namespace
}  // namespace pellix
