#pragma once
// Touch gestures: turns the raw fingers (and, on machines without a touch screen of their own, the
// left mouse button) into slides, flicks, holds and taps that the game, menus and buttons poll
// each frame. Any reader can consume a finger so that nobody else sees it until it lifts.
//
// Positions are screen pixels with the origin at the bottom left, y upwards. Distances are
// fractions of L, the larger side of the window in pixels; the edge margin is in inches.
#include <array>
#include <cstdint>

#include "engine/Math.h"
#include "engine/RawInput.h"
#include "input/TouchRecords.h"
#include "util/KaSingleton.h"

namespace pellix {

class KaInput : public KaSingleton<KaInput> {
public:
    static constexpr int MAX_TOUCHES = 16;
    static constexpr float TAP_TIME = 0.5f;
    static constexpr float TAP_DIST = 0.04f;
    static constexpr float DOUBLE_TAP_TIME = 1.0f;
    static constexpr float DOUBLE_TAP_DIST = 0.08f;
    static constexpr float HOLD_TIME = 0.2f;
    static constexpr float HOLD_DIST = 0.02f;
    static constexpr float EDGE_BUFFER = 0.2f;
    // Desktop screens rarely report their density; this is the nominal desktop one, so the
    // edge margin stays about 19 pixels there.
    static constexpr float kFallbackDpi = 96.0f;
    // A stroke that travels this far from its anchor may flick while the finger is still down.
    static constexpr float kFlickAnchorDist = 0.2f;
    static constexpr float kRootFollowRate = 6.0f;

    static inline bool disabled = false;
    static inline bool hasTouch = false;
    static inline int lastTapCount = 0;
    static inline double lastTapTime = 0;
    static inline Vec2 lastTapPos{};

    // One finger's tracking state.
    struct Gesture {
        bool active = false;
        int64_t touchID = 0;
        bool mouseControlled = false, mouseKeepAround = false;
        bool canFlick = false, hasMoved = false, hasHeld = false, isNew = false;
        float lifetime = 0;  // seconds since the stroke began
        float holdTime = 0;  // seconds in place at holdPos
        Vec2 startPos, prevPos, rootPos, dir, holdPos;
        Vec2 saveStartPos, saveCurPos;
        float saveLifeTime = 0;  // seconds since the finger went down
        bool consumed = false;
    };

    // False on desktop: the mouse stands in for a finger beside any real touch screen.
    bool isMobile = false;
    int numFakeTouches = 0;
    std::array<Flick, MAX_TOUCHES> flicks{};
    std::array<Slide, MAX_TOUCHES> slides{};
    std::array<Hold, MAX_TOUCHES> holds{};
    std::array<Tap, MAX_TOUCHES> taps{};
    std::array<Gesture, MAX_TOUCHES> gestures{};

    static inline TouchArray<Flick> flicksArray;
    static inline TouchArray<Slide> slidesArray;
    static inline TouchArray<Hold> holdsArray;
    static inline TouchArray<Tap> tapsArray;

    // Views over this frame's records; the same view object is returned on every call.
    static TouchArray<Flick>& GetFlicks();
    static TouchArray<Slide>& GetSlides();
    static TouchArray<Hold>& GetHolds();
    static TouchArray<Tap>& GetTaps();

    // Consumes the finger of `input`: this frame's records of it and everything it would still
    // produce until it lifts.
    static void Consume(BaseInput& input);
    static void Consume(BaseInput* input) {
        if (input) Consume(*input);
    }
    static void ConsumeAll();  // every finger that is down

    // Screen point (bottom-left origin) to world coordinates through the main camera.
    static Vec3 WorldPos(Vec2 pos);
    static bool IsMobile();
    static bool TouchExists(int64_t fingerId);
    // The engine's touch with its position in screen pixels (bottom-left origin).
    static TouchPoint GetTouch(int64_t fingerId);
    static bool ValidPos(Vec2 pos);  // strictly inside the window

    // Window pixels (top-left origin, as the platform reports them) to screen pixels.
    static Vec2 ToScreen(Vec2 windowPixel);
    static Vec2 ScreenSize();  // window size in pixels, never below 1

    void Awake() override;
    void OnDestroy() override;

    // The per-frame step; the engine runs it before component updates.
    void Step();

private:
    void ClearRecords();
    int FindActiveSlot(int64_t touchID) const;
    int FirstInactiveSlot() const;
    void NewTouch(Gesture& g, int64_t touchID, Vec2 pos);
    void FakeNewTouch(Gesture& g, Vec2 pos);
    static void ResetStroke(Gesture& g, Vec2 pos);
    bool DoesPassFlickThreshold(const Gesture& g) const;
    void Tick(Gesture& g, Vec2 curPos, bool released);
    void End(Gesture& g, bool released);
    void RecountViews();
    template <class T>
    T* Emit(std::array<T, MAX_TOUCHES>& pool);

    int stageId_ = 0;
    float frameTime_ = 0;  // this step's frame time
};

}  // namespace pellix
