/*
 * Turns the raw device state of a frame into action values and listener calls. The asset's refresh
 * walks its maps and their actions; an enabled action reads its bindings, keeps the longest vector
 * and compares it with what the previous frame left to choose between performed and canceled.
 * State crosses frames in two places: a binding's latch, and an action's actuated flag and value.
 * Refresh is meant to run once per frame, since each run clears triggered() before reading.
 * Actions start disabled and read nothing until enabled.
 */
#include "input/InputAction.h"

#include <algorithm>
#include <cmath>

namespace pellix {
namespace {
// Held, or (with taps) pressed and released again within this frame.
float KeyValue(const RawInput& in, Key k, bool withTaps) {
    // An unset key or direction holds Key::Unknown and reads as 0 without asking the device state.
    return k != Key::Unknown && (in.GetKey(k) || (withTaps && in.GetKeyDown(k))) ? 1.0f : 0.0f;
}

float Axis(const PadState& p, PadAxis a) {
    return p.axes[static_cast<size_t>(a)];
}
// Held, or pressed and released again within this frame.
bool Button(const PadState& p, PadButton b) {
    // Count stands for a direction without a button, so it must be caught before it is used as an
    // index.
    if (b == PadButton::Count) return false;
    return p.buttons[static_cast<size_t>(b)] || p.pressed[static_cast<size_t>(b)];
}

Vec2 Stick(const PadState& p, int stick) {
    // Pads report y downwards; the game wants it upwards.
    if (stick == 0) return {Axis(p, PadAxis::LeftX), -Axis(p, PadAxis::LeftY)};
    return {Axis(p, PadAxis::RightX), -Axis(p, PadAxis::RightY)};
}

// Rescales the length and keeps the direction: a length of 0.525 becomes (0.525 - 0.125) / 0.8 =
// 0.5, and 0.925 or more becomes 1. The early return also keeps a centred stick from dividing by
// zero.
Vec2 Deadzone(Vec2 v) {
    const float m = v.Magnitude();
    if (m < InputBinding::kStickDeadzoneMin) return {};
    const float scaled =
        std::min((m - InputBinding::kStickDeadzoneMin) /
                     (InputBinding::kStickDeadzoneMax - InputBinding::kStickDeadzoneMin),
                 1.0f);
    return v * (scaled / m);
}

// Picks one whole vector by length, so two sources never add up or mix their axes. On a tie the
// first argument stays, which favours the earlier pad or binding.
Vec2 Larger(Vec2 a, Vec2 b) {
    return b.SqrMagnitude() > a.SqrMagnitude() ? b : a;
}
}  // namespace

InputBinding InputBinding::OfKey(Key k) {
    InputBinding b;
    b.source = Source::Key;
    b.key = k;
    return b;
}
InputBinding InputBinding::OfKeys(Key up, Key down, Key left, Key right) {
    InputBinding b;
    b.source = Source::Keys2D;
    b.up = up;
    b.down = down;
    b.left = left;
    b.right = right;
    return b;
}
InputBinding InputBinding::OfPadButton(PadButton button) {
    InputBinding b;
    b.source = Source::PadButton;
    b.button = button;
    return b;
}
InputBinding InputBinding::OfDpad() {
    InputBinding b;
    b.source = Source::PadDpad2D;
    return b;
}
InputBinding InputBinding::OfPadButtons(PadButton up, PadButton down, PadButton left,
                                        PadButton right) {
    InputBinding b;
    b.source = Source::PadButtons2D;
    b.padUp = up;
    b.padDown = down;
    b.padLeft = left;
    b.padRight = right;
    return b;
}
InputBinding InputBinding::OfPadAxisButton(PadAxis a) {
    InputBinding b;
    b.source = Source::PadAxisButton;
    b.axis = a;
    return b;
}
InputBinding InputBinding::OfStick(int stick, Processing processing) {
    InputBinding b;
    b.source = Source::PadStick;
    b.stick = stick;
    b.processing = processing;
    return b;
}
InputBinding InputBinding::OfStickY(int stick) {
    InputBinding b;
    b.source = Source::PadStickY;
    b.stick = stick;
    b.processing = Processing::StickDeadzone;
    return b;
}
InputBinding InputBinding::OfMouseWheel() {
    InputBinding b;
    b.source = Source::MouseWheel;
    return b;
}

// Keys and the wheel return at once; pad sources go through the given pads and keep the strongest
// reading. Not const, because trigger and cardinal readings update the latch.
Vec2 InputBinding::Read(const RawInput& in, const std::vector<int>& pads, bool withTaps) {
    const bool t = withTaps;
    switch (source) {
        case Source::Key:
            return {KeyValue(in, key, t), 0};
        case Source::Keys2D:
            return {KeyValue(in, right, t) - KeyValue(in, left, t),
                    KeyValue(in, up, t) - KeyValue(in, down, t)};
        case Source::MouseWheel:
            return {in.mouseWheel(), 0};
        default:
            break;
    }
    Vec2 best;
    for (int id : pads) {
        const PadState* p = in.Pad(id);
        // With no connected pad left, the reading stays zero, which also lets go of a latched
        // trigger or cardinal stick.
        if (!p || !p->connected) continue;
        Vec2 v;
        switch (source) {
            case Source::PadButton:
                v = {Button(*p, button) ? 1.0f : 0.0f, 0};
                break;
            case Source::PadDpad2D:
                // Opposite directions held together cancel to 0.
                v = {float(Button(*p, PadButton::DpadRight)) -
                         float(Button(*p, PadButton::DpadLeft)),
                     float(Button(*p, PadButton::DpadUp)) - float(Button(*p, PadButton::DpadDown))};
                break;
            case Source::PadButtons2D:
                v = {float(Button(*p, padRight)) - float(Button(*p, padLeft)),
                     float(Button(*p, padUp)) - float(Button(*p, padDown))};
                break;
            case Source::PadAxisButton:
                v = {std::max(Axis(*p, axis), 0.0f), 0};
                break;
            case Source::PadStick:
                v = Stick(*p, stick);
                break;
            case Source::PadStickY:
                // Only y enters the dead zone, so a sideways push cannot help it past the
                // threshold. The result goes into x, where ReadFloat looks for it.
                v = {Deadzone({0, Stick(*p, stick).y}).y, 0};
                break;
            default:
                break;
        }
        // Pads are merged before the latch is applied, so the latch belongs to the binding and not
        // to one pad: a trigger held on a second pad keeps the button down.
        best = Larger(best, v);
    }

    if (source == Source::PadAxisButton) {
        // A trigger counts as pressed past the press point and stays so down to the release
        // point, so a trembling finger cannot chatter.
        latched_ = best.x >= (latched_ ? kReleasePoint : kPressPoint);
        // A trigger at 0.4 reads 0 on the way up, but still 1 on the way back after it has reached
        // 0.5.
        return {latched_ ? 1.0f : 0.0f, 0};
    }
    if (source != Source::PadStick) return best;
    if (processing == Processing::StickDeadzone) return Deadzone(best);
    if (processing == Processing::Cardinal) {
        const float ax = std::fabs(best.x), ay = std::fabs(best.y);
        const float dominant = std::max(ax, ay);
        // The latch covers only leaving and returning to the centre. While it is set, the
        // direction follows the stronger axis each frame, so a stick can roll from right to up
        // without a zero between.
        if (!latched_ && dominant >= kPressPoint) latched_ = true;
        if (latched_ && dominant < kReleasePoint) latched_ = false;
        if (!latched_) return {};
        // A tie goes to the horizontal axis; (0.6, -0.7) gives (0, -1).
        return ax >= ay ? Vec2{best.x >= 0 ? 1.0f : -1.0f, 0} : Vec2{0, best.y >= 0 ? 1.0f : -1.0f};
    }
    return best;
}

InputAction::InputAction(std::string name, InputActionMap* map, InputActionKind kind)
    : name_(std::move(name)), map_(map), kind_(kind) {
    listeners_.reserve(4);
}

// Null and repeated subscriptions are ignored, so a listener hears each event once.
void InputAction::Subscribe(Listener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void InputAction::Unsubscribe(Listener* listener) {
    std::erase(listeners_, listener);
}

// State is cleared before the listeners are told, so in OnCanceled they read a zero value and
// IsPressed() as false. An action that was not actuated tells nobody.
void InputAction::Release() {
    const bool wasActuated = actuated_;
    actuated_ = false;
    value_ = {};
    if (wasActuated)
        for (Listener* l : listeners_) l->OnCanceled(*this);
}

// Releasing comes before the flag changes, so listeners hear the cancel while enabled() is still
// true.
void InputAction::Disable() {
    triggered_ = false;
    Release();
    enabled_ = false;
}

void InputAction::Refresh(const RawInput& in, const std::vector<int>& pads) {
    triggered_ = false;
    if (!enabled_) return;
    // Pad readings keep hysteresis state, so every binding is read exactly once per frame; only
    // keys can differ between `v` (taps included) and `held`.
    Vec2 v, held;
    bool anyTap = false;
    for (InputBinding& b : bindings) {
        const Vec2 withTaps = b.Read(in, pads, true);
        const bool keys =
            b.source == InputBinding::Source::Key || b.source == InputBinding::Source::Keys2D;
        // Key readings touch no latch, so a second read is harmless; other sources reuse the
        // first.
        const Vec2 heldOnly = keys ? b.Read(in, pads, false) : withTaps;
        if (!(withTaps == heldOnly)) anyTap = true;
        v = Larger(v, withTaps);
        held = Larger(held, heldOnly);
    }

    if (kind_ == InputActionKind::Button) {
        const bool pressed = v.Magnitude() >= InputBinding::kPressPoint;
        const bool heldNow = held.Magnitude() >= InputBinding::kPressPoint;
        // Performed fires only on the way in. While the button stays down, value_ keeps what it
        // was at the press.
        if (pressed && !actuated_) {
            actuated_ = true;
            value_ = v;
            triggered_ = true;
            for (Listener* l : listeners_) l->OnPerformed(*this);
        }
        // A press and release within the frame is told as both at once.
        if (actuated_ && !heldNow) Release();
        return;
    }

    // The comparison is exact, so even a tiny stick movement performs the action again. The first
    // frame of actuation counts as a change whatever the value.
    const bool changed = !actuated_ || !(v == value_);
    if (v.SqrMagnitude() > 0) {
        actuated_ = true;
        value_ = v;
        if (changed) {
            triggered_ = true;
            for (Listener* l : listeners_) l->OnPerformed(*this);
        }
        // Tapped keys alone: released at once, but the value still reads for this frame.
        if (anyTap && held.SqrMagnitude() == 0) {
            // Release zeroes the value, so it is put back for readers later in the frame;
            // triggered() stays true as well.
            Release();
            value_ = v;
        }
    } else if (actuated_) {
        Release();
    } else {
        // Clears the value that a tap left readable in the frame before.
        value_ = {};
    }
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const auto& a) { return a->enabled(); });
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}

// Each action is held by its own pointer, so the returned address stays good as the list grows.
// Names are not checked for duplicates; FindAction returns the first one added.
InputAction* InputActionMap::AddAction(std::string name, InputActionKind kind) {
    actions_.push_back(std::make_unique<InputAction>(std::move(name), this, kind));
    return actions_.back().get();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

InputActionMap* InputActionAsset::AddMap(std::string name) {
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
    return maps_.back().get();
}

InputActionMap* InputActionAsset::FindMap(std::string_view name) const {
    for (const auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

// Splits at the first slash: "Game/Move Stick" looks for "Move Stick" in "Game". A path without a
// slash, an unknown map or an unknown action gives null.
InputAction* InputActionAsset::FindAction(std::string_view path) const {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const InputActionMap* map = FindMap(path.substr(0, slash));
    return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
}

void InputActionAsset::Refresh(const RawInput& in, const std::vector<int>& pads) {
    for (auto& m : maps_)
        for (auto& a : m->actions()) a->Refresh(in, pads);
}

}  // namespace pellix
