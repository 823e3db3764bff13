#pragma once
// The keys and pad buttons of the game's actions as the player has set them: eleven controls,
// each with its keys and its pad buttons, rebound one at a time with clashes refused, kept in
// device-local keys of the store, and turned into the bindings of the action set.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/RawInput.h"

namespace pellix {

class InputActionAsset;

enum class Control : uint8_t {
    Up,
    Down,
    Left,
    Right,
    Preview,
    Menu,
    Stats,
    Select,
    Back,
    PagePrevious,
    PageNext,
    Count
};
constexpr int kControlCount = static_cast<int>(Control::Count);

// A pad button, or a trigger read as a button.
struct PadInput {
    PadButton button = PadButton::Count;
    PadAxis trigger = PadAxis::Count;

    static PadInput Of(PadButton b) { return {b, PadAxis::Count}; }
    static PadInput Trigger(PadAxis a) { return {PadButton::Count, a}; }
    bool valid() const { return button != PadButton::Count || trigger != PadAxis::Count; }
    // SDL's game-controller names: "a", "dpup", "lefttrigger" …; FromName of anything else is
    // not valid.
    std::string Name() const;
    static PadInput FromName(const std::string& name);
    bool operator==(const PadInput&) const = default;
};

class ControlBindings {
public:
    struct Binding {
        std::vector<Key> keys;
        std::vector<PadInput> pads;
        bool operator==(const Binding&) const = default;
    };
    enum class Outcome { Bound, Unchanged, Clash, Reserved };
    struct Result {
        Outcome outcome = Outcome::Bound;
        Control other = Control::Count;  // the control that holds it already, for a clash
    };

    static ControlBindings Defaults();
    const Binding& Of(Control c) const { return bindings_[static_cast<size_t>(c)]; }

    // The control's keys (or pad buttons) become just this one. Refused when another control
    // that can be active at the same time holds it, or the key belongs to the window (F11, F12).
    Result BindKey(Control c, Key key);
    Result BindPad(Control c, PadInput pad);
    void Reset() { *this = Defaults(); }
    // Which control of the same scope holds this key or button (Count: none).
    Control HolderOfKey(Key key, Control except) const;
    Control HolderOfPad(PadInput pad, Control except) const;

    // One store key per control and kind ("Controls_Up_Keys", "Controls_Up_Pad"); values are
    // names joined by "|", as scripts spell keys and SDL spells pad buttons.
    static std::string StoreKey(Control c, bool pad);
    // Reads every stored value through `read` (empty: not stored, the default holds). A damaged
    // value (an unknown name, a reserved key, nothing at all) leaves that control at its
    // default and is listed in `damaged`; bindings that would clash fall back to the defaults.
    static ControlBindings FromStored(const std::function<std::string(const std::string&)>& read,
                                      std::vector<std::string>* damaged);
    // Writes every value; a control at its default writes the empty value.
    void ToStored(const std::function<void(const std::string&, const std::string&)>& write) const;

    // On the store: device-local keys (what suits one keyboard and pad need not suit another).
    static ControlBindings Load();
    void Save() const;

    // The bindings of every action of the game's set, replaced from these controls (the actions
    // themselves stay, so whoever listens to them keeps listening).
    void ApplyTo(InputActionAsset& asset) const;

    // "Up", "Preview", "PagePrevious" …: the store's and the state's spelling.
    static const char* Name(Control c);
    static bool Reserved(Key key);
    // Game controls and menu controls may share a key (LB previews in a game and pages in the
    // menus); the four directions serve both.
    static bool SameScope(Control a, Control b);

    bool operator==(const ControlBindings&) const = default;

private:
    std::array<Binding, kControlCount> bindings_{};
};

// The bindings in force: loaded at start, changed by the controls page.
struct CurrentControls {
    static ControlBindings& Get();
    // Applies them to the player's actions (and the hints).
    static void Apply();
    // Saves them and applies them.
    static void Commit();
};

}  // namespace pellix
