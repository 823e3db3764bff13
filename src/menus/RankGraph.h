#pragma once
// The rank chart: one bar per card reached as a game's best, stacked downwards from the smallest
// card, each as long as its share of the games; the card of the game in progress is lit. The
// games are counted in a few per frame.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "persistence/Stats.h"

namespace pellix {

class RankBar;

class RankGraph : public Component {
public:
    static constexpr int kNumBars = Stats::kMaxRank;  // ranks 1 to 13
    static constexpr float kBarSpacing = 75;

    std::vector<RankBar*> bars;  // bar i shows rank i + 1
    float barX = 0;

    void Start() override;
    void Update() override;

    // Lays out the bars of the ranks reached (and `currentRank`, the best card on the board of
    // the game in progress, 0 for none) and starts counting.
    void Populate(int gamesPerFrame, int currentRank);
    void ApplyColors();
    bool filling() const { return filling_; }
    int shownBars() const { return shownBars_; }
    // How far below the chart's own origin its content reaches.
    float ContentHeight() const { return kBarSpacing * float(shownBars_); }
    // The local position of the last shown bar (under the chart).
    Vec3 endPosition() const { return endPosition_; }
    int largestCount() const;

private:
    void UpdateBars();
    std::array<int, kNumBars + 1> counts_{};
    int gamesPerFrame_ = 1, next_ = 0, currentRank_ = 0, shownBars_ = 0;
    bool filling_ = false;
    Vec3 endPosition_{};
};

}  // namespace pellix
