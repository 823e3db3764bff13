/*
 * Pins down how card values turn into ranks and points, which boards end the game, and which title
 * such a board gets. The fixture writes a board as text, a method of the controller works on it,
 * and the results are read back from static members of Pellix or from flags on the controller.
 * Those values carry over from one call to the next within a test, so the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RulesFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "text/Localizer.h"

namespace pellix::test {
namespace {

struct RankCase {
    int value, rank, score;
};

TEST(Ranks, ValueRankAndScoreTable) {
    const RankCase cases[] = {
        {0, 0, 0},         {1, 0, 0},          {2, 0, 0},          {3, 1, 3},
        {6, 2, 9},         {12, 3, 27},        {24, 4, 81},        {48, 5, 243},
        {96, 6, 729},      {192, 7, 2187},     {384, 8, 6561},     {768, 9, 19683},
        {1536, 10, 59049}, {3072, 11, 177147}, {6144, 12, 531441}, {12288, 13, 1594323}};
    // From 3 up, rank r belongs to the value 3 * 2^(r-1) and scores 3^r. For 24 = 3 * 2^3 that is
    // rank 4 and 81 points.
    for (const auto& c : cases) {
        EXPECT_EQ(Pellix::GetRank(c.value), c.rank) << c.value;
        EXPECT_EQ(Pellix::GetScore(c.value), c.score) << c.value;
        // The way back starts at 3 because 0, 1 and 2 share rank 0, which cannot tell them apart.
        if (c.value >= 3) {
            EXPECT_EQ(Pellix::GetValue(c.rank), c.value) << c.rank;
        }
    }
    EXPECT_EQ(Pellix::GetValue(0), 0);
    EXPECT_EQ(Pellix::GetValue(-2), 0);
}

TEST_F(RulesTest, ScoreIsTheSumOfTheCards) {
    SetBoard({"1 2 3 6", ". 12 . .", ". . . 6144"});
    p->RecountScore();
    // The 1 and the 2 add nothing; 3, 6, 12 and 6144 give the four terms.
    EXPECT_EQ(Pellix::score, 3 + 9 + 27 + 531441);
}

TEST_F(RulesTest, HighestRankOnlyRises) {
    SetBoard({"3 6"});
    EXPECT_TRUE(p->FindHighestRank());
    EXPECT_EQ(Pellix::highestRank, 2);
    // Nothing has risen since the call before, so the same board now gives false.
    EXPECT_FALSE(p->FindHighestRank());
    SetBoard({"3"});
    // The best card is now a 3, rank 1, and the stored rank 2 stays.
    EXPECT_FALSE(p->FindHighestRank());
    EXPECT_EQ(Pellix::highestRank, 2);
    SetBoard({"24"});
    EXPECT_TRUE(p->FindHighestRank());
    EXPECT_EQ(Pellix::highestRank, 4);
}

struct OverCase {
    std::vector<std::string> board;
    bool over;
};

TEST_F(RulesTest, GameIsOverOnlyWhenFullAndStuck) {
    const OverCase cases[] = {
        {{"1 3 1 3", "3 1 3 1", "1 3 1 3", "3 1 3 1"}, true},
        {{"1 3 1 3", "3 1 3 1", "1 3 1 3", "3 1 3 ."}, false},  // an empty cell
        {{"1 3 1 3", "3 1 3 1", "1 3 1 2", "3 1 3 1"}, false},  // a 1 beside a 2
        {{"6 3 6 3", "3 6 3 6", "6 3 6 3", "3 6 3 3"}, false},  // two equal threes
        {{"6 12 6 12", "12 6 12 6", "6 12 6 12", "12 6 12 6"}, true},
    };
    for (const auto& c : cases) {
        SetBoard(c.board);
        EXPECT_EQ(p->AnyMoveLeft(), !c.over) << c.board[3];
    }
}

TEST_F(RulesTest, ACountedMoveIsCountedAndTheNextCardPredicted) {
    // The hole at the bottom right is all that keeps this board alive.
    SetBoard({"1 3 1 3", "3 1 3 1", "1 3 1 3", "3 1 3 ."});
    EXPECT_FALSE(p->GameOverTest(true, false));
    EXPECT_EQ(Pellix::numMoves, 1);
    EXPECT_TRUE(p->desireToSave);
    EXPECT_TRUE(p->refreshFuture);
    // Rows count from the bottom, so (1, 3) is the second cell of the top row. It holds a 3, the
    // largest value on this board.
    EXPECT_TRUE(p->GetSlot(1, 3).gold);

    // Cleared by hand, so that the checks below show whether a refused move sets it again.
    p->desireToSave = false;
    EXPECT_FALSE(p->GameOverTest(false, false));  // a refused move does not count
    EXPECT_EQ(Pellix::numMoves, 1);
    EXPECT_FALSE(p->desireToSave);
    EXPECT_FALSE(p->GameOverTest(false, true));  // unless the tutorial counts it
    EXPECT_EQ(Pellix::numMoves, 2);
}

TEST_F(RulesTest, StuckBoardEndsTheGameAndNotesTheTime) {
    SetBoard({"1 3 1 3", "3 1 3 1", "1 3 1 3", "3 1 3 1"});
    // Taken before the call, as the lower bound for finishTime.
    const DateTime before = DateTime::Now();
    EXPECT_TRUE(p->GameOverTest(true, false));
    // A call that finds the board stuck returns true without counting the move or asking for a
    // save, even though its first argument is true.
    EXPECT_EQ(Pellix::numMoves, 0);
    EXPECT_FALSE(p->desireToSave);
    EXPECT_GE(Pellix::finishTime, before);
    EXPECT_EQ(Pellix::finishTime.Kind(), DateTimeKind::Local);
    EXPECT_TRUE(p->GetSlot(1, 3).gold);
}

// More than seven cards of one rank (3 to 96) lock the board; the lowest such rank names it, in
// the same words whatever the language, even where a translation file still has its own.
TEST_F(RulesTest, TheGameOverTitleNamesTheLowestLockInEveryLanguage) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("Localization"));
    std::ofstream(dir.File("Localization/English.json")) << R"({"GameOver_Title": "No moves!"})";
    std::ofstream(dir.File("Localization/German.json"))
        << R"({"GameOver_Title": "Keine Züge!", "GameOver_Lock3": "DREIERSTAU!"})";
    Resources::SetAssetRoot(dir.path());
    struct Case {
        const char* locale;
        std::vector<std::string> board;
        // 0 means no lock, and the title then comes from GameOver_Title in the locale's file.
        // Seven threes and seven sixes give 0, and so do eight cards of 192, whose rank 7 lies
        // above the range.
        int lockRank;
        std::string title;
    };
    const Case cases[] = {
        {"en", {"3 3 3 3", "3 3 3 3", "1 2 1 2", "2 1 2 1"}, 1, "THREELOCK!"},
        {"de", {"3 3 3 3", "3 3 3 3", "1 2 1 2", "2 1 2 1"}, 1, "THREELOCK!"},
        {"de", {"6 6 6 6", "6 6 6 6", "3 3 3 3", "3 3 3 3"}, 1, "THREELOCK!"},
        {"de", {"96 96 96 96", "96 96 96 96", "1 2 1 2", "2 1 2 1"}, 6, "NINETY-SIXLOCK!"},
        {"de", {"12 12 12 12", "12 12 12 12", "3 3 3 3", "3 3 3 1"}, 3, "TWELVELOCK!"},
        {"de", {"3 3 3 3", "3 3 3 1", "6 6 6 6", "6 6 6 2"}, 0, "Keine Züge!"},
        {"de", {"192 192 192 192", "192 192 192 192", "1 2 1 2", "2 1 2 1"}, 0, "Keine Züge!"},
        {"en", {"3 3 3 3", "3 3 3 1", "6 6 6 6", "6 6 6 2"}, 0, "No moves!"},
    };
    for (const Case& c : cases) {
        // Set before the Localizer of this case is created, since the cases switch between two
        // languages.
        Localizer::SetLocaleOverride(c.locale);
        GameObject* host = GameObject::Create("Localizer");
        host->AddComponent<Localizer>();
        SetBoard(c.board);
        EXPECT_EQ(p->LockRank(), c.lockRank) << c.locale << " " << c.board[0];
        EXPECT_EQ(p->GameOverTitle(), c.title) << c.locale << " " << c.board[0];
        GameObject::Destroy(host);
        // Carries out the destroy now, before the next case creates its own host.
        Scene::Get().FlushDestroyed();
    }
    Localizer::SetLocaleOverride("");
}

}  // namespace
}  // namespace pellix::test
