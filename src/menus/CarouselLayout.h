#pragma once
// The "more" carousel's index maths and motion, free of the scene: pages stand at indices 0 and
// up (to the right), plaques at -1 and down (to the left), the clearing page below the last
// plaque when it is offered. An offset is how far the strip has moved to the right.
#include <cmath>

namespace pellix {

struct CarouselLayout {
    // How far a page may reach from its centre while its neighbours stay out of sight (the
    // controls page is the widest).
    static constexpr float kPageReach = 280;

    float pageSpacing = 0;
    float plaqueSpacing = 0;
    int numMenus = 0;
    int minIndex = 0;
    bool showClearMenu = false;

    // Spacings for a view of this width (world units); a phone with a notch spaces plaques wider.
    static CarouselLayout ForWidth(float viewWidth, bool notch = false);

    float IndexToOffset(int i) const;
    int OffsetToIndex(float offset) const;
    int Clamp(int i) const {
        return i < minIndex ? minIndex : (i > numMenus - 1 ? numMenus - 1 : i);
    }
    // The nearest integer, ties to the even one (so a strip half-way between two plaques picks
    // the same one from either side).
    static int RoundEven(float v) { return int(std::nearbyint(v)); }
};

// Where the strip is shown and where it is heading, and the index the current touch began on.
struct CarouselMotion {
    float curOffset = 0;
    float targetOffset = 0;
    int touchIndex = 0;

    // No finger down: the target stays inside the strip (and, for a touch that began on a page,
    // at most one page from it); the shown offset eases towards the target's resting place.
    void Settle(const CarouselLayout& l, float dt);
    // A horizontal drag: the strip follows the finger one to one; the target trails behind.
    void Drag(float worldDx, float dt);
    // A horizontal flick released: it carries the target by its speed, and always at least one
    // index on. `screenWidthPixels` scales the speed for small screens.
    void Flick(const CarouselLayout& l, float vectorX, float screenWidthPixels);
};

}  // namespace pellix
