#pragma once
// A button that does its own hit testing against the touch gestures: it captures a touch only
// when the touch starts inside its area, holds the one application-wide claim on touch input
// while held (`currentButton`), completes a press when the finger lifts inside, and swallows
// flicks that start on it so a swipe from a button never moves the board. Its menu reads
// `selected` and dispatches the press by the button's object name.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "input/MenuNavigation.h"
#include "menus/ButtonData.h"

namespace pellix {

class Transform;
class TwoDeeSprite;
struct Slide;

// Where a button's click sounds go; the audio layer installs one. Without it buttons are silent.
class ButtonSounds {
public:
    virtual ~ButtonSounds() = default;
    virtual void Click(float volume) = 0;      // a press completes
    virtual void DeepClick(float volume) = 0;  // a button becomes held
};

// A rectangle by its centre offset and size, in world units.
struct TouchRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class SimpleButton : public Component {
public:
    static constexpr float kClickVolume = 0.4f;
    static constexpr float kDeepClickVolume = 0.3f;
    // Buttons read their touches before the menus dispatch and before the board takes moves.
    static constexpr int kExecutionOrder = -20;

    SimpleButton() { executionOrder = kExecutionOrder; }

    static inline SimpleButton* currentButton = nullptr;
    // Set by the new-card screen while it shows: every button ignores touches.
    static inline bool disableAllButtons = false;
    static inline ButtonSounds* sounds = nullptr;

    TouchRect touchRect;
    std::string downTexture;
    std::string upTexture;
    bool touchable = true;
    Transform* text = nullptr;  // the label, optional
    float textDisplace = 0;     // world units the label moves along up while held
    bool selected = false;
    bool disabled = false;
    bool touched = false;
    TwoDeeSprite* sprite = nullptr;
    bool soundless = false;
    bool selectable = true;
    MenuNavigation::ArrowDir arrowDir = MenuNavigation::ArrowDir::Right;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void SetState(bool down, bool setSelected);
    void Lock(bool flag);
    void Refresh();
    void SetData(const ButtonData* data);

    // The hit area in world coordinates: left, bottom, right, top.
    struct Area {
        float left, bottom, right, top;
        bool Contains(Vec2 p) const {
            return left <= p.x && p.x < right && bottom <= p.y && p.y < top;
        }
    };
    Area WorldArea() const;
    bool Contains(Vec2 screenPos) const;  // a screen point (bottom-left origin) inside the area
    Slide* usingSlideForTests() const { return usingSlide; }

protected:
    Transform* trans = nullptr;
    Slide* usingSlide = nullptr;
    // The button's own per-frame step; sliders run it first and then follow the finger.
    void ButtonUpdate();
    void Create();

private:
    bool Capture();
    Vec3 textStart{};
    bool awoken = false;
};

}  // namespace pellix
