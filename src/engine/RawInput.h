#pragma once
// Raw device state for one frame, filled by the platform back end (real devices) or by the
// script player (scripted input) through the same calls, then read by the input layer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace pellix {

// Keys the game can bind. Names follow SDL_GetKeyName spelling (see KeyFromName).
enum class Key : uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down, Space, Return, Escape, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    KeypadEnter,
    Count
};
Key KeyFromName(const std::string& name);  // case-insensitive; Unknown when not a key
const char* KeyName(Key key);

// Game controller buttons and axes, in the order and spelling of SDL's game controller layer.
enum class PadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
PadButton PadButtonFromName(const std::string& name);  // Count when unknown
PadAxis PadAxisFromName(const std::string& name);      // Count when unknown
const char* PadButtonName(PadButton button);           // "" for Count
const char* PadAxisName(PadAxis axis);                 // "" for Count

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct TouchPoint {
    int64_t id = 0;          // finger id, stable for the stroke
    Vec2 position;           // window pixels, origin at the top left
    TouchPhase phase = TouchPhase::Began;
};

struct PadState {
    int id = -1;             // instance id, stable while connected
    std::string name;        // as the device reports it ("Xbox Wireless Controller", ...)
    bool connected = false;
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
    // Buttons that went down during this frame, so a press and release within one frame is
    // still seen.
    std::array<bool, static_cast<size_t>(PadButton::Count)> pressed{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};  // -1..1, y down positive
};

struct PadEvent {
    int id;
    bool connected;  // false: removed
};

class RawInput {
public:
    static RawInput& Get();

    // --- written by back ends (platform events, script player) ---
    void BeginFrame();  // turns last frame's edges into held states
    void KeyDown(Key key);
    void KeyUp(Key key);
    void MouseMove(Vec2 pos);
    void MouseButton(int button, bool down, Vec2 pos);  // 0 left, 1 right, 2 middle
    void MouseWheel(float dy);
    void TouchDown(int64_t id, Vec2 pos);
    void TouchMove(int64_t id, Vec2 pos);
    void TouchUp(int64_t id, Vec2 pos);
    void PadConnected(int id, std::string name);
    void PadRemoved(int id);
    void PadButtonChange(int id, PadButton button, bool down);
    void PadAxisChange(int id, PadAxis axis, float value);
    void TextInput(const std::string& utf8);  // committed text; ends any composition
    // The input method's text in progress (empty when none); it stays until replaced.
    void TextComposition(const std::string& utf8) { composition_ = utf8; }
    void SetWindowSize(int width, int height) { windowWidth = width; windowHeight = height; }

    // --- read by the input layer ---
    bool GetKey(Key k) const { return keys_[Index(k)]; }
    bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
    bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
    bool anyKeyDown() const { return anyKeyDown_; }
    Vec2 mousePosition() const { return mousePos_; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    float mouseWheel() const { return wheel_; }
    // Touches of this frame: began, moved or stationary ones, and those that ended this frame.
    const std::vector<TouchPoint>& touches() const { return touches_; }
    bool touchSupported = false;  // set when the system reports a touch device
    const std::vector<PadState>& pads() const { return pads_; }
    const PadState* Pad(int id) const;
    const std::vector<PadEvent>& padEvents() const { return padEvents_; }  // this frame
    const std::string& textInput() const { return text_; }  // committed this frame
    const std::string& textComposition() const { return composition_; }
    // The kind of device that produced the latest input: 0 none, 1 keyboard, 2 mouse, 3 touch, 4 pad.
    int lastDeviceKind = 0;
    int windowWidth = 0, windowHeight = 0;

    void Reset();

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    PadState* FindPad(int id);
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> keys_{}, keysDown_{}, keysUp_{};
    bool anyKeyDown_ = false;
    Vec2 mousePos_;
    bool mouse_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    float wheel_ = 0;
    std::vector<TouchPoint> touches_;
    std::vector<PadState> pads_;
    std::vector<PadEvent> padEvents_;
    std::string text_;
    std::string composition_;
};

}  // namespace pellix
