// The statistics screen's figures and scales.
#include "menus/StatsLayout.h"

#include <algorithm>
#include <cmath>

namespace pellix::StatsLayout {
namespace {
// Pure functions that turn game counts and scores into fill speeds, ranges, labels, positions and
// lengths; they keep no state between calls. RangeFor gives the limits that AxisValue and PlaceDot
// both read on a logarithmic scale, so labels and dots agree only when they are given the same
// range.
constexpr int kFullSpeedGames = 300;  // from this many games on the figures fill in at 6 a frame
constexpr int kMaxGamesPerFrame = 6;
constexpr double kRangeTop = 1000;   // the graph's top is at least this score
constexpr double kRangeBottom = 10;  // and its bottom at least this one
constexpr double kBottomDepth = 2000;
constexpr double kBottomOfCurrent = 0.9;
constexpr double kBottomPerLogOfTop = 100;
constexpr int kFewDots = 4;  // up to this many dots the margins widen
constexpr float kFewDotsMargin = 7;

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Nearest integer, ties to the even one.
long long RoundEven(double v) {
    return std::llrint(v);
}
// `whole` tenths (digits 1) or hundredths (digits 2) written with at least one decimal:
// 25 -> "2.5", 30 -> "3.0", 123 -> "1.23", 150 -> "1.5".
void AppendDecimal(long long scaled, int digits, std::string& out) {
    const long long unit = digits == 1 ? 10 : 100;
    out += std::to_string(scaled / unit);
    long long frac = scaled % unit;
    out += '.';
    // A trailing zero is dropped here, but one decimal stays: 150 gives "1.5" and 200 gives "2.0".
    if (digits == 2 && frac % 10 == 0) frac /= 10, --digits;
    // Restores the zero lost in the remainder: 105 gives "1.05", not "1.5".
    if (digits == 2 && frac < 10) out += '0';
    out += std::to_string(frac);
}
}  // namespace

int GamesPerFrame(int numGames) {
    // The clamp covers zero games as well: 0 and 1 give 1 a frame, 150 give 3, and 300 or more
    // give 6.
    const double t = Clamp01(double(numGames - 1) / double(kFullSpeedGames - 1));
    return int(1 + (kMaxGamesPerFrame - 1) * t);
}

ShownGames GamesShown(int numGames, bool withCurrent) {
    ShownGames s;
    // The game in progress takes one of the places: with 1500 recorded games it leaves room for
    // 999, so the first shown is 501.
    const int room = kMaxDisplayedGames - (withCurrent ? 1 : 0);
    s.first = std::max(0, numGames - room);
    s.recorded = numGames - s.first;
    s.numDots = s.recorded + (withCurrent ? 1 : 0);
    return s;
}

ScoreRange RangeFor(int currentScore, int maxScore) {
    ScoreRange r;
    r.max = std::max({kRangeTop, double(currentScore), double(maxScore)});
    // The lowest of three candidates wins. For a current score of 5000 and a best of 20000 they
    // are about 990, 18000 and 4500, so the bottom is 990.
    const double low = std::min({kBottomPerLogOfTop * std::log(r.max), r.max - kBottomDepth,
                                 kBottomOfCurrent * double(currentScore)});
    r.min = std::max(kRangeBottom, std::floor(low));
    return r;
}

double AxisValue(double p, double min, double max) {
    // Interpolates between the logarithms, so halfway between 10 and 1000 is 100. The division
    // needs max above 1, which RangeFor ensures.
    const double lmax = std::log(max), ratio = std::log(min) / lmax;
    return std::exp(lmax * (ratio + (1 - ratio) * p));
}

void FormatAxisValue(double v, std::string& out) {
    out.clear();
    // The limits sit just under the round figures, so a 1000 that comes out of exp as 999.9999
    // still reads "1.0k".
    if (v < 999) {
        out += std::to_string(RoundEven(v / 10) * 10);
    } else if (v < 9999) {
        AppendDecimal(RoundEven(v / 100), 1, out);
        out += 'k';
    } else if (v < 999999) {
        out += std::to_string(RoundEven(v / 1000));
        out += 'k';
    } else {
        AppendDecimal(RoundEven(v / 10000), 2, out);
        out += 'M';
    }
}

std::string AxisLabel(double p, double min, double max) {
    std::string s;
    FormatAxisValue(AxisValue(p, min, max), s);
    return s;
}

DotPlace PlaceDot(int score, int index, int numDots, const ScoreRange& range, float width,
                  float height, float dotPadding) {
    DotPlace d;
    if (score < 1 || numDots < 1) return d;
    // The margin shrinks as dots are added: a padding of 20 becomes 160 for one dot, 90 for three
    // and 20 from five on.
    const double few = 1 - Clamp01(double(numDots - 1) / kFewDots);
    const float pad = std::floor(dotPadding * float(1 + kFewDotsMargin * few));
    // A lone dot goes in the middle, which also avoids dividing by zero.
    const float t = numDots > 1 ? float(index) / float(numDots - 1) : 0.5f;
    d.x = pad + t * (width - 2 * pad);
    // Here lmin is the bottom's share of lmax, not a logarithm itself. RangeFor keeps min below
    // max, so 1 - lmin is not zero.
    const double lmax = std::log(range.max), lmin = std::log(range.min) / lmax;
    d.y = float(height * (std::log(double(score)) / lmax - lmin) / (1 - lmin));
    d.shown = double(score) > range.min;
    return d;
}

float BarScale(int count, int largestCount) {
    // A largest count of 0 is treated as 1; 5 games out of 10 give a scale of 7.5.
    const float t = float(Clamp01(double(count) / double(std::max(1, largestCount))));
    return kBarMinScale + t * (kBarMaxScale - kBarMinScale);
}

ScrollRange ScrollFor(float root, float totalHeight, float viewHeight) {
    // Content too short to scroll gets an empty range at root: from root 0 with a view of 600, a
    // height of 900 scrolls to 600 and one of 200 stays at 0.
    return {root, std::max(root, totalHeight - 0.5f * viewHeight)};
}

}  // namespace pellix::StatsLayout
