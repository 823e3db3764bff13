#pragma once
// Named input actions: each action of a map ("Menu", "Game") is bound to keys, pad buttons,
// sticks or the mouse wheel, and reads one value per frame from the raw device state. Buttons
// report a press when they pass their press point and a release when they fall back; value
// actions report a press whenever their value changes while actuated and a release when it
// returns to zero. Listeners hear both, as they happen in the frame's refresh.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/RawInput.h"

namespace pellix {

class InputActionMap;

enum class InputActionKind { Button, Value };

struct InputBinding {
    enum class Source {
        Key,            // one key, as a button (1 while held)
        Keys2D,         // four keys as a 2D vector (up, down, left, right)
        PadButton,      // one pad button, as a button
        PadDpad2D,      // the d-pad as a 2D vector
        PadButtons2D,   // four pad buttons as a 2D vector (up, down, left, right)
        PadAxisButton,  // an axis pushed past the press point, as a button (triggers)
        PadStick,       // a stick as a 2D vector, y upwards
        PadStickY,      // a stick's y axis alone, upwards positive
        MouseWheel,     // the wheel's movement this frame, up positive
    };
    enum class Processing {
        None,
        StickDeadzone,  // radial dead zone, rescaled so a full push reads 1
        Cardinal,       // a stick as a d-pad: one axis, -1/0/1, with hysteresis
    };
    Source source = Source::Key;
    Processing processing = Processing::None;
    Key key = Key::Unknown;
    Key up = Key::Unknown, down = Key::Unknown, left = Key::Unknown, right = Key::Unknown;
    PadButton button = PadButton::Count;
    PadButton padUp = PadButton::Count, padDown = PadButton::Count, padLeft = PadButton::Count,
              padRight = PadButton::Count;
    PadAxis axis = PadAxis::Count;
    int stick = 0;  // 0 left, 1 right

    static InputBinding OfKey(Key k);
    static InputBinding OfKeys(Key up, Key down, Key left, Key right);
    static InputBinding OfPadButton(PadButton b);
    static InputBinding OfDpad();
    // Count for a direction no button drives.
    static InputBinding OfPadButtons(PadButton up, PadButton down, PadButton left, PadButton right);
    static InputBinding OfPadAxisButton(PadAxis a);
    static InputBinding OfStick(int stick, Processing processing);
    static InputBinding OfStickY(int stick);
    static InputBinding OfMouseWheel();

    // Tuning of the processors.
    static constexpr float kStickDeadzoneMin = 0.125f;
    static constexpr float kStickDeadzoneMax = 0.925f;
    static constexpr float kPressPoint = 0.5f;
    static constexpr float kReleasePoint = 0.35f;

    // This frame's value from the keyboard, the mouse and the given pads. With `withTaps`, a
    // key pressed and released again within the frame counts as held.
    Vec2 Read(const RawInput& in, const std::vector<int>& pads, bool withTaps = true);

private:
    bool latched_ = false;  // hysteresis of the cardinal and axis-button readings
};

class InputAction {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnPerformed(InputAction& action) = 0;
        virtual void OnCanceled(InputAction& action) = 0;
    };

    InputAction(std::string name, InputActionMap* map, InputActionKind kind);

    const std::string& name() const { return name_; }
    InputActionMap* map() const { return map_; }
    InputActionKind kind() const { return kind_; }
    std::vector<InputBinding> bindings;

    bool enabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable();  // a held action is released first

    // Performed this frame (a press, or a value change while actuated).
    bool triggered() const { return triggered_; }
    bool IsPressed() const { return actuated_; }
    Vec2 ReadVector() const { return value_; }
    float ReadFloat() const { return value_.x; }  // one-axis actions keep their value in x

    void Subscribe(Listener* listener);
    void Unsubscribe(Listener* listener);

    // Reads the bindings for this frame and tells the listeners what changed.
    void Refresh(const RawInput& in, const std::vector<int>& pads);

private:
    void Release();
    std::string name_;
    InputActionMap* map_;
    InputActionKind kind_;
    bool enabled_ = false;
    bool actuated_ = false;
    bool triggered_ = false;
    Vec2 value_;
    std::vector<Listener*> listeners_;
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // A map counts as enabled while any of its actions is.
    bool enabled() const;
    void Enable();
    void Disable();
    InputAction* AddAction(std::string name, InputActionKind kind);
    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

// The game's action set: every map and its actions, found by "Map/Action".
class InputActionAsset {
public:
    InputActionMap* AddMap(std::string name);
    InputActionMap* FindMap(std::string_view name) const;
    InputAction* FindAction(std::string_view path) const;
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    void Refresh(const RawInput& in, const std::vector<int>& pads);

private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace pellix
