#include "game/GameSeams.h"

#include "game/Pellix.h"

namespace pellix {

void GameSeams::LeaveCountedGame(Pellix& controller) {
    if (leaveCountedGame) {
        leaveCountedGame();
        return;
    }
    // Without menus: the score is signed with the stored name and the next game follows.
    Pellix::SaveScore();
    controller.StartGame(true);
}

}  // namespace pellix
