#pragma once
// The player's input component: owns the game's action set and which pads are paired with the
// player. The keyboard and mouse always belong to the player; pads only while paired.
#include <vector>

#include "engine/Component.h"
#include "input/InputAction.h"

namespace pellix {

class PlayerInput : public Component {
public:
    PlayerInput();  // builds the game's action set with both maps enabled

    InputActionAsset actions;

    const std::vector<int>& pairedPads() const { return pairedPads_; }
    bool IsPaired(int padId) const;
    bool PairPad(int padId);    // false when already paired
    bool UnpairPad(int padId);  // false when it was not paired

    // Reads every action from this frame's raw device state.
    void Refresh();

private:
    std::vector<int> pairedPads_;
};

}  // namespace pellix
