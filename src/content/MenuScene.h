#pragma once
// The menus of the game as scene data: the loader, the title screen with its bars, title letters
// and buttons, the mid-game bar, the keyboard focus arrow, and the secondary scene "x2Menus"
// holding the confirmation dialogs; a layout component keeps the bars on the view's edges.
namespace pellix {

class GameObject;
class Pellix;

// Builds the menus of the main scene under `root` and registers the secondary menu scene.
void BuildMenus(GameObject* root, Pellix* controller);
// The builder of "x2Menus" (registered by BuildMenus; tests call it directly).
GameObject* BuildSecondaryMenus();

}  // namespace pellix
