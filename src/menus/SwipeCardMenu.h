#pragma once
// A card over the board that drops in from above with a bounce and is dismissed by swiping it
// off the screen in any direction, by a flick, a direction button or the back key. The drag
// itself is a plain value (SwipeDrag) so its rule is tested without a scene; the new-card
// screen and the end-game card derive from SwipeCardMenu.
#include "engine/Math.h"
#include "engine/Routine.h"
#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;
class Transform;

// The drag of a swipe-away card, as fractions of the screen's width and height.
struct SwipeDrag {
    static constexpr float kDismissBeyond = 0.3f;  // of the screen, on the dragged axis
    static constexpr float kRest = 0.001f;         // closest a drag comes back to its start
    static constexpr float kDecayRate = 20;        // per second, the snap back
    float previewX = 0, previewY = 0;
    bool sliding = false;

    // The finger is (dx, dy) screens from where it started. The first frame picks the axis;
    // afterwards the card follows on that axis only and never crosses to the other side.
    void Follow(float dx, float dy);
    // No drag this frame. A drag that ended beyond the limit returns its direction (one axis,
    // ±1; a zero counts as positive); otherwise the card eases back and the result is zero.
    Vec2 Release(float deltaTime);
    // The dominant axis of a flick: ±1 on it (a tie goes to the vertical).
    static Vec2 FlickDirection(Vec2 flick);

private:
    bool alongX_ = false, positive_ = true;
};

class SwipeCardMenu : public Menu {
public:
    static constexpr float kDropAbove = 100;     // further up than one screen height
    static constexpr float kOvershoot = 1.1f;
    static constexpr float kOvershootAt = 0.5f;
    static constexpr float kSlideOutTime = 0.2f;

    Transform* slider = nullptr;         // the moving card
    LetterSpacer* swipeText = nullptr;   // the "swipe" hint, fading in once the card has landed
    float slideTime = 0.6f;              // the drop-in
    float fadeTime = 1;                  // the hint's fade-in

    SwipeCardMenu() { moveDir = {0, 0, 2}; }  // shown in front of the camera, no travel

    void Awake() override;
    void Update() override;

    bool ready() const { return slideReady_; }
    bool leaving() const { return slidingOut_; }
    const SwipeDrag& drag() const { return drag_; }

protected:
    // Registers under `path`, moves to the view's centre plane and remembers the rest position.
    void Create(const char* path);
    // Starts the drop-in (after `delay` seconds); `beforeDrop` runs at the end of the delay.
    void StartDropIn();
    virtual Routine DropIn();
    Routine SlideIn();
    // A dismissal in direction `d` (one axis, ±1). Each screen leaves its own way.
    virtual void Done(Vec2 d) = 0;
    // Whether the direction buttons dismiss too (both cards say yes).
    virtual bool ButtonsDismiss() const { return true; }
    Routine FadeHint();
    void StopHintFade();
    // Shown in front of the camera at the depth the card was built at (in front of the board).
    void KeepDepth();
    Vec3 slidePosition{};
    float depth_ = 0;
    bool slideReady_ = false;
    bool slidingOut_ = false;
    SwipeDrag drag_;

private:
    RoutineId hintFade_ = 0;
    RoutineId drop_ = 0;
};

}  // namespace pellix
