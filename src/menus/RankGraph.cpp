// The rank chart's layout and counting.
#include "menus/RankGraph.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/RankBar.h"

namespace pellix {

// Stacks the bars of the ranks reached, then counts games into them over several frames. Populate
// clears the counts, hides the bars with nothing to show and sets filling_; Update then tallies a
// few games a frame and hands the counts to the visible bars until the last game is in.
void RankGraph::Start() {
    for (int i = 0; i < int(bars.size()); ++i) bars[i]->SetRank(i + 1);
}

int RankGraph::largestCount() const {
    return std::max(1, *std::max_element(counts_.begin(), counts_.end()));
}

void RankGraph::ApplyColors() {
    for (RankBar* b : bars) b->ApplyColors();
}

void RankGraph::Populate(int gamesPerFrame, int currentRank) {
    gamesPerFrame_ = std::max(1, gamesPerFrame);
    currentRank_ = currentRank;
    counts_.fill(0);
    shownBars_ = 0;
    for (int i = 0; i < int(bars.size()); ++i) {
        RankBar* b = bars[i];
        const int rank = i + 1;
        if (b->rank() != rank) b->SetRank(rank);
        if (!Stats::FoundRank(rank) && rank != currentRank) {
            b->gameObject()->SetActive(false);
            continue;
        }
        b->Reset();
        // Hidden ranks leave no gap: with only ranks 1 and 3 shown, the bars stand at 0 and -75.
        b->transform().localPosition = {barX, -kBarSpacing * float(shownBars_), 0};
        endPosition_ = b->transform().localPosition;
        ++shownBars_;
    }
    next_ = 0;
    filling_ = true;
}

void RankGraph::UpdateBars() {
    const int largest = largestCount();
    for (int i = 0; i < int(bars.size()); ++i)
        if (bars[i]->gameObject()->activeSelf()) bars[i]->SetCount(counts_[i + 1], largest);
}

void RankGraph::Update() {
    if (!filling_) return;
    const int n = Stats::numGames;
    for (int k = 0; k < gamesPerFrame_ && next_ < n; ++k, ++next_) {
        const int rank = Stats::GetRank(next_);
        // Ranks above kNumBars go to the last bar and those below 1 are dropped, so counts_[0]
        // stays 0.
        if (rank >= 1) ++counts_[std::min(rank, kNumBars)];
    }
    // With no recorded games this holds on the first Update.
    if (next_ >= n) {
        // Every recorded game is in: the game in progress adds its own and is lit.
        if (currentRank_ > 0 && currentRank_ <= kNumBars) {
            ++counts_[currentRank_];
            bars[currentRank_ - 1]->SetHighlight(true);
        }
        filling_ = false;
    }
    UpdateBars();
}

}  // namespace pellix
