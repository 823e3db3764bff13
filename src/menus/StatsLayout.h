#pragma once
// The statistics screen's numbers, free of the scene: how fast the figures fill in, which games
// the score graph shows, its logarithmic scale and axis labels, where a dot stands, how long a
// rank bar is, and how far the screen scrolls.
#include <string>

namespace pellix::StatsLayout {

// The graph holds this many dots: the latest recorded games and the game in progress.
inline constexpr int kMaxDisplayedGames = 1000;

// Games taken per frame while the figures fill in: 1 for a first game, 6 from 300 games on.
int GamesPerFrame(int numGames);

// The recorded games the graph shows: `first` … `first + recorded - 1`, then the game in
// progress as the last dot when there is one.
struct ShownGames {
    int first = 0;
    int recorded = 0;
    int numDots = 0;  // recorded, plus one for the game in progress
};
ShownGames GamesShown(int numGames, bool withCurrent);

// The graph's score range: at least 1000 at the top, the bottom near the top on a log scale.
struct ScoreRange {
    double min = 10, max = 1000;
};
ScoreRange RangeFor(int currentScore, int maxScore);

// The score at fraction `p` of the graph's height, as its axis label ("600", "2.5k", "25k",
// "1.23M").
double AxisValue(double p, double min, double max);
std::string AxisLabel(double p, double min, double max);
// The same for a value, in place (no allocation once `out` has room).
void FormatAxisValue(double v, std::string& out);

// Where a dot stands in the graph (origin at its bottom left); its height may be below zero for
// scores under the range's bottom, which are not shown.
struct DotPlace {
    float x = 0, y = 0;
    bool shown = false;
};
DotPlace PlaceDot(int score, int index, int numDots, const ScoreRange& range, float width,
                  float height, float dotPadding);

// A rank bar's length as a scale of its unit piece: 2.5 for no games up to 12.5 for the most.
inline constexpr float kBarMinScale = 2.5f, kBarMaxScale = 12.5f;
float BarScale(int count, int largestCount);

// The scroll range of the screen's content (its local y): from `root` down to where the last
// item reaches the bottom of the view.
struct ScrollRange {
    float min = 0, max = 0;
    float Clamp(float y) const { return y < min ? min : (y > max ? max : y); }
};
ScrollRange ScrollFor(float root, float totalHeight, float viewHeight);

}  // namespace pellix::StatsLayout
