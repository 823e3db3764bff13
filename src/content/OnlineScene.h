#pragma once
// The online service's screens as scene data: the sign-in screen, the leaderboard screen and
// the achievement screen (in the secondary menu scene), and the hub that opens them.
namespace pellix {

class GameObject;

// Builds the three screens under `root` (the secondary menu scene), where they register.
void BuildOnlineMenus(GameObject* root);
// Adds the online hub to `menus` (the main scene's menus) and the state's "online" member.
void BuildOnlineHub(GameObject* menus);

}  // namespace pellix
