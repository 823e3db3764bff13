// The statistics screen's figures without a scene: axis labels, the games the graph shows, the
// fill-in speed, the dots' places on the log scale, bar lengths and the scroll range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/StatsLayout.h"

namespace pellix {
namespace {
using namespace StatsLayout;

TEST(StatsLayout, AxisLabelsReadAsDesigned) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case c :
         {Case{600, "600"}, Case{10, "10"}, Case{994, "990"}, Case{2500, "2.5k"},
          Case{3000, "3.0k"}, Case{999, "1.0k"}, Case{25000, "25k"}, Case{1234567, "1.23M"},
          Case{1500000, "1.5M"}, Case{1000000, "1.0M"}, Case{1050000, "1.05M"}, Case{250, "250"}}) {
        std::string s;
        FormatAxisValue(c.value, s);
        EXPECT_EQ(s, c.text) << c.value;
        // A label at the bottom of a graph whose range starts at the value reads the same.
        EXPECT_EQ(AxisLabel(0, c.value, 2e6), c.text) << c.value;
    }
    // Exactly half-way between two tens goes to the even one.
    std::string tie;
    FormatAxisValue(245, tie);
    EXPECT_EQ(tie, "240");
    FormatAxisValue(255, tie);
    EXPECT_EQ(tie, "260");
    // The top label is the range's top; the middle one its geometric middle.
    EXPECT_EQ(AxisLabel(1, 10, 25000), "25k");
    EXPECT_EQ(AxisLabel(0.5, 100, 10000), "1.0k");
}

TEST(StatsLayout, TheGraphShowsTheLatestGamesAndTheOneInProgress) {
    struct Case {
        int numGames;
        bool current;
        int first, recorded, dots;
    };
    for (const Case c : {Case{0, true, 0, 0, 1}, Case{0, false, 0, 0, 0}, Case{5, true, 0, 5, 6},
                         Case{999, true, 0, 999, 1000}, Case{1000, true, 1, 999, 1000},
                         Case{1500, true, 501, 999, 1000}, Case{1500, false, 500, 1000, 1000}}) {
        const ShownGames s = GamesShown(c.numGames, c.current);
        EXPECT_EQ(s.first, c.first) << c.numGames;
        EXPECT_EQ(s.recorded, c.recorded) << c.numGames;
        EXPECT_EQ(s.numDots, c.dots) << c.numGames;
    }
}

TEST(StatsLayout, FiguresFillInFasterWithMoreGames) {
    struct Case {
        int games, perFrame;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{60, 1}, Case{61, 2}, Case{150, 3},
                         Case{299, 5}, Case{300, 6}, Case{5000, 6}})
        EXPECT_EQ(GamesPerFrame(c.games), c.perFrame) << c.games;
}

TEST(StatsLayout, TheScoreRangeAndTheDotsOnItsLogScale) {
    // No better score than 1000: the top is 1000, the bottom 10 (1000 - 2000 is below it).
    ScoreRange r = RangeFor(0, 500);
    EXPECT_DOUBLE_EQ(r.max, 1000);
    EXPECT_DOUBLE_EQ(r.min, 10);
    // A big best: the bottom is 100 ln(max) when that is lowest, or 0.9 of the current score.
    r = RangeFor(50000, 200000);
    EXPECT_DOUBLE_EQ(r.max, 200000);
    EXPECT_DOUBLE_EQ(r.min, std::floor(100 * std::log(200000.0)));
    EXPECT_DOUBLE_EQ(RangeFor(1000, 1000).min, 10);
    r = RangeFor(300, 100000);
    EXPECT_DOUBLE_EQ(r.min, 270);

    const ScoreRange range{10, 1000};
    // Heights: the bottom at the range's bottom, the top at its top, the middle at its
    // geometric middle; dots not above the bottom are hidden; no dot for no score.
    struct Case {
        int score;
        float y;
        bool shown;
    };
    for (const Case c : {Case{10, 0, false}, Case{1000, 260, true}, Case{100, 130, true},
                         Case{5, -39.13f, false}}) {
        const DotPlace d = PlaceDot(c.score, 0, 100, range, 500, 260, 20);
        EXPECT_NEAR(d.y, c.y, 0.05f) << c.score;
        EXPECT_EQ(d.shown, c.shown) << c.score;
    }
    EXPECT_FALSE(PlaceDot(0, 0, 10, range, 500, 260, 20).shown);
    // Across: first and last dots at the margins, a lone dot in the middle, few dots with wide
    // margins.
    EXPECT_FLOAT_EQ(PlaceDot(100, 0, 1000, range, 500, 260, 20).x, 20);
    EXPECT_FLOAT_EQ(PlaceDot(100, 999, 1000, range, 500, 260, 20).x, 480);
    EXPECT_FLOAT_EQ(PlaceDot(100, 0, 1, range, 500, 260, 20).x, 250);
    EXPECT_FLOAT_EQ(PlaceDot(100, 0, 3, range, 500, 260, 20).x, 90);  // 20 * (1 + 7 / 2)
    EXPECT_FLOAT_EQ(PlaceDot(100, 0, 5, range, 500, 260, 20).x, 20);
}

TEST(StatsLayout, BarsAndScrolling) {
    EXPECT_FLOAT_EQ(BarScale(0, 10), 2.5f);
    EXPECT_FLOAT_EQ(BarScale(5, 10), 7.5f);
    EXPECT_FLOAT_EQ(BarScale(10, 10), 12.5f);
    EXPECT_FLOAT_EQ(BarScale(3, 0), 12.5f);  // the largest count is at least 1
    struct Case {
        float root, total, view, min, max;
    };
    for (const Case c : {Case{0, 400, 960, 0, 0}, Case{50, 1330, 960, 50, 850},
                         Case{50, 500, 1138, 50, 50}, Case{0, 2000, 960, 0, 1520}}) {
        const ScrollRange s = ScrollFor(c.root, c.total, c.view);
        EXPECT_FLOAT_EQ(s.min, c.min);
        EXPECT_FLOAT_EQ(s.max, c.max);
        EXPECT_FLOAT_EQ(s.Clamp(-100), c.min);
        EXPECT_FLOAT_EQ(s.Clamp(1e6f), c.max);
    }
}

}  // namespace
}  // namespace pellix
