/*
 * Builds the action set with its maps enabled, keeps the ids of paired pads free of duplicates,
 * and passes that list to every action refresh.
 */
#include "input/PlayerInput.h"

#include <algorithm>

#include "input/GameActions.h"

namespace pellix {

PlayerInput::PlayerInput() {
    GameActions::Build(actions);
    for (auto& m : actions.maps()) m->Enable();
    // Only reserves room; a ninth pad still fits.
    pairedPads_.reserve(8);
}

bool PlayerInput::IsPaired(int padId) const {
    return std::find(pairedPads_.begin(), pairedPads_.end(), padId) != pairedPads_.end();
}

bool PlayerInput::PairPad(int padId) {
    if (IsPaired(padId)) return false;
    pairedPads_.push_back(padId);
    return true;
}

bool PlayerInput::UnpairPad(int padId) {
    return std::erase(pairedPads_, padId) > 0;
}

void PlayerInput::Refresh() {
    actions.Refresh(RawInput::Get(), pairedPads_);
}

}  // namespace pellix
