#pragma once
// The finale's scene data: the white overlay, the big card with its ring of rays, the small
// cards' template and the choir.
namespace pellix {

class Ending;
class GameObject;

// Adds the finale under `root`; it installs itself as the controller's finale when it wakes.
Ending* AddEnding(GameObject* root);

}  // namespace pellix
