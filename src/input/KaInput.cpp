/*
 * Turns raw fingers, and off mobile the mouse, into slide, hold, flick and tap records. Awake
 * registers Step as an input stage; each Step clears the old records, then takes every finger
 * through NewTouch on contact, Tick while it lasts and End when it lifts. The gesture slots carry
 * a finger's history from step to step, whereas the records are valid only until the next step
 * clears them. Consume marks both, which silences a finger for the rest of its touch.
 */
#include "input/KaInput.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "engine/Time.h"
#include "input/InputReport.h"

namespace pellix {
namespace {
// A movement must be longer than this, in pixels, to give a stroke its direction.
constexpr float kMinDirection = 0.00001f;
constexpr int kInputStageOrder = 0;

float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}  // zero counts as positive

// Distance limits are fractions of this side, so they scale with the window and do not change when
// it is rotated.
float LongSide() {
    const Vec2 s = KaInput::ScreenSize();
    return std::max(s.x, s.y);
}
}  // namespace

// Falls back to the platform's screen size while the window has none. The floor of 1 keeps
// divisions by the screen size from dividing by zero.
Vec2 KaInput::ScreenSize() {
    const RawInput& in = RawInput::Get();
    float w = float(in.windowWidth), h = float(in.windowHeight);
    if (w <= 0 || h <= 0) {
        w = float(Platform::ScreenWidth());
        h = float(Platform::ScreenHeight());
    }
    return {std::max(w, 1.0f), std::max(h, 1.0f)};
}

// Flips y about the screen height: on a 1080 high screen, 100 becomes 980. Applying it twice gives
// the original point back.
Vec2 KaInput::ToScreen(Vec2 p) {
    return {p.x, ScreenSize().y - p.y};
}

void KaInput::Awake() {
    KaSingleton<KaInput>::Awake();
    // An instance that did not become the singleton stops here, before it registers a second stage
    // or resets the tap history.
    if (I() != this) return;
    ClearRecords();
    for (auto& g : gestures) g = Gesture{};
    // A new recognizer counts taps afresh.
    hasTouch = false;
    lastTapCount = 0;
    // Puts the previous tap a full interval before time zero, so the first tap cannot pass the
    // strict double-tap test and counts as 1.
    lastTapTime = -DOUBLE_TAP_TIME;
    lastTapPos = Vec2{};
    stageId_ = Engine::AddInputStage([this] { Step(); }, kInputStageOrder);
    InputReport::Install();
}

void KaInput::OnDestroy() {
    // The stage's lambda holds this pointer, so it must be gone before the object is.
    if (stageId_) Engine::RemoveStage(stageId_);
    stageId_ = 0;
    ClearRecords();
    RecountViews();
    KaSingleton<KaInput>::OnDestroy();
}

// Clears only the flags; the other fields keep old data, so check active before reading a record.
void KaInput::ClearRecords() {
    for (auto& r : flicks) r.active = r.consumed = false;
    for (auto& r : slides) r.active = r.consumed = false;
    for (auto& r : holds) r.active = r.consumed = false;
    for (auto& r : taps) r.active = r.consumed = false;
}

// Takes the first free record, wipes it and marks it active. It returns null when the pool is
// full, so each caller tests the result and the gesture goes on without a record.
template <class T>
T* KaInput::Emit(std::array<T, MAX_TOUCHES>& pool) {
    for (auto& r : pool)
        if (!r.active) {
            r = T{};
            r.active = true;
            return &r;
        }
    return nullptr;  // 16 records of a kind are more than fingers can make in one frame
}

int KaInput::FindActiveSlot(int64_t touchID) const {
    // Only active slots match: a free slot's id says nothing, and a finger id may be 0.
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (gestures[i].active && gestures[i].touchID == touchID) return i;
    return -1;
}

int KaInput::FirstInactiveSlot() const {
    for (int i = 0; i < MAX_TOUCHES; ++i)
        if (!gestures[i].active) return i;
    return -1;
}

void KaInput::Step() {
    // Taken once so that all ticks of this step use the same time.
    frameTime_ = Time::deltaTime;
    ClearRecords();
    hasTouch = false;
    // While disabled, the records are cleared but the gesture slots are kept. Fingers that lifted
    // in the meantime are ended by the first enabled step.
    if (disabled || !isActiveAndEnabled()) {
        RecountViews();
        return;
    }
    const RawInput& in = RawInput::Get();
    const auto& touches = in.touches();

    // Fingers that vanished without an end phase.
    for (auto& g : gestures) {
        // Negative ids belong to mouse fingers, which are never in the raw touch list and would
        // otherwise be ended here at once.
        if (!g.active || g.touchID < 0) continue;
        const bool present = std::any_of(touches.begin(), touches.end(),
                                         [&](const TouchPoint& t) { return t.id == g.touchID; });
        if (!present) {
            // Tick comes before End because it still needs the finger's id for the RELEASED slide,
            // and End frees the slot. The last known position stands in for the missing one.
            Tick(g, g.saveCurPos, true);
            End(g, true);
        }
    }

    for (const TouchPoint& t : touches) {
        const Vec2 pos = ToScreen(t.position);
        int slot = FindActiveSlot(t.id);
        const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!ending) {
            if (slot < 0) {
                slot = FirstInactiveSlot();
                if (slot < 0) {
                    Log::Error("Ran out of touches!");
                    continue;  // this finger goes untracked until a slot frees up
                }
                NewTouch(gestures[slot], t.id, pos);
            } else if (t.phase == TouchPhase::Began) {
                // A Began for an id that is still tracked restarts the slot; the old stroke ends
                // without a flick or tap.
                NewTouch(gestures[slot], t.id, pos);
            }
            gestures[slot].active = true;
            Tick(gestures[slot], pos, false);
            hasTouch = true;
        } else {
            if (slot < 0) {
                // Down and up within one frame: the whole touch happens in this step.
                slot = FirstInactiveSlot();
                if (slot < 0) {
                    Log::Error("Ran out of touches!");
                    continue;
                }
                NewTouch(gestures[slot], t.id, pos);
            }
            Tick(gestures[slot], pos, true);
            End(gestures[slot], true);
        }
    }

    if (!isMobile) {
        const Vec2 mouse = ToScreen(in.mousePosition());
        const bool down = in.GetMouseButtonDown(0);
        const bool up = in.GetMouseButtonUp(0);
        // A mouse touch whose button is no longer held (its release was missed while the step
        // was disabled) ends here, so it cannot linger as a stuck finger.
        for (auto& g : gestures)
            if (g.active && g.mouseControlled && !in.GetMouseButton(0) && !up && !down) {
                g.mouseControlled = false;
                if (!g.mouseKeepAround) End(g, true);
            }
        // Created before the tick loop below, so the new finger gets its first slide in this step.
        // A click pressed and released within one frame is created, ticked as released and ended
        // in the same step.
        if (down) {
            const int slot = FirstInactiveSlot();
            if (slot < 0)
                Log::Error("Ran out of touches!");
            else
                FakeNewTouch(gestures[slot], mouse);
        }
        for (auto& g : gestures) {
            if (!g.active || g.touchID >= 0) continue;  // real fingers were ticked above
            hasTouch = true;
            if (g.mouseControlled)
                Tick(g, mouse, up);
            else
                Tick(g, g.prevPos, false);
        }
        if (up) {
            for (auto& g : gestures)
                if (g.active && g.mouseControlled) {
                    g.mouseControlled = false;
                    if (!g.mouseKeepAround) End(g, true);
                    break;
                }
        }
        // Two-finger aid: Down parks the mouse finger where it is once the button lifts; Up
        // lifts the parked finger.
        if (in.GetKeyDown(Key::Down)) {
            for (auto& g : gestures)
                if (g.active && g.mouseControlled) {
                    g.mouseKeepAround = true;
                    break;
                }
        }
        if (in.GetKeyDown(Key::Up)) {
            for (auto& g : gestures)
                if (g.active && !g.mouseControlled && g.touchID < 0) {
                    g.mouseKeepAround = false;
                    End(g, true);
                    break;
                }
        }
    }
    RecountViews();
    InputReport::RecordGestures(*this);
}

// Starts a new stroke within a touch. It leaves saveStartPos, saveLifeTime, prevPos and consumed
// alone, since those span the whole touch and the tap test in End relies on them.
void KaInput::ResetStroke(Gesture& g, Vec2 pos) {
    g.holdPos = g.startPos = g.rootPos = pos;
    g.canFlick = g.hasMoved = g.hasHeld = false;
    g.lifetime = g.holdTime = 0;
    g.active = true;
    g.dir = Vec2{};
}

void KaInput::NewTouch(Gesture& g, int64_t touchID, Vec2 pos) {
    g.touchID = touchID;
    ResetStroke(g, pos);
    g.saveLifeTime = 0;
    g.isNew = true;
    g.prevPos = g.saveStartPos = g.saveCurPos = g.startPos;
    g.consumed = false;

    float dpi = Platform::Dpi();
    if (dpi <= 0) dpi = kFallbackDpi;
    // Sizes are divided by dpi so the edge band has the same physical width on every screen. A
    // touch that starts inside the band is consumed from the outset and gives no records, even if
    // it later moves inward.
    const Vec2 screen = ScreenSize() / dpi;
    const Vec2 p = pos / dpi;
    if (p.y <= EDGE_BUFFER || p.y >= screen.y - EDGE_BUFFER || p.x <= EDGE_BUFFER ||
        p.x >= screen.x - EDGE_BUFFER)
        g.consumed = true;
}

void KaInput::FakeNewTouch(Gesture& g, Vec2 pos) {
    // Mouse fingers get negative ids, which is how Step and End tell them from real ones. With -1
    // and -2 down and -1 lifted, the count is 1; the next press makes it 2, finds -2 taken and
    // uses -3.
    ++numFakeTouches;
    int64_t id = -numFakeTouches;
    // A parked mouse finger may still hold that id when an earlier one was lifted first.
    while (FindActiveSlot(id) >= 0) --id;
    NewTouch(g, id, pos);
    g.mouseControlled = true;
    g.mouseKeepAround = false;
}

// Reads saveCurPos and lifetime, so Tick must update them first. For a stroke of 0.2 screen
// lengths the limit is 1.739 * 0.2 + 0.13 = 0.478: taking 0.4 s gives 0.5 and passes, taking 0.5 s
// gives 0.4 and fails. Since the limit grows with distance, no stroke of 0.58 s or longer can
// pass, however long it is.
bool KaInput::DoesPassFlickThreshold(const Gesture& g) const {
    if (g.dir == Vec2{}) return false;
    const float d = (g.saveCurPos - g.startPos).Magnitude() / LongSide();
    if (d < HOLD_DIST) return false;
    // Speed in screen lengths per second; a longer stroke needs a higher speed.
    return d / g.lifetime >= 1.739f * d + 0.13f;
}

// Advances one finger by one step: emits its slide, then its hold, then follows the stroke's
// direction and may flick. It does not free the slot; on release the caller must call End
// afterwards.
void KaInput::Tick(Gesture& g, Vec2 curPos, bool released) {
    if (g.consumed) return;
    // Saved because the code below overwrites these fields, while the turn-back and anchor steps
    // still need the earlier values.
    const Vec2 oldPrev = g.prevPos;
    const Vec2 oldRoot = g.rootPos;
    const bool oldHasHeld = g.hasHeld;
    const float dt = frameTime_;

    g.saveCurPos = curPos;
    g.saveLifeTime += dt;
    g.lifetime += dt;

    if (Slide* s = Emit(slides)) {
        s->touchID = g.touchID;
        s->curPos = curPos;
        s->prevPos = oldPrev;
        s->rootPos = g.rootPos;
        s->startPos = g.saveStartPos;
        s->lifetime = g.lifetime;
        s->moved = g.hasMoved;
        // The direction is still that of earlier ticks here, so the tick in which a finger first
        // moves never reports a flick.
        s->flick = DoesPassFlickThreshold(g);
        // Release wins over new, so a touch that lives for one step shows up only as RELEASED.
        s->state = released ? SlideState::RELEASED : (g.isNew ? SlideState::NEW : SlideState::HELD);
    }
    g.prevPos = curPos;
    g.isNew = false;

    const float L = LongSide();
    // The finger holds while it stays within a circle around holdPos. Once past HOLD_TIME it emits
    // a hold on each tick and returns early, so a resting finger neither turns, drags its anchor
    // nor flicks in mid-stroke.
    if ((curPos - g.holdPos).Magnitude() <= HOLD_DIST * L) {
        g.holdTime += dt;
        if (g.holdTime > HOLD_TIME) {
            if (Hold* h = Emit(holds)) {
                h->pos = curPos;
                h->touchID = g.touchID;
                h->lifetime = g.holdTime;
                h->hasMoved = g.hasMoved;
                // Stays true for the whole first hold, because hasHeld is set only when the finger
                // leaves the circle.
                h->firstHold = !g.hasHeld;
            }
            return;
        }
    } else {
        // Tested before holdTime is zeroed below. The next hold is then timed from the new
        // position.
        if (g.holdTime >= HOLD_TIME) g.hasHeld = true;
        g.holdPos = curPos;
        g.holdTime = 0;
        g.hasMoved = true;
        // Arms a mid-stroke flick only once the finger is far enough from its anchor.
        if ((curPos - g.rootPos).Magnitude() > kFlickAnchorDist * L) g.canFlick = true;
    }
    // The caller ends a released finger itself; going on to End(g, false) as well could emit the
    // same flick twice.
    if (released) return;

    const Vec2 delta = curPos - oldPrev;
    // The direction is fixed by the first real movement and kept for the stroke. With direction
    // (1, 0), a step of (-3, 1) has a negative dot product and counts as turning back; a step of
    // (0, 5) gives zero and does not.
    if (g.dir == Vec2{}) {
        if (delta.Magnitude() > kMinDirection) g.dir = delta.Normalized();
    } else if (Vec2::Dot(delta, g.dir) < 0) {
        // The finger turned back: the stroke so far ends (and may flick), a new one starts at
        // the turning point, anchored where the old one was.
        End(g, false);
        ResetStroke(g, curPos);
        g.rootPos = oldRoot;
        g.hasHeld = oldHasHeld;
        g.canFlick = true;
        g.hasMoved = true;
        return;
    }

    // The anchor follows only on an axis where the finger moves towards it, and stays put while
    // the finger moves away. With the anchor at 100, a finger going from 75 to 80 and a follow of
    // 0.1, the anchor moves to 98. The clamp keeps a long frame from overshooting the finger.
    const float follow = Clamp01(kRootFollowRate * dt);
    if (delta.x != 0 && Sign(oldRoot.x - curPos.x) == Sign(delta.x))
        g.rootPos.x += (curPos.x - g.rootPos.x) * follow;
    if (delta.y != 0 && Sign(oldRoot.y - curPos.y) == Sign(delta.y))
        g.rootPos.y += (curPos.y - g.rootPos.y) * follow;
    End(g, false);
}

// With released false this only checks for a flick in mid-stroke; with released true it also frees
// the slot and may make a tap.
void KaInput::End(Gesture& g, bool released) {
    const int64_t id = g.touchID;
    // Freeing comes before the consumed test, so a consumed finger gives its slot back too. The id
    // was copied above because it is cleared here and the records still need it.
    if (released) {
        if (id < 0) --numFakeTouches;
        g.active = false;
        g.touchID = 0;
        g.mouseControlled = false;
        g.mouseKeepAround = false;
    }
    if (g.consumed) return;

    // A release may flick without being armed, but a mid-stroke flick needs canFlick, which is
    // cleared afterwards so one stroke does not flick on every tick. Returning here keeps a flick
    // from also counting as a tap.
    if ((released || g.canFlick) && g.dir != Vec2{} && DoesPassFlickThreshold(g)) {
        const Vec2 disp = g.saveCurPos - g.startPos;
        if (Flick* f = Emit(flicks)) {
            // Average speed over the stroke in pixels per second: 300 pixels in 0.25 s gives 1200.
            // The frame time is the least duration used.
            f->vector = disp / std::max(g.lifetime, frameTime_);
            f->dir = disp.Normalized();
            f->onRelease = released;
            f->startPos = g.startPos;
            f->touchID = id;
        }
        g.canFlick = false;
        return;
    }

    const float L = LongSide();
    // Judged on the whole touch rather than the last stroke, and only by its start and end points.
    if (released && g.saveLifeTime < TAP_TIME &&
        (g.saveStartPos - g.saveCurPos).Magnitude() / L < TAP_DIST) {
        if (Tap* t = Emit(taps)) {
            t->pos = g.saveCurPos;
            t->touchID = id;
            // Each tap is compared with the one just before it, not with the first of the series,
            // so a quick series in one place counts 1, 2, 3 and so on.
            const bool again = Time::time - lastTapTime < DOUBLE_TAP_TIME &&
                               (t->pos - lastTapPos).Magnitude() < DOUBLE_TAP_DIST * L;
            t->count = again ? lastTapCount + 1 : 1;
            lastTapTime = Time::time;
            lastTapPos = t->pos;
            lastTapCount = t->count;
        }
    }
}

void KaInput::RecountViews() {
    flicksArray.SetInputs(flicks.data(), MAX_TOUCHES);
    slidesArray.SetInputs(slides.data(), MAX_TOUCHES);
    holdsArray.SetInputs(holds.data(), MAX_TOUCHES);
    tapsArray.SetInputs(taps.data(), MAX_TOUCHES);
}

// Points the shared view at the current instance's pool on each call, or at null when there is
// none. The three getters below work the same way.
TouchArray<Flick>& KaInput::GetFlicks() {
    KaInput* k = I();
    flicksArray.SetInputs(k ? k->flicks.data() : nullptr, MAX_TOUCHES);
    return flicksArray;
}

TouchArray<Slide>& KaInput::GetSlides() {
    KaInput* k = I();
    slidesArray.SetInputs(k ? k->slides.data() : nullptr, MAX_TOUCHES);
    return slidesArray;
}

TouchArray<Hold>& KaInput::GetHolds() {
    KaInput* k = I();
    holdsArray.SetInputs(k ? k->holds.data() : nullptr, MAX_TOUCHES);
    return holdsArray;
}

TouchArray<Tap>& KaInput::GetTaps() {
    KaInput* k = I();
    tapsArray.SetInputs(k ? k->taps.data() : nullptr, MAX_TOUCHES);
    return tapsArray;
}

void KaInput::Consume(BaseInput& input) {
    input.consumed = true;
    KaInput* k = I();
    if (!k) return;
    const int64_t id = input.touchID;
    // The whole finger goes quiet: its other records of this frame too, so a button that takes
    // a release never also lets the same finger's tap through to the board.
    for (auto& r : k->flicks)
        if (r.active && r.touchID == id) r.consumed = true;
    for (auto& r : k->slides)
        if (r.active && r.touchID == id) r.consumed = true;
    for (auto& r : k->holds)
        if (r.active && r.touchID == id) r.consumed = true;
    for (auto& r : k->taps)
        if (r.active && r.touchID == id) r.consumed = true;
    // Marking the gesture makes later ticks return early until the slot is reused. A finger that
    // was just released has no active gesture left, so only its records are marked.
    for (auto& g : k->gestures)
        if (g.active && g.touchID == id) g.consumed = true;
    k->RecountViews();
}

void KaInput::ConsumeAll() {
    KaInput* k = I();
    if (!k) return;
    // Slides are enough to find the fingers, because Tick emits one for an unconsumed finger
    // before anything else. Consume then marks the finger's other records.
    for (auto& s : k->slides)
        if (s.active && !s.consumed) Consume(s);
}

// Takes a position with y flipped as by ToScreen and flips it back for the camera, shifted by the
// status bar: with height 1000, y 200 and a bar of 50, the window row is 750. The result lies one
// unit along z from the camera; without a camera the input comes back with z = 1.
Vec3 KaInput::WorldPos(Vec2 pos) {
    const Vec2 size = ScreenSize();
    const float statusBar = float(Platform::Services().StatusBarHeight());
    const Vec2 windowPixel{pos.x, size.y - (pos.y + statusBar)};
    Camera* cam = Camera::main();
    if (!cam) return {pos.x, pos.y, 1};
    const Vec2 w = cam->ScreenToWorld(windowPixel, int(size.x), int(size.y));
    return {w.x, w.y, cam->transform().position().z + 1};
}

bool KaInput::IsMobile() {
    KaInput* k = I();
    return k && k->isMobile;
}

// Looks only at raw touches, so the id of a mouse finger is not found.
bool KaInput::TouchExists(int64_t fingerId) {
    for (const TouchPoint& t : RawInput::Get().touches())
        if (t.id == fingerId) return true;
    return false;
}

// Returns a copy with y flipped to match the records. A missing id logs an error and gives a
// default TouchPoint, so ask TouchExists first.
TouchPoint KaInput::GetTouch(int64_t fingerId) {
    for (const TouchPoint& t : RawInput::Get().touches())
        if (t.id == fingerId) {
            TouchPoint r = t;
            r.position = ToScreen(t.position);
            return r;
        }
    Log::Error("Touch doesn't exist!");
    return TouchPoint{};
}

// The bounds are strict: a point exactly on the border is outside.
bool KaInput::ValidPos(Vec2 pos) {
    const Vec2 s = ScreenSize();
    return pos.x > 0 && pos.y > 0 && pos.x < s.x && pos.y < s.y;
}

}  // namespace pellix
