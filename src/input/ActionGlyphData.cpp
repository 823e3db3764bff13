/*
 * Works out which texture name stands for each action on a keyboard or a pad family, following the
 * given bindings. Keyboard and MakePad each hand Make a function from control to picture, built on
 * KeyPicture or PadPicture and looking at the first bound input alone. Make calls it for the
 * control behind each action and fills the pairs that Find searches later. The finished set holds
 * plain strings and no link to the bindings, so it has to be made again after they change.
 */
#include "input/ActionGlyphData.h"

#include <array>
#include <functional>

#include "engine/Log.h"

namespace pellix {
namespace {
using T = InputActionType;

// The pictures' names of the keys that are not a letter, a digit or F1 … F10.
struct KeyToken {
    Key key;
    const char* token;
};
// The left and right keys of a modifier share one token, as do Return and KeypadEnter, so they
// show the same picture. A key found neither here nor in KeyPicture's ranges has none.
constexpr KeyToken kKeyTokens[] = {
    {Key::Left, "left"},          {Key::Right, "right"},         {Key::Up, "up"},
    {Key::Down, "down"},          {Key::Space, "space"},         {Key::Return, "enter"},
    {Key::KeypadEnter, "enter"},  {Key::Escape, "escape"},       {Key::Backspace, "backspace"},
    {Key::Tab, "tab"},            {Key::Delete, "delete"},       {Key::Home, "home"},
    {Key::End, "end"},            {Key::PageUp, "pageup"},       {Key::PageDown, "pagedown"},
    {Key::LeftShift, "shift"},    {Key::RightShift, "shift"},    {Key::LeftCtrl, "ctrl"},
    {Key::RightCtrl, "ctrl"},     {Key::LeftAlt, "alt"},         {Key::RightAlt, "alt"},
    {Key::Minus, "minus"},        {Key::Equals, "equals"},       {Key::Comma, "comma"},
    {Key::Period, "period"},      {Key::Slash, "slash"},
};

// Each pad family's names of the buttons, in PadButton order up to the d-pad (Guide and the
// extra buttons have no picture), then the left and right triggers.
struct PadSet {
    // Both the name PadPicture looks a family up by and a part of its texture names.
    const char* set;
    // Indexed with the PadButton value itself, so entries must keep the enum's order. The empty
    // string marks a button without a picture and has to stay, or the names after it would shift
    // by one.
    std::array<const char*, 15> buttons;  // A … DpadRight
    const char* triggers[2];
};
constexpr PadSet kPadSets[] = {
    {"xbox",
     {"a", "b", "x", "y", "view", "", "menu", "lstick", "rstick", "lb", "rb", "dpad_up",
      "dpad_down", "dpad_left", "dpad_right"},
     {"lt", "rt"}},
    {"ps",
     {"cross", "circle", "square", "triangle", "create", "", "options", "lstick", "rstick", "l1",
      "r1", "dpad_up", "dpad_down", "dpad_left", "dpad_right"},
     {"l2", "r2"}},
    {"deck",
     {"a", "b", "x", "y", "view", "", "menu", "lstick", "rstick", "l1", "r1", "dpad_up",
      "dpad_down", "dpad_left", "dpad_right"},
     {"l2", "r2"}},
    {"pad",
     {"south", "east", "west", "north", "select", "", "start", "lstick", "rstick", "lshoulder",
      "rshoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right"},
     {"ltrigger", "rtrigger"}},
};

template <typename V>
typename V::value_type FirstOr(const V& v, typename V::value_type none) {
    return v.empty() ? none : v.front();
}

// Compares the first key of each direction alone: W, S, A and D may follow as second keys, as in
// the defaults, and the arrows still count. Moving a single direction elsewhere makes this false.
bool DefaultDirections(const ControlBindings& b, Key up, Key down, Key left, Key right) {
    return FirstOr(b.Of(Control::Up).keys, Key::Unknown) == up &&
           FirstOr(b.Of(Control::Down).keys, Key::Unknown) == down &&
           FirstOr(b.Of(Control::Left).keys, Key::Unknown) == left &&
           FirstOr(b.Of(Control::Right).keys, Key::Unknown) == right;
}

bool DpadDirections(const ControlBindings& b) {
    auto first = [&b](Control c) { return FirstOr(b.Of(c).pads, PadInput{}); };
    return first(Control::Up) == PadInput::Of(PadButton::DpadUp) &&
           first(Control::Down) == PadInput::Of(PadButton::DpadDown) &&
           first(Control::Left) == PadInput::Of(PadButton::DpadLeft) &&
           first(Control::Right) == PadInput::Of(PadButton::DpadRight);
}

// Share and Retry are pressed with the confirm control on the post-game screens, so they show
// the select picture; Move shows the whole d-pad or the arrow keys while the four directions
// are theirs, otherwise the up direction's own picture.
ActionGlyphData Make(const char* name, const std::function<std::string(Control)>& picture,
                     const std::string& allDirections) {
    ActionGlyphData d;
    d.name = name;
    const std::string select = picture(Control::Select);
    d.pairs = {
        {T::GotoMenu, picture(Control::Menu)},
        {T::GotoStats, picture(Control::Stats)},
        {T::Back, picture(Control::Back)},
        {T::Share, select},
        {T::Retry, select},
        {T::Select, select},
        {T::Move, allDirections.empty() ? picture(Control::Up) : allDirections},
        {T::Preview, picture(Control::Preview)},
    };
    return d;
}

// The picture function refers to `b` without copying it, which is enough because Make calls it
// before returning and does not keep it. For "ps" with the d-pad in place, Move gets
// "glyph_ps_dpad".
ActionGlyphData MakePad(const char* set, const ControlBindings& b) {
    auto picture = [set, &b](Control c) {
        return ActionGlyphData::PadPicture(set, FirstOr(b.Of(c).pads, PadInput{}));
    };
    return Make(set, picture,
                DpadDirections(b) ? std::string("glyph_") + set + "_dpad" : std::string());
}
}  // namespace

std::string ActionGlyphData::KeyPicture(Key key) {
    const std::string name = KeyName(key);
    // These tests rely on the Key enum holding A to Z, Num0 to Num9 and F1 to F10 as unbroken
    // runs. Such keys use KeyName's text as their token.
    const bool letter = key >= Key::A && key <= Key::Z;
    const bool digit = key >= Key::Num0 && key <= Key::Num9;
    const bool function = key >= Key::F1 && key <= Key::F10;
    if (letter || digit || function) return "glyph_kb_" + name;
    for (const KeyToken& t : kKeyTokens)
        if (t.key == key) return std::string("glyph_kb_") + t.token;
    return {};
}

std::string ActionGlyphData::PadPicture(const std::string& set, PadInput pad) {
    for (const PadSet& s : kPadSets) {
        if (set != s.set) continue;
        const char* name = "";
        if (pad.trigger == PadAxis::TriggerLeft) name = s.triggers[0];
        if (pad.trigger == PadAxis::TriggerRight) name = s.triggers[1];
        // Only an input that is no trigger is looked up as a button, and the size check turns away
        // buttons past the d-pad. A is index 0, so in "ps" it gives "glyph_ps_cross".
        if (pad.trigger == PadAxis::Count && static_cast<size_t>(pad.button) < s.buttons.size())
            name = s.buttons[static_cast<size_t>(pad.button)];
        return *name ? "glyph_" + set + "_" + name : std::string();
    }
    return {};
}

const std::string& ActionGlyphData::Find(InputActionType action) const {
    // Static, so the reference returned on failure outlives the call.
    static const std::string kNone;
    const std::string* found = nullptr;
    int matches = 0;
    // The loop goes on after a match, since a second pair for the same action is an error too and
    // must be counted.
    for (const Pair& p : pairs)
        if (p.action == action) {
            found = &p.sprite;
            ++matches;
        }
    if (matches != 1) {
        Log::Error("ActionGlyphData '" + name + "' has " + std::to_string(matches) +
                   " glyphs for action " + std::to_string(static_cast<int>(action)) +
                   ", expected exactly one");
        return kNone;
    }
    return *found;
}

ActionGlyphData ActionGlyphData::Keyboard(const ControlBindings& b) {
    auto picture = [&b](Control c) { return KeyPicture(FirstOr(b.Of(c).keys, Key::Unknown)); };
    return Make("kb", picture,
                DefaultDirections(b, Key::Up, Key::Down, Key::Left, Key::Right)
                    ? "glyph_kb_arrows"
                    : "");
}
ActionGlyphData ActionGlyphData::Xbox(const ControlBindings& b) {
    return MakePad("xbox", b);
}
ActionGlyphData ActionGlyphData::DualSense(const ControlBindings& b) {
    return MakePad("ps", b);
}
ActionGlyphData ActionGlyphData::SteamDeck(const ControlBindings& b) {
    return MakePad("deck", b);
}
ActionGlyphData ActionGlyphData::Generic(const ControlBindings& b) {
    return MakePad("pad", b);
}

}  // namespace pellix
