#pragma once
// Which kind of device the player uses now. The flags follow the device that produced the
// latest input (a key, a click, a finger, a pad button or a pushed stick), so hints switch to
// pad buttons the moment a pad is touched and back when a key is pressed.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pellix {

enum class GamepadType : int32_t { None = 0, Xbox = 1, DualSense = 2, SteamDeck = 3, Unknown = 99 };

enum class InputDeviceKind : int32_t { None = 0, Keyboard = 1, Mouse = 2, Touch = 3, Gamepad = 4 };

// A broadcast without arguments; handlers are kept until removed by their id.
class InputEvent {
public:
    using Handler = std::function<void()>;
    int Add(Handler handler);
    void Remove(int id);
    void Invoke() const;
    void Clear() { handlers_.clear(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

class InputWatcher {
public:
    static inline InputEvent onChangePrimaryInput, onChangeTouch, onChangeGamepad, onChangeMouse,
        onChangeKeyboard;
    static inline bool isUsingTouch = false, isUsingMouse = false, isUsingGamepad = false,
                       isUsingPen = false, isUsingKeyboard = false;
    static inline InputDeviceKind lastInputDevice = InputDeviceKind::None;

    // A device of that kind is present. SDL cannot enumerate keyboards and mice, and a desktop
    // always has them, so those two are true.
    static bool hasTouch();
    static bool hasMouse() { return true; }
    static bool hasKeyboard() { return true; }
    static bool hasGamepad();
    // The family of the current pad: the one used last, else the first connected one.
    static GamepadType gamepadType();
    static GamepadType TypeFromName(std::string_view productName);
    static int currentPadId() { return currentPad_; }

    // Follows the raw input of this frame; run once per frame before the actions refresh.
    static void Refresh();
    static void Reset();  // flags false, no current pad; handlers are kept

private:
    static inline int currentPad_ = -1;
    static inline GamepadType lastType_ = GamepadType::None;
};

}  // namespace pellix
