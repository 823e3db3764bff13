// The carousel's index maths and motion.
#include "menus/CarouselLayout.h"

#include <algorithm>

#include "engine/Math.h"

namespace pellix {
namespace {
// Page and plaque spacing beyond half the view: the neighbours stay just out of sight. Plaques
// stand a hundred units closer than pages, as the plaque side's index is read by the plaque
// spacing alone.
constexpr float kPageExtra = CarouselLayout::kPageReach, kPlaqueExtra = kPageExtra - 100,
                kNotchExtra = 20;
constexpr float kFirstPlaqueTuck = 10;  // the first plaque sits a little closer to page 0
constexpr float kClearGap = 100;        // the clearing page stands further off
constexpr float kEaseRate = 10;
constexpr float kFlickScale = 0.2f, kFlickReference = 1536, kFlickMaxGain = 1.5f;

float Ease(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}
}  // namespace

CarouselLayout CarouselLayout::ForWidth(float viewWidth, bool notch) {
    CarouselLayout l;
    l.pageSpacing = viewWidth * 0.5f + kPageExtra;
    l.plaqueSpacing = viewWidth * 0.5f + kPlaqueExtra + (notch ? kNotchExtra : 0);
    return l;
}

float CarouselLayout::IndexToOffset(int i) const {
    if (i >= 0) return -float(i) * pageSpacing;
    const bool clearing = showClearMenu && i == minIndex;
    float o = pageSpacing + plaqueSpacing * float(-i - 1);
    if (clearing)
        o += kClearGap;
    else if (i == -1)
        o -= kFirstPlaqueTuck;
    return o;
}

int CarouselLayout::OffsetToIndex(float offset) const {
    if (pageSpacing <= 0 || plaqueSpacing <= 0) return 0;
    const int a = RoundEven(-offset / pageSpacing);
    if (a >= 0) return a;
    return RoundEven(-offset / plaqueSpacing);
}

void CarouselMotion::Settle(const CarouselLayout& l, float dt) {
    const float lo = l.IndexToOffset(l.numMenus - 1), hi = l.IndexToOffset(l.minIndex);
    const float c = std::clamp(targetOffset, std::min(lo, hi), std::max(lo, hi));
    if (touchIndex >= 0) {
        targetOffset = Ease(targetOffset, c, kEaseRate * dt);
        // A release moves at most one page from where the touch began.
        const float a = l.IndexToOffset(touchIndex + 1), b = l.IndexToOffset(touchIndex - 1);
        targetOffset = std::clamp(targetOffset, std::min(a, b), std::max(a, b));
    } else {
        targetOffset = std::max(c, 0.0f);
    }
    curOffset = Ease(curOffset, l.IndexToOffset(l.OffsetToIndex(targetOffset)), kEaseRate * dt);
}

void CarouselMotion::Drag(float worldDx, float dt) {
    curOffset += worldDx;
    targetOffset = Ease(targetOffset, curOffset, dt);
}

void CarouselMotion::Flick(const CarouselLayout& l, float vectorX, float screenWidthPixels) {
    if (vectorX == 0) return;
    const float k = std::min(kFlickReference / std::max(1.0f, screenWidthPixels), kFlickMaxGain);
    const int before = l.OffsetToIndex(targetOffset);
    targetOffset += k * vectorX * kFlickScale;
    if (l.OffsetToIndex(targetOffset) == before)
        targetOffset = l.IndexToOffset(before - (vectorX > 0 ? 1 : -1));
}

}  // namespace pellix
