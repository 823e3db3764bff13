// The swipe-away cards: the drop-in, the drag on one axis, the dismissal and the hint's fade.
#include "menus/SwipeCardMenu.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "presentation/GameCamera.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
using Kavra::KavraInput;
}  // namespace

// The first call of a drag fixes axis and side, and they hold until Release clears sliding. A
// start of (0.1, -0.05) picks x and positive, so a later dx of -0.2 is clamped to 0.001 instead of
// crossing over. An equal pull on both axes goes to y.
void SwipeDrag::Follow(float dx, float dy) {
    if (!sliding) {
        alongX_ = std::fabs(dx) > std::fabs(dy);
        positive_ = (alongX_ ? dx : dy) > 0;
    }
    const float v = alongX_ ? dx : dy;
    // The card keeps the side it was first pulled to: pulled back past its start it rests.
    const float p = positive_ ? std::clamp(v, kRest, 1.0f) : std::clamp(v, -1.0f, -kRest);
    // Zeroing the other axis also drops what is left there of an earlier drag still easing back.
    previewX = alongX_ ? p : 0;
    previewY = alongX_ ? 0 : p;
    sliding = true;
}

// A drag let go at previewX 0.35 returns {1, 0} and leaves the preview as it is, so the card stays
// where the finger left it. One let go at 0.2 returns zero and shrinks: with deltaTime 0.016, k is
// 0.32 and 0.136 remains.
Vec2 SwipeDrag::Release(float deltaTime) {
    Vec2 dir;
    if (sliding && std::max(std::fabs(previewX), std::fabs(previewY)) > kDismissBeyond) {
        if (std::fabs(previewX) > std::fabs(previewY))
            dir = {previewX >= 0 ? 1.f : -1.f, 0};
        else
            dir = {0, previewY >= 0 ? 1.f : -1.f};
    } else {
        // The clamp makes a frame longer than 0.05 s land exactly on the start instead of swinging
        // past it.
        const float k = Clamp01(kDecayRate * deltaTime);
        previewX -= previewX * k;
        previewY -= previewY * k;
    }
    // Clearing this lets the next drag pick its own axis, and keeps a second call from reporting
    // the same dismissal again.
    sliding = false;
    return dir;
}

Vec2 SwipeDrag::FlickDirection(Vec2 f) {
    if (std::fabs(f.x) > std::fabs(f.y)) return {f.x >= 0 ? 1.f : -1.f, 0};
    return {0, f.y >= 0 ? 1.f : -1.f};
}

void SwipeCardMenu::Awake() {
    Menu::Awake();
}

// The depth is read before the move and put back with it, so only x and y are centred. The
// slider's rest position is taken after the move, in world space.
void SwipeCardMenu::Create(const char* path) {
    Transform& t = transform();
    depth_ = t.position().z;
    t.SetPosition({0, 0, depth_});
    if (slider) slidePosition = slider->position();
    RegisterAs(path);
}

void SwipeCardMenu::KeepDepth() {
    const Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, depth_});
}

// A drop still running is stopped first, so two routines never move the slider against each other.
void SwipeCardMenu::StartDropIn() {
    slideReady_ = false;
    slidingOut_ = false;
    drag_ = {};
    if (drop_) StopRoutine(drop_);
    drop_ = StartRoutine(DropIn());
}

Routine SwipeCardMenu::DropIn() {
    co_await SlideIn();
}

Routine SwipeCardMenu::SlideIn() {
    slideReady_ = false;
    const Vec3 start = slidePosition + GameCamera::GetOffscreenPosition(1) + Vec3(0, kDropAbove, 0);
    for (float t = 0;; t += Time::deltaTime) {
        const float s = KaHelp::Smooth(Clamp01(t / slideTime), 1);
        const float p = KaHelp::Blerp(0, 1, s, 0, kOvershoot, 0, kOvershootAt);
        if (slider) slider->SetPosition(KaHelp::FreeLerp(start, slidePosition, p));
        if (t >= slideTime) break;
        co_await NextFrame();
    }
    // Sets the exact rest position whatever the curve ended on; Update adds the drag to this same
    // point.
    if (slider) slider->SetPosition(slidePosition);
    drag_ = {};
    // Set only after the drag is cleared, because from here on Update places the card and accepts
    // dismissals.
    slideReady_ = true;
    StopHintFade();
    hintFade_ = StartRoutine(FadeHint());
}

Routine SwipeCardMenu::FadeHint() {
    for (float t = 0;; t += Time::deltaTime) {
        if (swipeText) swipeText->SetAlpha(KaHelp::Smooth(Clamp01(t / fadeTime), 1));
        if (t >= fadeTime) break;
        co_await NextFrame();
    }
    // Forgets the finished routine, so StopHintFade has nothing stale to stop.
    hintFade_ = 0;
}

void SwipeCardMenu::StopHintFade() {
    if (hintFade_) StopRoutine(hintFade_);
    hintFade_ = 0;
}

void SwipeCardMenu::Update() {
    Menu::Update();
    if (!activated || slidingOut_) return;
    TouchArray<Slide>& slides = KaInput::GetSlides();
    if (!slideReady_) {
        // Until the card has landed it swallows touches, so none reaches the board behind.
        if (slides.Count() > 0)
            if (Slide* s = slides.Get(0)) slides.Consume(s);
        return;
    }
    Vec2 dismiss;
    Slide* s = slides.Count() > 0 ? slides.Get(0) : nullptr;
    const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
    if (s && s->moved && w > 0 && h > 0) {
        // Measured from where the touch began, not from the last frame, so no error builds up. A
        // finger 200 units right on a view 500 wide gives 0.4, beyond the dismissal limit.
        const Vec3 cur = KaInput::WorldPos(s->curPos), from = KaInput::WorldPos(s->startPos);
        drag_.Follow((cur.x - from.x) / w, (cur.y - from.y) / h);
    } else {
        // Also runs on frames without a touch, which is what eases a released card home step by
        // step.
        dismiss = drag_.Release(Time::deltaTime);
    }
    if (slider) slider->SetPosition(slidePosition + Vec3(drag_.previewX * w, drag_.previewY * h, 0));
    if (dismiss != Vec2()) {
        Done(dismiss);
        return;
    }
    // A flick dismisses even when the drag stayed short of the limit. The returns here and above
    // keep one frame from calling Done twice.
    TouchArray<Flick>& flicks = KaInput::GetFlicks();
    if (flicks.Count() > 0)
        if (Flick* f = flicks.Get(0); f && f->onRelease) {
            flicks.Consume(f);
            Done(SwipeDrag::FlickDirection(f->dir));
            return;
        }
    if (ButtonsDismiss()) {
        if (KavraInput::IsUpButtonDown() || KavraInput::IsIntentButtonDown())
            return Done({0, 1});
        if (KavraInput::IsLeftButtonDown()) return Done({-1, 0});
        if (KavraInput::IsRightButtonDown()) return Done({1, 0});
        if (KavraInput::IsDownButtonDown()) return Done({0, -1});
    }
    // The back key works even where ButtonsDismiss says no, but waits for the camera to stop.
    if (!CameraMoving() && BackKeyDown()) Done({-1, 0});
}

}  // namespace pellix
