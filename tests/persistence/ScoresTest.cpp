// Score records and their text form, the high-score list, and the statistics.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "persistence/LocalSave.h"
#include "persistence/PersistenceFixture.h"
#include "persistence/Score.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"

namespace pellix {
namespace {

using test::PersistenceTest;

// Parse() has three outcomes: a good text fills the record, a wrong number of fields still returns
// true but yields a record named CORRUPTED with score 0, and a field that cannot be read returns
// false.
TEST(ScoreTest, TextFormReadsBackAndDamagedTextsAreCaught) {
    Score s;
    s.name = "Ann";
    s.score = 1234;
    s.rank = 7;
    // Every third cell is 0 and the others hold 3 shifted left by i % 5, so i = 4 gives 48 and i =
    // 5 gives 3 again. Cells of one and two digits show that the commas separate them, not a fixed
    // width.
    for (int i = 0; i < 16; ++i) s.values[i] = i % 3 == 0 ? 0 : 3 << (i % 5);
    s.endTimestamp = DateTime(2024, 5, 1, 12, 30, 0);
    const std::string text = s.GenerateScoreString();
    EXPECT_EQ(text.substr(0, 35), "Ann;1234;7;0,6,12,0,48,3,0,12,24,0,");
    EXPECT_EQ(text.substr(text.rfind(';') + 1), s.endTimestamp.ToStoredString());
    Score back;
    ASSERT_TRUE(back.Parse(text));
    EXPECT_EQ(back.GenerateScoreString(), text);

    const std::string board = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,";
    struct Case {
        std::string text;
        bool result;
        std::string name;
        int score;
    } cases[] = {
        {"", false, "", 0},
        {"Bo;500;4;" + board, true, "Bo", 500},  // four fields: no end time
        {"Bo;500;4;" + board + ";0", true, "Bo", 500},
        {"B;o;500;4;" + board + ";0", true, "CORRUPTED", 0},  // ";" in the name
        {"Bo;500", true, "CORRUPTED", 0},
        {"Bo;5x0;4;" + board, false, "", 0},  // damaged number
        {"Bo;500;4;1,2,3,", false, "", 0},    // too few cells
        {"Bo;500;4;" + board + ";soon", false, "", 0},
        {"Bo;99999999999;4;" + board, false, "", 0},
    };
    for (const auto& c : cases) {
        Score r;
        EXPECT_EQ(r.Parse(c.text), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(r.name, c.name) << c.text;
            EXPECT_EQ(r.score, c.score) << c.text;
        }
    }
}

class ScoreboardTest : public PersistenceTest {
protected:
    // All cells and, by default, the end date are the same, so records differ by score and rank.
    // AddScore()'s answer goes to last, which tells whether the record won a place.
    void Add(Scoreboard& b, int score, int rank = 3, DateTime end = DateTime(2024, 1, 2)) {
        Score s;
        s.name = "P" + std::to_string(score);
        s.score = score;
        s.rank = rank;
        s.values.fill(3);
        last = b.AddScore(s, end);
    }
    // Reads allScores, the visible list; localScores also holds the records hidden by a clear.
    std::vector<int> Shown(const Scoreboard& b) {
        std::vector<int> v;
        for (const auto& s : b.allScores) v.push_back(s.score);
        return v;
    }
    bool last = false;
};

TEST_F(ScoreboardTest, AFullListKeepsTheBestSixteen) {
    Scoreboard b("");
    // The scores run from 500 to 2000. 400 is below the lowest and is turned away; 600 pushes out
    // the 500, so places 14 and 15 both hold 600.
    for (int i = 0; i < 16; ++i) Add(b, 500 + 100 * i);
    Add(b, 400);
    EXPECT_FALSE(last);
    Add(b, 600);
    EXPECT_TRUE(last);
    EXPECT_EQ(b.localScores[15].score, 600);
    EXPECT_EQ(b.localScores[14].score, 600);
    // Sixteen records are stored, but the visible list stops at twelve.
    EXPECT_EQ(b.allScores.size(), 12u);
    EXPECT_EQ(b.GetHighScore(), 2000);
    EXPECT_EQ(KaRemember::Int("ScoreCount" + KaDevices::localId), 16);

    // The list survives a restart.
    StartDevice("deviceA", dataA.path());
    Scoreboard again("");
    EXPECT_EQ(again.numLocalScores, 16);
    EXPECT_EQ(again.GetHighScore(), 2000);
    EXPECT_EQ(again.localScores[15].score, 600);
}

TEST_F(ScoreboardTest, OrderIsScoreThenRankAndStable) {
    Scoreboard b("");
    Add(b, 700, 4);
    Add(b, 700, 6);
    Add(b, 900, 1);
    Add(b, 700, 6);
    ASSERT_EQ(b.allScores.size(), 4u);
    EXPECT_EQ(b.allScores[0].score, 900);
    EXPECT_EQ(b.allScores[1].rank, 6);
    EXPECT_EQ(b.allScores[3].rank, 4);
    std::vector<Score> same(3);
    for (int i = 0; i < 3; ++i)
        same[i].score = 5, same[i].rank = 2, same[i].name = std::to_string(i);
    // The three entries tie on score and rank, so their given order decides: a limit of 2 keeps
    // "0" and "1" and drops "2".
    auto sorted = Scoreboard::Sort(same, 2);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].name, "0");
    EXPECT_EQ(sorted[1].name, "1");
}

TEST_F(ScoreboardTest, ClearingHidesOlderRecordsAndNewOnesTakeHiddenPlaces) {
    Scoreboard b("");
    for (int i = 0; i < 16; ++i) Add(b, 1000 + i, 3, DateTime(2024, 1, 1));
    const DateTime cleared(2024, 2, 1);
    b.SetClearDate(cleared);
    EXPECT_TRUE(b.allScores.empty());
    // Among sixteen visible records 50 would be turned away, being below 1000. It gets in because
    // a record that ended before the clear date gives up its place regardless of score.
    Add(b, 50, 1, DateTime(2024, 3, 1));
    EXPECT_TRUE(last);
    EXPECT_EQ(Shown(b), std::vector<int>{50});
    EXPECT_EQ(b.localScores[15].score, 50);  // sorted below the hidden ones
    b.SetClearDate(DateTime());              // undo
    EXPECT_EQ(b.allScores.size(), 12u);
    EXPECT_EQ(b.GetHighScore(), 1014);  // the first hidden place held the best of them
}

TEST_F(ScoreboardTest, AnUnreadableRecordIsNeverShownAndIsReplacedFirst) {
    Scoreboard b("");
    for (int i = 0; i < 16; ++i) Add(b, 1000 + i);
    {
        LocalSave local;
        // The text has its four fields, so the bad score 12q makes Parse() return false instead of
        // yielding a CORRUPTED record.
        KaRemember::String("score3" + KaDevices::localId, "X;12q;3;" + std::string(32, ','));
    }
    Scoreboard reread("");
    // Fifteen readable records still fill the twelve visible places, so the size alone would not
    // reveal the bad one; the names are checked too.
    EXPECT_EQ(reread.allScores.size(), 12u);
    for (const auto& s : reread.allScores) EXPECT_NE(s.name, "X");
    // 10 is below every other score, so it can only get in by taking the unreadable record's
    // place.
    Add(reread, 10);
    EXPECT_TRUE(last);
}

TEST_F(PersistenceTest, StatisticsReadTheMasterStringAndUndoAClear) {
    // An entry is two digits of rank followed by the score: 031200 is rank 3 with 1200 points. xx
    // and 7 do not fit that form and are dropped, so the string written after RecordGame() no
    // longer has them.
    KaRemember::String(Stats::INDEX_MASTER, "031200|055000|xx|7|");
    Stats::Load();
    EXPECT_EQ(Stats::GetNumGames(), 2);
    EXPECT_EQ(Stats::GetRank(0), 3);
    EXPECT_EQ(Stats::GetScore(1), 5000);
    EXPECT_EQ(Stats::GetMaxScore(), 5000);
    EXPECT_TRUE(Stats::FoundRank(3));
    EXPECT_TRUE(Stats::FoundRank(5));
    EXPECT_FALSE(Stats::FoundRank(4));

    Score game;
    game.score = 1234;
    game.rank = 7;
    Stats::RecordGame(game);
    EXPECT_EQ(KaRemember::String(Stats::INDEX_MASTER), "031200|055000|071234|");
    Stats::ClearAll();
    EXPECT_EQ(Stats::GetNumGames(), 0);
    EXPECT_EQ(Preferences::GetString(Stats::INDEX_MASTER), "");
    Stats::UnclearAll();
    EXPECT_EQ(Stats::GetNumGames(), 3);
    KaRemember::Flush();

    Stats::ClearAll();
    StartDevice("deviceA", dataA.path());  // the undo does not outlive the run
    Stats::UnclearAll();
    EXPECT_EQ(Stats::GetNumGames(), 0);
}

TEST_F(PersistenceTest, FormerStatisticsAreConvertedOnce) {
    KaRemember::Int("STATS_NumGames", 2);
    KaRemember::Int("STATS_0GameScore", 300);
    KaRemember::Int("STATS_0GameHigh", 3);
    KaRemember::Int("STATS_1GameScore", 900);
    KaRemember::Int("STATS_1GameHigh", 5);
    KaRemember::Int("STATS_2GameScore", 60);  // beyond the count, still read while non-zero
    KaRemember::Int("STATS_2GameHigh", 2);
    KaRemember::Int("STATS_RankFound3", 1);
    Stats::Load();
    EXPECT_TRUE(Log::Contains("CONVERTING FROM OLD STAT SYSTEM....."));
    // The former High values become the two-digit ranks, and the score follows without padding: 2
    // and 60 give 0260.
    EXPECT_EQ(KaRemember::String(Stats::INDEX_MASTER), "03300|05900|0260|");
    EXPECT_EQ(Stats::GetNumGames(), 3);
    EXPECT_FALSE(Preferences::HasKey("STATS_NumGames"));
    EXPECT_FALSE(Preferences::HasKey("STATS_1GameScore"));
    EXPECT_FALSE(Preferences::HasKey("STATS_RankFound3"));
    // Without this the first load's message would still be found by the check below.
    Log::ClearRecord();
    Stats::Load();
    EXPECT_FALSE(Log::Contains("CONVERTING"));
    EXPECT_EQ(Stats::GetNumGames(), 3);
}

}  // namespace
}  // namespace pellix
