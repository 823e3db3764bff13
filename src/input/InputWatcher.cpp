/*
 * Works out from raw input which device and which pad the player is using, and tells listeners
 * when that changes. Refresh first picks the current pad, then compares the latest device kind
 * with the stored one, updates the flags and only then fires the events. gamepadType depends on
 * the current pad, so the pad has to be settled before the family is compared. All state is static
 * and shared by every caller.
 */
#include "input/InputWatcher.h"

#include <algorithm>
#include <cctype>

#include "engine/RawInput.h"

namespace pellix {
namespace {
// Half of the full range, compared strictly, so small stick drift does not count as use.
constexpr float kStickUsed = 0.5f;

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // std::tolower is undefined for negative values other than EOF, and char may be signed,
        // hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

bool PadInUse(const PadState& p) {
    if (std::any_of(p.buttons.begin(), p.buttons.end(), [](bool b) { return b; })) return true;
    return std::any_of(p.axes.begin(), p.axes.end(),
                       [](float v) { return v > kStickUsed || v < -kStickUsed; });
}
}  // namespace

// Ids count up from 1 and are not reused, even after Clear, so an old id cannot remove a newer
// handler.
int InputEvent::Add(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void InputEvent::Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void InputEvent::Invoke() const {
    // A handler may remove itself; walk by index over the handlers present at the start.
    const size_t n = handlers_.size();
    // The second bound ends the walk if handlers have shrunk the list. An empty std::function is
    // skipped because calling it would throw.
    for (size_t i = 0; i < n && i < handlers_.size(); ++i)
        if (handlers_[i].second) handlers_[i].second();
}

bool InputWatcher::hasTouch() {
    return RawInput::Get().touchSupported;
}

bool InputWatcher::hasGamepad() {
    const auto& pads = RawInput::Get().pads();
    return std::any_of(pads.begin(), pads.end(), [](const PadState& p) { return p.connected; });
}

// The first match wins, so a name holding both "Steam Deck" and "Xbox" is a SteamDeck.
GamepadType InputWatcher::TypeFromName(std::string_view name) {
    if (name.empty()) return GamepadType::Unknown;
    if (ContainsNoCase(name, "Steam Deck")) return GamepadType::SteamDeck;
    if (ContainsNoCase(name, "Xbox")) return GamepadType::Xbox;
    // SDL names the pad "PS5 Controller"; the kernel driver says "DualSense".
    if (ContainsNoCase(name, "DualSense") || ContainsNoCase(name, "PS5"))
        return GamepadType::DualSense;
    return GamepadType::Unknown;
}

GamepadType InputWatcher::gamepadType() {
    const PadState* p = RawInput::Get().Pad(currentPad_);
    if (!p || !p->connected) {
        for (const PadState& q : RawInput::Get().pads())
            if (q.connected) {
                p = &q;
                break;
            }
    }
    return p ? TypeFromName(p->name) : GamepadType::None;
}

void InputWatcher::Refresh() {
    const RawInput& in = RawInput::Get();
    // The first pad in list order that is in use wins; with none in use the current pad stays as
    // it was.
    for (const PadState& p : in.pads())
        if (p.connected && PadInUse(p)) {
            currentPad_ = p.id;
            break;
        }
    if (!in.Pad(currentPad_)) currentPad_ = -1;

    const auto kind = static_cast<InputDeviceKind>(in.lastDeviceKind);
    // A kind of None leaves the flags alone, so they keep describing the last known device while
    // nothing is touched.
    if (kind != lastInputDevice && kind != InputDeviceKind::None) {
        const bool touch = kind == InputDeviceKind::Touch, mouse = kind == InputDeviceKind::Mouse,
                   pad = kind == InputDeviceKind::Gamepad,
                   keyboard = kind == InputDeviceKind::Keyboard;
        // The changes are worked out before the flags are overwritten, and all flags are set
        // before the first event, so handlers see one consistent state. Going from mouse to
        // gamepad fires the primary, mouse and gamepad events, in that order.
        const bool touchChanged = touch != isUsingTouch, mouseChanged = mouse != isUsingMouse,
                   padChanged = pad != isUsingGamepad,
                   keyboardChanged = keyboard != isUsingKeyboard;
        lastInputDevice = kind;
        isUsingTouch = touch;
        isUsingMouse = mouse;
        isUsingGamepad = pad;
        isUsingKeyboard = keyboard;
        lastType_ = gamepadType();
        onChangePrimaryInput.Invoke();
        if (touchChanged) onChangeTouch.Invoke();
        if (mouseChanged) onChangeMouse.Invoke();
        if (padChanged) onChangeGamepad.Invoke();
        if (keyboardChanged) onChangeKeyboard.Invoke();
        // lastType_ is already up to date here; the check below is for a family change without a
        // change of kind.
        return;
    }
    // Another pad family in hand while on the pad: the hints change with it.
    const GamepadType type = gamepadType();
    if (type != lastType_) {
        // Stored even when the pad is not in use, so such a change passes silently and does not
        // fire late.
        lastType_ = type;
        if (isUsingGamepad) {
            onChangePrimaryInput.Invoke();
            onChangeGamepad.Invoke();
        }
    }
}

// Fires no events. With the last device back at None, the next Refresh that sees a real kind
// counts as a change.
void InputWatcher::Reset() {
    isUsingTouch = isUsingMouse = isUsingGamepad = isUsingPen = isUsingKeyboard = false;
    lastInputDevice = InputDeviceKind::None;
    currentPad_ = -1;
    lastType_ = GamepadType::None;
}

}  // namespace pellix
