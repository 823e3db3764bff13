/*
 * Creates the "Menu" and "Game" maps with their actions, then lets the controls in force fill in
 * the bindings, so the actions have to exist before ApplyTo runs. A second call on the same asset
 * would add maps of the same names, which FindMap never reaches because it returns the first
 * match.
 */
#include "input/GameActions.h"

#include "input/ControlBindings.h"

namespace pellix {

void GameActions::Build(InputActionAsset& asset) {
    using Kind = InputActionKind;
    InputActionMap* menu = asset.AddMap("Menu");
    menu->AddAction("Select", Kind::Button);
    menu->AddAction("Back", Kind::Button);
    menu->AddAction("Navigate", Kind::Value);
    menu->AddAction("CategoryLeft", Kind::Button);
    menu->AddAction("CategoryRight", Kind::Button);
    menu->AddAction("Cancel", Kind::Button);
    menu->AddAction("ScrollY", Kind::Value);

    InputActionMap* game = asset.AddMap("Game");
    game->AddAction("Toggle Preview", Kind::Button);
    game->AddAction("Move", Kind::Value);
    game->AddAction("Move Stick", Kind::Value);
    game->AddAction("Goto Menu", Kind::Button);
    game->AddAction("Goto Stats", Kind::Button);

    // Which keys and buttons drive them is the player's choice (input/ControlBindings).
    CurrentControls::Get().ApplyTo(asset);
}

}  // namespace pellix
