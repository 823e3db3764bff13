#pragma once
// Builds the scene object that carries the input layer: the player's actions, the gesture
// recognizer, the action layer and the menu pointer state. Start-up calls it once.
namespace pellix {

class GameObject;

GameObject* CreateInputObject();

}  // namespace pellix
