#include "input/GameActions.h"

namespace pellix {
namespace {
using B = InputBinding;
using Kind = InputActionKind;

void Add(InputActionMap* map, const char* name, Kind kind, std::initializer_list<B> bindings) {
    InputAction* a = map->AddAction(name, kind);
    a->bindings.assign(bindings.begin(), bindings.end());
}
}  // namespace

void GameActions::Build(InputActionAsset& asset) {
    const B arrows = B::OfKeys(Key::Up, Key::Down, Key::Left, Key::Right);
    const B wasd = B::OfKeys(Key::W, Key::S, Key::A, Key::D);

    InputActionMap* menu = asset.AddMap("Menu");
    Add(menu, "Select", Kind::Button,
        {B::OfKey(Key::Return), B::OfKey(Key::KeypadEnter), B::OfKey(Key::Space),
         B::OfPadButton(PadButton::A)});
    Add(menu, "Back", Kind::Button,
        {B::OfKey(Key::Escape), B::OfKey(Key::Backspace), B::OfPadButton(PadButton::B)});
    // The stick steers menus like a d-pad: one direction at a time.
    Add(menu, "Navigate", Kind::Value,
        {arrows, wasd, B::OfDpad(), B::OfStick(0, B::Processing::Cardinal)});
    Add(menu, "CategoryLeft", Kind::Button,
        {B::OfKey(Key::Q), B::OfKey(Key::PageUp), B::OfPadButton(PadButton::LeftShoulder)});
    Add(menu, "CategoryRight", Kind::Button,
        {B::OfKey(Key::E), B::OfKey(Key::PageDown), B::OfPadButton(PadButton::RightShoulder)});
    Add(menu, "Cancel", Kind::Button,
        {B::OfKey(Key::Escape), B::OfKey(Key::Backspace), B::OfPadButton(PadButton::B)});
    Add(menu, "ScrollY", Kind::Value, {B::OfMouseWheel(), B::OfStickY(1)});

    InputActionMap* game = asset.AddMap("Game");
    Add(game, "Toggle Preview", Kind::Button,
        {B::OfKey(Key::LeftShift), B::OfKey(Key::RightShift),
         B::OfPadButton(PadButton::LeftShoulder), B::OfPadButton(PadButton::RightShoulder),
         B::OfPadAxisButton(PadAxis::TriggerLeft), B::OfPadAxisButton(PadAxis::TriggerRight)});
    Add(game, "Move", Kind::Value, {arrows, wasd, B::OfDpad()});
    Add(game, "Move Stick", Kind::Value, {B::OfStick(0, B::Processing::StickDeadzone)});
    Add(game, "Goto Menu", Kind::Button, {B::OfKey(Key::M), B::OfPadButton(PadButton::Start)});
    Add(game, "Goto Stats", Kind::Button, {B::OfKey(Key::Tab), B::OfPadButton(PadButton::Back)});
}

}  // namespace pellix
