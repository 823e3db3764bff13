// The player's controls: rebinding, clashes refused, reserved keys, stored values read back or
// found damaged, the reset, and the action set following the bindings.
#include "input/ControlBindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/RawInput.h"
#include "input/ActionGlyphData.h"
#include "input/GameActions.h"
#include "input/InputAction.h"

namespace pellix {
namespace {

using Outcome = ControlBindings::Outcome;
using P = PadInput;

// One attempt to rebind a control, starting from the defaults. With a key set, pad is not used.
// Where no other control stands in the way, other is Count.
struct BindCase {
    const char* what;
    Control control;
    Key key;      // Unknown: a pad case
    PadInput pad;
    Outcome outcome;
    Control other;  // the holder, for a clash
};

// The outcomes depend on the default bindings and on where a control is used. Select can take M
// although Menu has it, because one works in menus and the other in the game. Directions work in
// both, so Down cannot take Q from PagePrevious and Menu cannot take the Left key.
const BindCase kBindCases[] = {
    {"a free key", Control::Menu, Key::P, {}, Outcome::Bound, Control::Count},
    {"the key it has alone", Control::Stats, Key::Tab, {}, Outcome::Unchanged, Control::Count},
    {"one of its own keys", Control::Up, Key::W, {}, Outcome::Bound, Control::Count},
    {"a game key held by a direction", Control::Menu, Key::Left, {}, Outcome::Clash, Control::Left},
    {"a menu key held by Back", Control::Select, Key::Backspace, {}, Outcome::Clash, Control::Back},
    {"a direction takes a menu key", Control::Down, Key::Q, {}, Outcome::Clash,
     Control::PagePrevious},
    {"a game key for a menu control", Control::Select, Key::M, {}, Outcome::Bound, Control::Count},
    {"the full-screen key", Control::Menu, Key::F11, {}, Outcome::Reserved, Control::Count},
    {"the screenshot key", Control::Back, Key::F12, {}, Outcome::Reserved, Control::Count},
    {"a free pad button", Control::Menu, Key::Unknown, P::Of(PadButton::Y), Outcome::Bound,
     Control::Count},
    {"a pad button held by Back", Control::PageNext, Key::Unknown, P::Of(PadButton::B),
     Outcome::Clash, Control::Back},
    {"a shoulder shared by game and menu", Control::Menu, Key::Unknown,
     P::Of(PadButton::LeftShoulder), Outcome::Clash, Control::Preview},
    {"a menu button for a game control", Control::Preview, Key::Unknown, P::Of(PadButton::A),
     Outcome::Bound, Control::Count},
    {"a trigger for a direction", Control::Up, Key::Unknown, P::Trigger(PadAxis::TriggerLeft),
     Outcome::Reserved, Control::Count},
    {"a trigger for a button control", Control::Stats, Key::Unknown,
     P::Trigger(PadAxis::TriggerRight), Outcome::Clash, Control::Preview},
};

TEST(ControlBindings, RebindingATableOfCases) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(c.what);
        ControlBindings b = ControlBindings::Defaults();
        // A copy to compare with, since BindKey and BindPad change b itself.
        const ControlBindings before = b;
        const bool pad = c.key == Key::Unknown;
        const auto r = pad ? b.BindPad(c.control, c.pad) : b.BindKey(c.control, c.key);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.other, c.other);
        // A new binding replaces the whole list instead of adding to it. Up starts with the Up key
        // and W, so binding W leaves it with W alone, and that counts as Bound. Stats has only
        // Tab, so binding Tab again is Unchanged.
        if (c.outcome == Outcome::Bound) {
            if (pad)
                EXPECT_EQ(b.Of(c.control).pads, std::vector<PadInput>{c.pad});
            else
                EXPECT_EQ(b.Of(c.control).keys, std::vector<Key>{c.key});
            // Only that control's keys (or buttons) changed.
            for (int i = 0; i < kControlCount; ++i) {
                const auto other = static_cast<Control>(i);
                if (other == c.control) {
                    // In a pad case the control's own keys must be as before, because BindPad
                    // replaces only its buttons.
                    EXPECT_EQ(pad ? b.Of(other).keys : std::vector<Key>{},
                              pad ? before.Of(other).keys : std::vector<Key>{});
                    continue;
                }
                EXPECT_EQ(b.Of(other), before.Of(other)) << ControlBindings::Name(other);
            }
        } else {
            EXPECT_EQ(b, before) << "a refused or unchanged binding leaves everything as it was";
        }
    }
}

TEST(ControlBindings, TheDefaultsHaveNoClashAndResetRestoresThem) {
    ControlBindings b = ControlBindings::Defaults();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        // The second argument is the control that asks, and its own hold on the key does not
        // count. Count as the answer means that no other control is in its way.
        for (Key k : b.Of(c).keys) EXPECT_EQ(b.HolderOfKey(k, c), Control::Count) << KeyName(k);
        for (PadInput p : b.Of(c).pads) EXPECT_EQ(b.HolderOfPad(p, c), Control::Count) << p.Name();
    }
    // Changes one key and one button, so that Reset has both kinds to restore.
    ASSERT_EQ(b.BindKey(Control::Select, Key::K).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindPad(Control::Back, P::Of(PadButton::X)).outcome, Outcome::Bound);
    ASSERT_NE(b, ControlBindings::Defaults());
    b.Reset();
    EXPECT_EQ(b, ControlBindings::Defaults());
}

// Stored strings and what loading makes of them for one control. An entry is named after the
// control and ends in _Keys or _Pad; where it is absent the default applies.
struct StoredCase {
    const char* what;
    std::map<std::string, std::string> store;
    Control control;
    std::vector<Key> keys;       // what the control has after the load
    std::vector<PadInput> pads;
    // Counts reports and not bad names: the two empty names in "Tab||" give one, while F12 and
    // leftx, in separate entries, give two.
    size_t damaged;
};

// The bar separates names, so "Left Ctrl|Right Alt" gives two keys. An entry that cannot be read
// leaves the control with its default. The last case differs: P is a good name for Menu and for
// Stats, but both cannot have it, so the load goes back to the defaults and reports one problem.
const std::vector<StoredCase>& StoredCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<StoredCase> cases = {
        {"nothing stored", {}, Control::Menu, {Key::M}, {P::Of(PadButton::Start)}, 0},
        {"a rebound key and button",
         {{"Controls_Menu_Keys", "P"}, {"Controls_Menu_Pad", "y"}},
         Control::Menu,
         {Key::P},
         {P::Of(PadButton::Y)},
         0},
        {"names with spaces and a trigger",
         {{"Controls_Preview_Keys", "Left Ctrl|Right Alt"}, {"Controls_Preview_Pad", "righttrigger"}},
         Control::Preview,
         {Key::LeftCtrl, Key::RightAlt},
         {P::Trigger(PadAxis::TriggerRight)},
         0},
        {"an unknown key name",
         {{"Controls_Menu_Keys", "Hyperspace"}},
         Control::Menu,
         {Key::M},
         {P::Of(PadButton::Start)},
         1},
        {"a reserved key and a stick axis",
         {{"Controls_Up_Keys", "F12"}, {"Controls_Up_Pad", "leftx"}},
         Control::Up,
         {Key::Up, Key::W},
         {P::Of(PadButton::DpadUp)},
         2},
        {"an empty name in the list",
         {{"Controls_Stats_Keys", "Tab||"}},
         Control::Stats,
         {Key::Tab},
         {P::Of(PadButton::Back)},
         1},
        {"sound values that clash: every default",
         {{"Controls_Menu_Keys", "P"}, {"Controls_Stats_Keys", "P"}},
         Control::Menu,
         {Key::M},
         {P::Of(PadButton::Start)},
         1},
    };
    return cases;
}

TEST(ControlBindings, StoredValuesAreReadBackOrFoundDamaged) {
    for (const StoredCase& c : StoredCases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> damaged;
        // The loader asks for each value through a callback, so a map can take the place of the
        // real store.
        const ControlBindings b = ControlBindings::FromStored(
            [&c](const std::string& key) {
                // Uses find because c is const, and operator[] would need to insert a missing
                // entry.
                const auto it = c.store.find(key);
                return it == c.store.end() ? std::string() : it->second;
            },
            &damaged);
        EXPECT_EQ(b.Of(c.control).keys, c.keys);
        EXPECT_EQ(b.Of(c.control).pads, c.pads);
        EXPECT_EQ(damaged.size(), c.damaged);
    }
}

TEST(ControlBindings, WhatIsStoredReadsBackTheSame) {
    ControlBindings b = ControlBindings::Defaults();
    ASSERT_EQ(b.BindKey(Control::Up, Key::I).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindKey(Control::PageNext, Key::Comma).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindPad(Control::Preview, P::Trigger(PadAxis::TriggerLeft)).outcome,
              Outcome::Bound);
    std::map<std::string, std::string> store;
    // ToStored hands out names and values through one callback and FromStored asks for them
    // through another; the map between them is the only link.
    b.ToStored([&store](const std::string& k, const std::string& v) { store[k] = v; });
    EXPECT_EQ(store["Controls_Up_Keys"], "I");
    // operator[] answers with an empty string for a name that was never written, so this holds
    // whether the entry was left out or written empty.
    EXPECT_EQ(store["Controls_Menu_Keys"], "") << "a control at its default stores nothing";
    std::vector<std::string> damaged;
    // Compares the complete set of bindings, so the controls left at their defaults must survive
    // the round trip as well as the three changed ones.
    EXPECT_EQ(ControlBindings::FromStored([&store](const std::string& k) { return store[k]; },
                                          &damaged),
              b);
    EXPECT_TRUE(damaged.empty());
}

TEST(ControlBindings, TheActionsFollowTheBindings) {
    ControlBindings b = ControlBindings::Defaults();
    ASSERT_EQ(b.BindKey(Control::Up, Key::I).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindPad(Control::Up, P::Of(PadButton::Y)).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindKey(Control::Menu, Key::P).outcome, Outcome::Bound);
    InputActionAsset asset;
    // The asset gets its actions from Build first, then ApplyTo puts the bindings of b on them.
    // The maps are enabled before any input is read.
    GameActions::Build(asset);
    b.ApplyTo(asset);
    for (auto& m : asset.maps()) m->Enable();
    InputAction* move = asset.FindAction(GameActions::kGameMove);
    InputAction* nav = asset.FindAction(GameActions::kMenuNavigate);
    InputAction* menu = asset.FindAction(GameActions::kGameGotoMenu);
    RawInput& in = RawInput::Get();
    // RawInput is a single shared object. It is reset here and again at the end, so that held keys
    // and the test pad do not pass from one test to another.
    in.Reset();
    constexpr int kPad = 7;
    in.PadConnected(kPad, "Test Pad");
    const std::vector<int> pads{kPad};
    // Refresh lets the actions take in the input as it stands, and only then does BeginFrame open
    // the next frame. Each press and each release needs a call of its own before its result can be
    // read.
    auto frame = [&] {
        asset.Refresh(in, pads);
        in.BeginFrame();
    };

    // One key or button and what it must do while held. press takes true for down and false for
    // up; move is the expected direction, and menu says whether the menu action is on.
    struct Press {
        const char* what;
        std::function<void(bool)> press;
        Vec2 move;
        bool menu;
    };
    const Press presses[] = {
        {"the new up key", [&](bool d) { d ? in.KeyDown(Key::I) : in.KeyUp(Key::I); }, {0, 1},
         false},
        {"the old up key", [&](bool d) { d ? in.KeyDown(Key::Up) : in.KeyUp(Key::Up); }, {0, 0},
         false},
        {"a kept direction", [&](bool d) { d ? in.KeyDown(Key::A) : in.KeyUp(Key::A); }, {-1, 0},
         false},
        {"the new up button", [&](bool d) { in.PadButtonChange(kPad, PadButton::Y, d); }, {0, 1},
         false},
        {"the old up button", [&](bool d) { in.PadButtonChange(kPad, PadButton::DpadUp, d); },
         {0, 0}, false},
        {"the new menu key", [&](bool d) { d ? in.KeyDown(Key::P) : in.KeyUp(Key::P); }, {0, 0},
         true},
        {"the old menu key", [&](bool d) { d ? in.KeyDown(Key::M) : in.KeyUp(Key::M); }, {0, 0},
         false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        p.press(true);
        frame();
        EXPECT_FLOAT_EQ(move->ReadVector().x, p.move.x);
        EXPECT_FLOAT_EQ(move->ReadVector().y, p.move.y);
        EXPECT_FLOAT_EQ(nav->ReadVector().y, p.move.y) << "menus steer with the same directions";
        EXPECT_EQ(menu->IsPressed(), p.menu);
        // The release gets its own frame, so the next case starts with nothing held.
        p.press(false);
        frame();
    }
    in.Reset();
}

TEST(ControlBindings, TheHintsShowTheBoundKeysAndButtons) {
    ControlBindings b = ControlBindings::Defaults();
    // While the directions have their defaults, one picture stands for the four of them: the arrow
    // keys or the whole d-pad.
    EXPECT_EQ(ActionGlyphData::Keyboard(b).Find(InputActionType::Move), "glyph_kb_arrows");
    EXPECT_EQ(ActionGlyphData::Xbox(b).Find(InputActionType::Move), "glyph_xbox_dpad");
    ASSERT_EQ(b.BindKey(Control::Select, Key::K).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindKey(Control::Up, Key::I).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindKey(Control::Preview, Key::RightCtrl).outcome, Outcome::Bound);
    ASSERT_EQ(b.BindPad(Control::Menu, P::Of(PadButton::Y)).outcome, Outcome::Bound);
    // The right trigger already belongs to Preview, as the clash with Stats in the table of cases
    // shows, but the left shoulder does too. Reducing the two to one is a change, so the outcome
    // is Bound and not Unchanged.
    ASSERT_EQ(b.BindPad(Control::Preview, P::Trigger(PadAxis::TriggerRight)).outcome,
              Outcome::Bound);
    // With Left away from the d-pad, one picture no longer covers the four directions. The generic
    // set then shows the button of Up for Move.
    ASSERT_EQ(b.BindPad(Control::Left, P::Of(PadButton::X)).outcome, Outcome::Bound);
    struct Hint {
        ActionGlyphData set;
        InputActionType action;
        const char* picture;
    };
    // The sets are made from b here, after the last binding. Retry shares Select's key, so both
    // show K. Right Ctrl gets a picture that names no side. The same button Y appears as y on Xbox
    // and as a triangle on DualSense, and the keyboard hint for the menu stays M because only its
    // button was rebound.
    const Hint hints[] = {
        {ActionGlyphData::Keyboard(b), InputActionType::Select, "glyph_kb_K"},
        {ActionGlyphData::Keyboard(b), InputActionType::Retry, "glyph_kb_K"},
        {ActionGlyphData::Keyboard(b), InputActionType::Move, "glyph_kb_I"},
        {ActionGlyphData::Keyboard(b), InputActionType::Preview, "glyph_kb_ctrl"},
        {ActionGlyphData::Keyboard(b), InputActionType::GotoMenu, "glyph_kb_M"},
        {ActionGlyphData::Xbox(b), InputActionType::GotoMenu, "glyph_xbox_y"},
        {ActionGlyphData::DualSense(b), InputActionType::GotoMenu, "glyph_ps_triangle"},
        {ActionGlyphData::DualSense(b), InputActionType::Preview, "glyph_ps_r2"},
        {ActionGlyphData::Generic(b), InputActionType::Move, "glyph_pad_dpad_up"},
        {ActionGlyphData::SteamDeck(b), InputActionType::Select, "glyph_deck_a"},
    };
    for (const Hint& h : hints)
        EXPECT_EQ(h.set.Find(h.action), h.picture) << h.set.name << " " << int(h.action);
}

}  // namespace
}  // namespace pellix
