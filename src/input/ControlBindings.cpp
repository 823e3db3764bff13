/*
 * Holds which keys and pad inputs drive each control, lets them be rebound, and carries them to
 * the store and into the input actions. A set starts from Defaults; FromStored lays saved lists
 * over it, BindKey and BindPad change one control at a time, and ToStored writes out what differs.
 * CurrentControls owns the live set: an edit to it reaches the running input when Apply copies it
 * there, and Commit saves before applying. Two controls active in the same scope, game or menu,
 * must not share an input, and both rebinding and loading check this.
 */
#include "input/ControlBindings.h"

#include <algorithm>

#include "engine/Log.h"
#include "input/GameActions.h"
#include "input/InputAction.h"
#include "input/InputWatcher.h"
#include "input/KavraInput.h"
#include "input/PlayerInput.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix {
namespace {

using B = InputBinding;
constexpr char kSeparator = '|';  // no key or button name holds it ("," is a key)

struct ControlInfo {
    const char* name;
    bool game, menu;  // the scopes it is active in
};
// Info indexes this table with the Control value, so the rows must follow the enum's order. The
// names also go into the store's keys through StoreKey: renaming one would leave the player's
// saved binding unread.
constexpr ControlInfo kInfo[kControlCount] = {
    {"Up", true, true},          {"Down", true, true},       {"Left", true, true},
    {"Right", true, true},       {"Preview", true, false},   {"Menu", true, false},
    {"Stats", true, false},      {"Select", false, true},    {"Back", false, true},
    {"PagePrevious", false, true}, {"PageNext", false, true},
};

// Does no range check. Control::Count is one past the table, which is why Name, BindKey and
// BindPad compare against it before anything reaches this lookup.
const ControlInfo& Info(Control c) {
    return kInfo[static_cast<size_t>(c)];
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets an empty last piece through: "a|" gives "a" and "", and an empty string gives
    // one empty piece. After the last piece `start` is size + 1, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(kSeparator, start);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

template <typename T, typename NameOf>
std::string Join(const std::vector<T>& items, NameOf name) {
    // An empty list would give "", which FromStored reads as the default. The parsers and the Bind
    // methods leave at least one entry in a list, so that case does not come from them.
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) out += kSeparator;
        out += name(item);
    }
    return out;
}

// A stored list of key names; false when any is unknown or reserved, or there is none.
bool ParseKeys(const std::string& text, std::vector<Key>& out) {
    out.clear();
    for (const std::string& name : Split(text)) {
        const Key k = KeyFromName(name);
        if (k == Key::Unknown || ControlBindings::Reserved(k)) return false;
        // Repeats are dropped but the order is kept, because the first entry is the one the button
        // hints picture.
        if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return !out.empty();
}

// Works like ParseKeys. On false `out` may hold the names read before the bad one, so use it only
// on true.
bool ParsePads(const std::string& text, std::vector<PadInput>& out) {
    out.clear();
    for (const std::string& name : Split(text)) {
        const PadInput p = PadInput::FromName(name);
        if (!p.valid()) return false;
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return !out.empty();
}

// A `trigger` other than Count marks the input as a trigger; otherwise `button` holds it. Name
// makes the same choice.
InputBinding PadBinding(PadInput p) {
    return p.trigger != PadAxis::Count ? B::OfPadAxisButton(p.trigger) : B::OfPadButton(p.button);
}

// Fills the gaps when the four directions have lists of different lengths.
template <typename T>
T At(const std::vector<T>& v, size_t i, T none) {
    return i < v.size() ? v[i] : none;
}

}  // namespace

std::string PadInput::Name() const {
    return trigger != PadAxis::Count ? PadAxisName(trigger) : PadButtonName(button);
}

// Reads back what Name writes, trying the buttons before the axes.
PadInput PadInput::FromName(const std::string& name) {
    const PadButton b = PadButtonFromName(name);
    if (b != PadButton::Count) return Of(b);
    const PadAxis a = PadAxisFromName(name);
    // Only the triggers are buttons; a stick axis is not.
    if (a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight) return Trigger(a);
    return {};
}

// The order within each list matters: the first entry is pictured in hints, and the directions'
// lists run in parallel, arrows first and letters second, so that ApplyTo can group them. The left
// shoulder serves both Preview and PagePrevious without a clash, since one is active only in the
// game and the other only in menus. FromStored falls back to this set without checking it again,
// so it must stay free of clashes.
ControlBindings ControlBindings::Defaults() {
    ControlBindings d;
    auto set = [&d](Control c, std::vector<Key> keys, std::vector<PadInput> pads) {
        d.bindings_[static_cast<size_t>(c)] = {std::move(keys), std::move(pads)};
    };
    using P = PadInput;
    set(Control::Up, {Key::Up, Key::W}, {P::Of(PadButton::DpadUp)});
    set(Control::Down, {Key::Down, Key::S}, {P::Of(PadButton::DpadDown)});
    set(Control::Left, {Key::Left, Key::A}, {P::Of(PadButton::DpadLeft)});
    set(Control::Right, {Key::Right, Key::D}, {P::Of(PadButton::DpadRight)});
    set(Control::Preview, {Key::LeftShift, Key::RightShift},
        {P::Of(PadButton::LeftShoulder), P::Of(PadButton::RightShoulder),
         P::Trigger(PadAxis::TriggerLeft), P::Trigger(PadAxis::TriggerRight)});
    set(Control::Menu, {Key::M}, {P::Of(PadButton::Start)});
    set(Control::Stats, {Key::Tab}, {P::Of(PadButton::Back)});
    set(Control::Select, {Key::Return, Key::KeypadEnter, Key::Space}, {P::Of(PadButton::A)});
    set(Control::Back, {Key::Escape, Key::Backspace}, {P::Of(PadButton::B)});
    set(Control::PagePrevious, {Key::Q, Key::PageUp}, {P::Of(PadButton::LeftShoulder)});
    set(Control::PageNext, {Key::E, Key::PageDown}, {P::Of(PadButton::RightShoulder)});
    return d;
}

const char* ControlBindings::Name(Control c) {
    return c < Control::Count ? Info(c).name : "";
}

bool ControlBindings::Reserved(Key key) {
    // The window's own: full screen and the screenshot.
    return key == Key::F11 || key == Key::F12;
}

// Menu and Back share no scope and could use the same key. The four directions are active in both,
// so an input of theirs is barred to every other control.
bool ControlBindings::SameScope(Control a, Control b) {
    return (Info(a).game && Info(b).game) || (Info(a).menu && Info(b).menu);
}

// Returns the first other control, in enum order, that uses the key in a scope shared with
// `except`, or Control::Count when it is free. Leaving `except` out lets a control be rebound to a
// key it already has.
Control ControlBindings::HolderOfKey(Key key, Control except) const {
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        if (c == except || !SameScope(c, except)) continue;
        const auto& keys = Of(c).keys;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return c;
    }
    return Control::Count;
}

Control ControlBindings::HolderOfPad(PadInput pad, Control except) const {
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        if (c == except || !SameScope(c, except)) continue;
        const auto& pads = Of(c).pads;
        if (std::find(pads.begin(), pads.end(), pad) != pads.end()) return c;
    }
    return Control::Count;
}

// The new key replaces the whole list: binding Select to Space drops Return and KeypadEnter. For
// the same reason Unchanged is returned only if the key was already the sole one. Reserved also
// answers an invalid control or an unknown key, and nothing is modified unless the result is
// Bound.
ControlBindings::Result ControlBindings::BindKey(Control c, Key key) {
    if (c >= Control::Count || key == Key::Unknown || Reserved(key)) return {Outcome::Reserved};
    if (const Control other = HolderOfKey(key, c); other != Control::Count)
        return {Outcome::Clash, other};
    Binding& b = bindings_[static_cast<size_t>(c)];
    if (b.keys == std::vector<Key>{key}) return {Outcome::Unchanged};
    b.keys = {key};
    return {Outcome::Bound};
}

// The direction test relies on Up, Down, Left and Right being the first four values of Control.
ControlBindings::Result ControlBindings::BindPad(Control c, PadInput pad) {
    // A direction reads buttons only: a trigger is no direction.
    const bool direction = c <= Control::Right;
    // The guide button belongs to the system's own overlay.
    if (c >= Control::Count || !pad.valid() || (direction && pad.trigger != PadAxis::Count) ||
        pad.button == PadButton::Guide)
        return {Outcome::Reserved};
    // For Select, the left shoulder clashes with PagePrevious, but Preview's use of it does not
    // count.
    if (const Control other = HolderOfPad(pad, c); other != Control::Count)
        return {Outcome::Clash, other};
    Binding& b = bindings_[static_cast<size_t>(c)];
    if (b.pads == std::vector<PadInput>{pad}) return {Outcome::Unchanged};
    b.pads = {pad};
    return {Outcome::Bound};
}

// Gives for example "Controls_Up_Keys" and "Controls_Up_Pad". Keys and pad inputs are stored
// apart, so damage to one leaves the other readable.
std::string ControlBindings::StoreKey(Control c, bool pad) {
    return std::string("Controls_") + Name(c) + (pad ? "_Pad" : "_Keys");
}

ControlBindings ControlBindings::FromStored(
    const std::function<std::string(const std::string&)>& read, std::vector<std::string>* damaged) {
    // Starting from the defaults means that an empty stored value, or one that fails to parse,
    // simply leaves that list as it is.
    ControlBindings out = Defaults();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        Binding& b = out.bindings_[static_cast<size_t>(i)];
        if (const std::string keys = read(StoreKey(c, false)); !keys.empty()) {
            std::vector<Key> parsed;
            if (ParseKeys(keys, parsed))
                b.keys = parsed;
            else if (damaged)
                damaged->push_back(StoreKey(c, false));
        }
        if (const std::string pads = read(StoreKey(c, true)); !pads.empty()) {
            std::vector<PadInput> parsed;
            if (ParsePads(pads, parsed))
                b.pads = parsed;
            else if (damaged)
                damaged->push_back(StoreKey(c, true));
        }
    }
    // Each value may be sound and the set still clash (a store from elsewhere, or edited):
    // then no binding can be trusted to be the one meant.
    for (int i = 0; i < kControlCount; ++i) {
        // Saved lists are checked against untouched defaults as well. If Menu was stored with Tab
        // while Stats still has it by default, the whole set goes back to the defaults, pad inputs
        // included.
        const auto c = static_cast<Control>(i);
        for (Key k : out.Of(c).keys)
            if (out.HolderOfKey(k, c) != Control::Count) {
                if (damaged) damaged->push_back("clash of " + std::string(KeyName(k)));
                return Defaults();
            }
        for (PadInput p : out.Of(c).pads)
            if (out.HolderOfPad(p, c) != Control::Count) {
                if (damaged) damaged->push_back("clash of " + p.Name());
                return Defaults();
            }
    }
    return out;
}

void ControlBindings::ToStored(
    const std::function<void(const std::string&, const std::string&)>& write) const {
    // A list equal to its default is written as "", so it goes on following Defaults if those
    // change. The comparison includes order: the same keys in another order are stored in full.
    const ControlBindings defaults = Defaults();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const Binding& b = Of(c);
        const Binding& d = defaults.Of(c);
        write(StoreKey(c, false),
              b.keys == d.keys ? "" : Join(b.keys, [](Key k) { return std::string(KeyName(k)); }));
        write(StoreKey(c, true),
              b.pads == d.pads ? "" : Join(b.pads, [](PadInput p) { return p.Name(); }));
    }
}

ControlBindings ControlBindings::Load() {
    // Declared before the reads so that it lives through all of them; Save does the same for its
    // writes.
    LocalSave local;
    std::vector<std::string> damaged;
    ControlBindings b = FromStored([](const std::string& key) { return KaRemember::String(key); },
                                   &damaged);
    for (const std::string& d : damaged)
        Log::Warning("Controls: the stored " + d + " is not a binding; the default holds");
    return b;
}

void ControlBindings::Save() const {
    LocalSave local;
    ToStored([](const std::string& key, const std::string& value) {
        // An absent key reads as the default, so a default is stored only over another value.
        if (!value.empty() || !KaRemember::String(key).empty()) KaRemember::String(key, value);
    });
}

void ControlBindings::ApplyTo(InputActionAsset& asset) const {
    // Empties the action's list before handing it out, so applying again does not pile up
    // bindings. Each path must therefore be asked for just once below: a second request would wipe
    // what the first one added. A missing action is logged and skipped, and the rest are still
    // filled.
    auto action = [&asset](const char* path) -> std::vector<InputBinding>* {
        InputAction* a = asset.FindAction(path);
        if (!a) {
            Log::Error(std::string("Controls: no action ") + path);
            return nullptr;
        }
        a->bindings.clear();
        return &a->bindings;
    };
    auto addButtons = [this](std::vector<InputBinding>& to, Control c) {
        for (Key k : Of(c).keys) to.push_back(B::OfKey(k));
        for (PadInput p : Of(c).pads) to.push_back(PadBinding(p));
    };
    // The four directions as vectors: the first keys of each together, then the second ones …,
    // so a default pair such as the arrows still reads as one binding (two held keys: a
    // diagonal).
    auto addDirections = [this](std::vector<InputBinding>& to) {
        const Binding& u = Of(Control::Up);
        const Binding& d = Of(Control::Down);
        const Binding& l = Of(Control::Left);
        const Binding& r = Of(Control::Right);
        const size_t keys = std::max({u.keys.size(), d.keys.size(), l.keys.size(), r.keys.size()});
        for (size_t i = 0; i < keys; ++i)
            to.push_back(B::OfKeys(At(u.keys, i, Key::Unknown), At(d.keys, i, Key::Unknown),
                                   At(l.keys, i, Key::Unknown), At(r.keys, i, Key::Unknown)));
        // Only the `button` part is passed on here, which is why BindPad refuses a trigger for a
        // direction.
        const size_t pads = std::max({u.pads.size(), d.pads.size(), l.pads.size(), r.pads.size()});
        const PadInput none{};
        for (size_t i = 0; i < pads; ++i)
            to.push_back(B::OfPadButtons(At(u.pads, i, none).button, At(d.pads, i, none).button,
                                         At(l.pads, i, none).button, At(r.pads, i, none).button));
    };

    if (auto* b = action(GameActions::kMenuSelect)) addButtons(*b, Control::Select);
    if (auto* b = action(GameActions::kMenuBack)) addButtons(*b, Control::Back);
    // Back feeds two actions, so rebinding it moves both together.
    if (auto* b = action(GameActions::kMenuCancel)) addButtons(*b, Control::Back);
    if (auto* b = action(GameActions::kMenuNavigate)) {
        addDirections(*b);
        // The stick steers menus like a d-pad: one direction at a time.
        b->push_back(B::OfStick(0, B::Processing::Cardinal));
    }
    if (auto* b = action(GameActions::kMenuCategoryLeft)) addButtons(*b, Control::PagePrevious);
    if (auto* b = action(GameActions::kMenuCategoryRight)) addButtons(*b, Control::PageNext);
    // The wheel and the sticks belong to no Control and cannot be rebound, but action() has just
    // cleared the list, so they have to be added again each time.
    if (auto* b = action(GameActions::kMenuScrollY)) {
        b->push_back(B::OfMouseWheel());
        b->push_back(B::OfStickY(1));
    }
    if (auto* b = action(GameActions::kGameTogglePreview)) addButtons(*b, Control::Preview);
    if (auto* b = action(GameActions::kGameMove)) addDirections(*b);
    if (auto* b = action(GameActions::kGameMoveStick))
        b->push_back(B::OfStick(0, B::Processing::StickDeadzone));
    if (auto* b = action(GameActions::kGameGotoMenu)) addButtons(*b, Control::Menu);
    if (auto* b = action(GameActions::kGameGotoStats)) addButtons(*b, Control::Stats);
}

// Created with the defaults on first use; nothing is loaded here. The reference is mutable, and
// edits made through it stay out of the input actions until Apply runs.
ControlBindings& CurrentControls::Get() {
    static ControlBindings current = ControlBindings::Defaults();
    return current;
}

void CurrentControls::Apply() {
    // Without an input object, or before it has a player input, the bindings are not copied
    // anywhere, yet the event below still fires. The pictures are refreshed before it so that
    // listeners redraw with the new ones.
    Kavra::KavraInput* input = Kavra::KavraInput::I();
    if (input && input->playerInput) Get().ApplyTo(input->playerInput->actions);
    if (input) input->RefreshGlyphs(Get());
    // Hints show the controls' pictures.
    InputWatcher::onChangePrimaryInput.Invoke();
}

void CurrentControls::Commit() {
    Get().Save();
    Apply();
}

}  // namespace pellix
