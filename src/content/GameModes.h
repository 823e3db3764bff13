#pragma once
// The game's modes as authored for the controller's `modes` list. Every game plays
// `modes[kPlayedMode]`.
#include <vector>

#include "game/Pellix.h"

namespace pellix::content {

inline constexpr int kPlayedMode = 1;

// Index 0 keeps the construction defaults (the free-merging rules); index 1 is the game.
std::vector<Pellix::Mode> BuildGameModes();

// The settings every game is played with.
Pellix::Settings PlayedSettings();

}  // namespace pellix::content
