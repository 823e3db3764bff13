/*
 * Turns device events into input state that the game can poll frame by frame, and translates
 * between names and key, pad button and pad axis values. Event methods such as KeyDown, TouchMove
 * and PadAxisChange update one shared RawInput instance, which holds both lasting state (what is
 * held, positions, axes) and marks for what changed in this frame. BeginFrame wipes the marks and
 * keeps the lasting state, so it has to run before a frame's events are fed in, or it would erase
 * them. Handlers also note in lastDeviceKind which kind of device acted last.
 */
#include "engine/RawInput.h"

#include <algorithm>
#include <cctype>

namespace pellix {
namespace {
struct KeyNameEntry {
    Key key;
    const char* name;
};
// Spelled as SDL_GetKeyName spells them, so script files and bindings read the same.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"}, {Key::F, "F"},
    {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"},
    {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::Space, "Space"}, {Key::Return, "Return"}, {Key::Escape, "Escape"},
    {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"}, {Key::Delete, "Delete"}, {Key::Home, "Home"},
    {Key::End, "End"}, {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},
    {Key::LeftShift, "Left Shift"}, {Key::RightShift, "Right Shift"},
    {Key::LeftCtrl, "Left Ctrl"}, {Key::RightCtrl, "Right Ctrl"},
    {Key::LeftAlt, "Left Alt"}, {Key::RightAlt, "Right Alt"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"},
    {Key::F6, "F6"}, {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"},
    {Key::F11, "F11"}, {Key::F12, "F12"},
    {Key::Minus, "-"}, {Key::Equals, "="}, {Key::Comma, ","}, {Key::Period, "."}, {Key::Slash, "/"},
    {Key::KeypadEnter, "Keypad Enter"},
};

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char holding a UTF-8 byte can have.
std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// A name's position is its PadButton value, since the lookups cast between index and enum: "back"
// at index 4 is button 4. Reordering either side alone would silently remap buttons.
constexpr const char* kPadButtonNames[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2",
    "paddle3", "paddle4", "touchpad"};
// Tied to PadAxis by position in the same way, so "lefttrigger" is axis 4.
constexpr const char* kPadAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger",
                                         "righttrigger"};
}  // namespace

Key KeyFromName(const std::string& name) {
    const std::string want = Lower(name);
    for (const auto& e : kKeyNames)
        if (Lower(e.name) == want) return e.key;
    // Short forms accepted on input only; KeyName gives back the table's spelling, so "esc"
    // returns as "Escape".
    if (want == "enter") return Key::Return;
    if (want == "esc") return Key::Escape;
    if (want == "shift" || want == "lshift") return Key::LeftShift;
    return Key::Unknown;
}

const char* KeyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "";
}

PadButton PadButtonFromName(const std::string& name) {
    const std::string want = Lower(name);
    for (size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (want == kPadButtonNames[i]) return static_cast<PadButton>(i);
    // Count doubles as "no such button", and PadButtonChange ignores it.
    return PadButton::Count;
}

PadAxis PadAxisFromName(const std::string& name) {
    const std::string want = Lower(name);
    for (size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (want == kPadAxisNames[i]) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

const char* PadButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    // One comparison covers both ends, because a negative value cast to size_t becomes huge.
    return i < std::size(kPadButtonNames) ? kPadButtonNames[i] : "";
}

const char* PadAxisName(PadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < std::size(kPadAxisNames) ? kPadAxisNames[i] : "";
}

RawInput& RawInput::Get() {
    static RawInput input;
    return input;
}

void RawInput::BeginFrame() {
    keysDown_.fill(false);
    keysUp_.fill(false);
    anyKeyDown_ = false;
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    wheel_ = 0;
    // Ended strokes are reported for one frame only; the rest become stationary until they move.
    std::erase_if(touches_, [](const TouchPoint& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Must follow the erase above: marking strokes stationary first would hide the ended ones, and
    // they would stay in the list.
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    for (auto& p : pads_) p.pressed.fill(false);
    padEvents_.clear();
    text_.clear();
}

void RawInput::KeyDown(Key key) {
    if (key == Key::Unknown || key == Key::Count) return;
    // Key repeat sends further downs while the key is held; only the first counts as a press.
    if (!keys_[Index(key)]) {
        keysDown_[Index(key)] = true;
        anyKeyDown_ = true;
    }
    keys_[Index(key)] = true;
    lastDeviceKind = 1;
}

void RawInput::KeyUp(Key key) {
    if (key == Key::Unknown || key == Key::Count) return;
    // A release without a known press leaves no mark. A key pressed and released within one frame
    // keeps both marks, though it is no longer held.
    if (keys_[Index(key)]) keysUp_[Index(key)] = true;
    keys_[Index(key)] = false;
}

void RawInput::MouseMove(Vec2 pos) { mousePos_ = pos; }

void RawInput::MouseButton(int button, bool down, Vec2 pos) {
    mousePos_ = pos;
    // Other buttons still move the pointer but leave no further trace.
    if (button < 0 || button > 2) return;
    if (down && !mouse_[button]) mouseDown_[button] = true;
    if (!down && mouse_[button]) mouseUp_[button] = true;
    mouse_[button] = down;
    lastDeviceKind = 2;
}

// Adds up, as several wheel events can arrive in one frame: 1 and then 2 read as 3.
void RawInput::MouseWheel(float dy) { wheel_ += dy; }

void RawInput::TouchDown(int64_t id, Vec2 pos) {
    touchSupported = true;
    lastDeviceKind = 3;
    // An id already listed restarts its stroke in place, so no id appears twice.
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            t.phase = TouchPhase::Began;
            return;
        }
    touches_.push_back({id, pos, TouchPhase::Began});
}

void RawInput::TouchMove(int64_t id, Vec2 pos) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            // A stroke that moves in its first frame stays Began, so its start is not missed.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            lastDeviceKind = 3;
            return;
        }
}

void RawInput::TouchUp(int64_t id, Vec2 pos) {
    for (auto& t : touches_)
        if (t.id == id) {
            t.position = pos;
            t.phase = TouchPhase::Ended;
            lastDeviceKind = 3;
            return;
        }
}

// The pointer goes into pads_, so adding or removing a pad can invalidate it; use it at once.
PadState* RawInput::FindPad(int id) {
    for (auto& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

const PadState* RawInput::Pad(int id) const {
    for (const auto& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void RawInput::PadConnected(int id, std::string name) {
    // A known id keeps its button and axis state and only refreshes its name; the event is queued
    // either way.
    if (PadState* p = FindPad(id)) {
        p->connected = true;
        p->name = std::move(name);
    } else {
        PadState s;
        s.id = id;
        s.name = std::move(name);
        s.connected = true;
        pads_.push_back(std::move(s));
    }
    padEvents_.push_back({id, true});
}

void RawInput::PadRemoved(int id) {
    std::erase_if(pads_, [id](const PadState& p) { return p.id == id; });
    padEvents_.push_back({id, false});
}

void RawInput::PadButtonChange(int id, PadButton button, bool down) {
    PadState* p = FindPad(id);
    if (!p || button == PadButton::Count) return;
    p->buttons[static_cast<size_t>(button)] = down;
    if (down) {
        // Stays set until BeginFrame even if the release comes in the same frame, so a quick tap
        // is still seen.
        p->pressed[static_cast<size_t>(button)] = true;
        lastDeviceKind = 4;
    }
}

void RawInput::PadAxisChange(int id, PadAxis axis, float value) {
    PadState* p = FindPad(id);
    if (!p || axis == PadAxis::Count) return;
    value = value < -1 ? -1 : (value > 1 ? 1 : value);
    p->axes[static_cast<size_t>(axis)] = value;
    // Small deflections are stored but do not switch the device: a stick drifting at 0.3 leaves
    // lastDeviceKind alone.
    if (value > 0.5f || value < -0.5f) lastDeviceKind = 4;
}

void RawInput::TextInput(const std::string& utf8) {
    text_ += utf8;
    // Committed text takes the place of the unfinished composition.
    composition_.clear();
}

void RawInput::Reset() {
    RawInput fresh;
    // Reserved before the move, which hands the buffers over, so usual numbers of touches and pads
    // need no allocation during play.
    fresh.touches_.reserve(16);
    fresh.pads_.reserve(8);
    fresh.padEvents_.reserve(8);
    *this = std::move(fresh);
}

}  // namespace pellix
