#pragma once
// The post-game screens as scene data: the new-card screen and the end-game card (built in the
// main scene and registered with the loader), and the name entry's plaque (a resource built on
// first use), with the layout that fits them to the view.
namespace pellix {

class GameObject;
class Pellix;

void BuildPostGameMenus(GameObject* root, Pellix* controller);

}  // namespace pellix
