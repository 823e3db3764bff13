// The statistics screen in the real scene, opened from a game's "Stats": the counter counting up
// a few games per frame, the dots of the latest games with the game in progress last, the bars
// of each best card with the game in progress lit, the scroll range under the wheel, the keys
// and a finger, and "Back" to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MainMenu.h"
#include "menus/MidgameMenu.h"
#include "menus/MoreMasterMenu.h"
#include "menus/RankBar.h"
#include "menus/RankGraph.h"
#include "menus/ScoreGraph.h"
#include "menus/SimpleButton.h"
#include "menus/StatsMenu.h"
#include "persistence/GooglePlayData.h"
#include "persistence/Stats.h"
#include "presentation/GameCamera.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix::test {
namespace {

class StatsScreenTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override {
        BuildScene(dir.File("prefs.db"), true);
        Frames(112);  // ready for input
        Pellix::I()->ui.mainMenu->OnPress("Play");
        Frames(60);
        ASSERT_EQ(Pellix::state, GameState::PLAYING);
    }
    void TearDown() override {
        CloseScene();
        Stats::Reset();
    }
    // `n` recorded games: scores rising and falling, best cards cycling through ranks 2 to 6.
    static void Record(int n) {
        Stats::Reset();
        for (int i = 0; i < n; ++i) {
            Stats::scores.push_back(100 + (i * 37) % 5000);
            Stats::ranks.push_back(2 + i % 5);
            Stats::rankFound[Stats::ranks.back() - 1] = true;
            Stats::maxScore = std::max(Stats::maxScore, Stats::scores.back());
        }
        Stats::numGames = n;
    }
    // Opens the screen from the bar and returns the counter's value after each frame until the
    // figures are in.
    std::vector<int> OpenAndFill() {
        Pellix::I()->ui.midMenu->OnPress("Stats");
        std::vector<int> shown;
        stats = nullptr;
        for (int i = 0; i < 900; ++i) {
            Frames(1);
            if (!stats) stats = StatsMenu::Load();
            if (!stats || !stats->activated) continue;
            if (shown.empty() || shown.back() != stats->shownGames())
                shown.push_back(stats->shownGames());
            if (!stats->filling()) break;
        }
        return shown;
    }
    void Wheel(float notches) {
        RawInput::Get().BeginFrame();
        RawInput::Get().MouseWheel(notches);
        Engine::RunFrame(1.0 / 60.0);
    }

    TempDir dir;
    StatsMenu* stats = nullptr;
};

TEST_F(StatsScreenTest, TheFiguresOfTheStoreAndTheGameInProgress) {
    struct Case {
        int games;
        int perFrame;
    };
    for (const Case c : {Case{0, 1}, Case{7, 1}, Case{1500, 6}}) {
        SCOPED_TRACE(c.games);
        Record(c.games);
        const std::vector<int> shown = OpenAndFill();
        ASSERT_TRUE(stats && stats->activated);
        ASSERT_FALSE(stats->filling());
        EXPECT_EQ(StatsMenu::gamesPerFrame, c.perFrame);
        // The counter counts up by the speed, one step a frame, and ends on the total, the game
        // in progress included.
        const int total = c.games + 1;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), total);
        for (size_t i = 1; i + 1 < shown.size(); ++i)
            EXPECT_EQ(shown[i] - shown[i - 1], c.perFrame) << i;
        EXPECT_EQ(stats->numGames->text, KaHelp::AddCommas(total));

        // The latest 999 recorded games at most, then the game in progress.
        const std::vector<int>& dots = stats->scoreGraph->shownScores();
        const int recorded = std::min(c.games, 999);
        ASSERT_EQ(int(dots.size()), recorded + 1);
        for (int i = 0; i < recorded; ++i)
            ASSERT_EQ(dots[i], Stats::GetScore(c.games - recorded + i)) << i;
        EXPECT_EQ(dots.back(), Pellix::score);

        // One bar per best card reached, counting its games; the game in progress adds one to
        // its own best card and lights it.
        std::map<int, int> counts;
        for (int i = 0; i < c.games; ++i) ++counts[Stats::GetRank(i)];
        const int cur = Pellix::I()->GetHighestRank();
        ++counts[cur];
        std::map<int, int> bars;
        for (RankBar* b : stats->rankGraph->bars) {
            if (!b->gameObject()->activeSelf()) continue;
            bars[b->rank()] = b->count();
            EXPECT_EQ(b->highlighted(), b->rank() == cur) << b->rank();
        }
        EXPECT_EQ(bars, counts);

        stats->OnPress("Back");
        Frames(90);
        EXPECT_FALSE(stats->activated);
        EXPECT_TRUE(Pellix::I()->ui.midMenu->activated);
        EXPECT_EQ(Pellix::state, GameState::PLAYING) << "back to the game";
        EXPECT_EQ(Menu::Latest(), Pellix::I()->ui.midMenu);
    }
}

TEST_F(StatsScreenTest, ScrollingStaysWithinTheContent) {
    Record(200);
    for (int r = 1; r <= 13; ++r) Stats::rankFound[r - 1] = true;  // all thirteen bars
    OpenAndFill();
    ASSERT_TRUE(stats && stats->activated);
    Frames(60);
    const float min = stats->scrollMin(), max = stats->scrollMax();
    ASSERT_GT(max, min + 500) << "thirteen bars reach far below the view";
    EXPECT_NEAR(stats->scrollY(), min, 0.5f) << "it opens at the top";

    // The wheel down as far as it goes: the content stops at its end, and back up at the top.
    for (int i = 0; i < 200; ++i) Wheel(-1);
    Frames(120);
    EXPECT_NEAR(stats->scrollY(), max, 0.5f);
    for (int i = 0; i < 200; ++i) Wheel(1);
    Frames(120);
    EXPECT_NEAR(stats->scrollY(), min, 0.5f);

    // One press of the down arrow scrolls one step.
    Press(Key::Down);
    Frames(120);
    EXPECT_NEAR(stats->scrollY(), min + StatsMenu::kKeyStep, 0.5f);

    // A finger drags the content up past its end: it follows, then settles back at the end.
    const float unitsPerPixel = GameCamera::GetHeight() / 1280;
    Vec2 at{80, 1000};  // beside the buttons: a drag that starts on one is its press
    RawInput::Get().BeginFrame();
    RawInput::Get().TouchDown(4, at);
    Engine::RunFrame(1.0 / 60.0);
    float before = 0;
    for (int i = 0; i < 40; ++i) {
        at.y -= 20;  // window pixels grow downwards: the finger goes up
        RawInput::Get().BeginFrame();
        RawInput::Get().TouchMove(4, at);
        Engine::RunFrame(1.0 / 60.0);
        if (i == 9) before = stats->scrollY();  // the slide is recognised by now
    }
    EXPECT_NEAR(stats->scrollY() - before, 30 * 20 * unitsPerPixel, 1) << "one to one";
    Frames(30);  // held still: the flick dies away
    RawInput::Get().BeginFrame();
    RawInput::Get().TouchUp(4, at);
    Engine::RunFrame(1.0 / 60.0);
    Frames(180);
    EXPECT_LE(stats->scrollY(), max + 0.5f);
    EXPECT_GE(stats->scrollY(), min - 0.5f);
}

TEST_F(StatsScreenTest, ACloudUpdateFillsTheFiguresInAgainAQuarterSecondLater) {
    Record(5);
    OpenAndFill();
    ASSERT_TRUE(stats && stats->activated);
    ASSERT_EQ(stats->totalGames(), 6);
    Record(9);  // what the merged copy holds, in the store
    Stats::Save();
    Log::ClearRecord();
    GooglePlayData::CloudDataLoaded.Invoke({"STATS_MasterString"});
    EXPECT_EQ(Log::Count("Detected cloud update event"), 1);
    Frames(14);
    EXPECT_EQ(stats->totalGames(), 6) << "not before a quarter of a second";
    Frames(2);
    EXPECT_EQ(stats->totalGames(), 10);
    Frames(60);
    EXPECT_EQ(stats->shownGames(), 10);
    EXPECT_EQ(stats->scoreGraph->shownScores().size(), 10u);
    // Left, the screen no longer listens.
    stats->OnPress("Back");
    Frames(90);
    Log::ClearRecord();
    GooglePlayData::CloudDataLoaded.Invoke({"STATS_MasterString"});
    EXPECT_EQ(Log::Count("Detected cloud update event"), 0);
}

TEST_F(StatsScreenTest, FromTheCarouselBackReturnsToTheCarousel) {
    Record(3);
    Pellix::I()->ui.midMenu->OnPress("Pause");
    Frames(90);
    MoreMasterMenu* more = MoreMasterMenu::Load();
    ASSERT_TRUE(more && more->activated);
    more->OnPress("Stats");
    Frames(90);
    stats = StatsMenu::Load();
    ASSERT_TRUE(stats && stats->activated);
    EXPECT_EQ(Menu::Latest(), stats);
    EXPECT_FALSE(more->activated) << "the carousel was left";
    EXPECT_EQ(stats->totalGames(), 4) << "the paused game counts";
    stats->OnPress("Back");
    Frames(90);
    EXPECT_FALSE(stats->activated);
    EXPECT_EQ(Menu::Latest(), more);
}

class RecordingOnline : public OnlineSeam {
public:
    int achievements = 0;
    void ShowAchievements() override { ++achievements; }
};

TEST_F(StatsScreenTest, AchievementsOpenOnlyOnceTheBarHasScrolledIntoView) {
    RecordingOnline online;
    GameSeams::Install(&online);
    Record(40);
    for (int r = 1; r <= 13; ++r) Stats::rankFound[r - 1] = true;
    OpenAndFill();
    ASSERT_TRUE(stats && stats->activated);
    Frames(60);
    SimpleButton* achievements = stats->achievementsButton;
    ASSERT_TRUE(achievements);
    EXPECT_FALSE(achievements->touchable) << "below the view, under the bar";
    for (int i = 0; i < 200; ++i) Wheel(-1);
    Frames(120);
    ASSERT_TRUE(achievements->touchable);
    Tap(achievements, 5);
    Frames(2);
    EXPECT_EQ(online.achievements, 1);
    // Escape is "Back": the game again.
    Press(Key::Escape);
    Frames(90);
    EXPECT_FALSE(stats->activated);
    EXPECT_EQ(Menu::Latest(), Pellix::I()->ui.midMenu);
    GameSeams::Reset();
}

}  // namespace
}  // namespace pellix::test
