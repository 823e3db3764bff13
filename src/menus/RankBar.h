#pragma once
// One bar of the rank chart: the card it stands for on its left end, a bar that grows with how
// many games reached that card as their best, the count at its end. The game in progress lights
// its bar in gold.
#include <vector>

#include "engine/Component.h"

namespace pellix {

class LetterSpacer;
class Transform;
class TwoDeeSprite;

class RankBar : public Component {
public:
    static constexpr float kSlideScaleRatio = 33;  // world units of bar per unit of scale
    static constexpr float kBarHeightScale = 1.4705f;
    static constexpr int kMarkerRank = 13;  // the last card has a marker for a title

    std::vector<TwoDeeSprite*> sprites;  // the tinted pieces
    Transform* slideCap = nullptr;       // the bar's rounded end
    Transform* scaleBar = nullptr;       // stretched to the bar's length
    LetterSpacer* rankTitle = nullptr;
    LetterSpacer* rankCount = nullptr;
    TwoDeeSprite* tri = nullptr;  // the marker of the last card

    void Update() override;

    void SetRank(int r);
    // Shown, empty and plain, at its shortest.
    void Reset();
    void SetCount(int count, int largestCount);
    void SetHighlight(bool on);
    void ApplyColors();

    int rank() const { return rank_; }
    int count() const { return count_; }
    bool highlighted() const { return highlighted_; }
    float goalScale() const { return goalP_; }

private:
    void Place(float scale);
    int rank_ = 0, count_ = 0;
    bool highlighted_ = false;
    float goalP_ = 0, shownP_ = 0;
};

}  // namespace pellix
