#pragma once
// The main scene of the game: the services (started by startup/Initialize), camera, and the
// board with its cells, card views, next-card preview, score and hint lines, game-over title,
// stamps and confetti, laid out for any window shape.
#include <string>

namespace pellix {

class GameObject;

// `palette` "day" or "night" overrides (and stores) the player's choice; empty keeps it.
GameObject* BuildGameScene(const std::string& palette = "");

}  // namespace pellix
