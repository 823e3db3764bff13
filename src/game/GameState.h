#pragma once
// The session controller's state.

namespace pellix {

enum class GameState : int {
    PLAYING = 0,
    LOST = 1,  // the game is over and being counted
    MENU = 2,
    HOLD = 3,  // the game is frozen behind a menu
};

constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::PLAYING:
            return "PLAYING";
        case GameState::LOST:
            return "LOST";
        case GameState::MENU:
            return "MENU";
        case GameState::HOLD:
            return "HOLD";
    }
    return "UNKNOWN";
}

}  // namespace pellix
