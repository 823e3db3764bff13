// A rank bar's title, count, length and colours.
#include "menus/RankBar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/BoardGeometry.h"
#include "menus/StatsLayout.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Keeps two lengths, the goal and the one on screen, and eases the second towards the first each
// frame. SetCount moves only the goal, Update closes the gap, and Place writes the result to the
// transforms. Reset sets both at once, so the bar jumps to its shortest without easing. Colours
// take a separate path through SetHighlight and ApplyColors.
constexpr float kGrowRate = 10;  // the bar eases to its length by this much per second
constexpr float kAtRest = 0.001f;
// The count stands right-aligned this far past the bar's end, on its rounded cap.
constexpr float kCountOverCap = 8;
}  // namespace

void RankBar::SetRank(int r) {
    rank_ = r;
    const bool marker = r >= kMarkerRank;
    if (rankTitle)
        rankTitle->SetText(marker ? std::string() : std::to_string(BoardGeometry::GetValue(r)));
    if (tri) tri->SetVisible(marker);
}

void RankBar::Reset() {
    gameObject()->SetActive(true);
    count_ = 0;
    goalP_ = shownP_ = StatsLayout::kBarMinScale;
    if (rankCount) rankCount->SetText(std::string());
    SetHighlight(false);
    Place(shownP_);
}

void RankBar::SetCount(int count, int largestCount) {
    // The text is rebuilt only when the number changes; Reset leaves it empty to match a count of
    // 0.
    if (count != count_ && rankCount)
        rankCount->SetText(count > 0 ? KaHelp::AddCommas(count) : std::string());
    count_ = count;
    // Worked out even for an unchanged count, because largestCount may have changed.
    goalP_ = count > 0 ? StatsLayout::BarScale(count, largestCount) : StatsLayout::kBarMinScale;
}

void RankBar::SetHighlight(bool on) {
    highlighted_ = on;
    ApplyColors();
}

void RankBar::ApplyColors() {
    if (!PaletteColors::I()) return;
    const Color bar =
        PaletteColors::GetColor(highlighted_ ? PellixColor::COLOR_GOLD : PellixColor::COLOR_TWO);
    for (TwoDeeSprite* s : sprites) {
        if (!s) continue;
        s->color = bar;
        s->Commit();
    }
    // Dark writing on gold reads better, except against the red look's gold.
    const bool dark = highlighted_ && PaletteSwapper::GetCurrentPalette() != PaletteType::Red;
    const Color ink = dark ? Color::Black() : Color::White();
    if (rankTitle) rankTitle->SetWholeColor(ink);
    if (rankCount) rankCount->SetWholeColor(ink);
    if (tri) {
        tri->color = ink;
        tri->Commit();
    }
}

void RankBar::Place(float scale) {
    if (scaleBar) scaleBar->localScale = {scale, kBarHeightScale, 1};
    // At scale 2 the cap stands at 66 and the count at 74.
    const float end = scale * kSlideScaleRatio;
    if (slideCap) slideCap->localPosition.x = end;
    if (rankCount) rankCount->transform().localPosition.x = end + kCountOverCap;
}

void RankBar::Update() {
    if (std::abs(goalP_ - shownP_) < kAtRest) return;
    // A frame of 0.016 s closes 16% of the gap; the clamp makes a frame of 0.1 s or more land on
    // the goal, not past it.
    shownP_ += (goalP_ - shownP_) * Clamp01(kGrowRate * Time::deltaTime);
    // Snapping ends the approach exactly on the goal, so later frames return early until the goal
    // moves.
    if (std::abs(goalP_ - shownP_) < kAtRest) shownP_ = goalP_;
    Place(shownP_);
}

}  // namespace pellix
