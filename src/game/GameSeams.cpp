#include "game/GameSeams.h"

#include "game/Pellix.h"

namespace pellix {

void GameSeams::AfterGameRecorded(Pellix& controller) {
    if (afterGameRecorded) {
        afterGameRecorded();
        return;
    }
    // Without menus, the next game follows the last one.
    controller.StartGame(true);
}

}  // namespace pellix
