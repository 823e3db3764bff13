// The defaults of the controller's seams that do more than nothing.
#include "game/GameSeams.h"

#include "game/Pellix.h"

namespace pellix {

void MenuSeam::LeaveCountedGame(Pellix& controller) {
    // Without menus: the score is signed with the stored name and the next game follows.
    Pellix::SaveScore();
    controller.StartGame(true);
}

void MenuSeam::ShowEndGameMenu() {
    // Without an end-game card there is nothing to dismiss: the finale goes straight on.
    GameSeams::Ending().End();
}

}  // namespace pellix
