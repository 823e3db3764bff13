// Tinting the board's cell backgrounds; kept apart from the rules, which never draw.
#include "game/Pellix.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void Pellix::DisableCenter(bool flag) {
    disableCenter = flag;
    for (int x = 0; x < gridSize; ++x) {
        for (int y = 1; y <= gridSize - 2; ++y) {
            TwoDeeSprite* background = GetSlot(x, y).twodee;
            if (background == nullptr) continue;
            background->color = flag ? Color(0, 0, 0, 0) : Color::White();
            background->Commit();
        }
    }
}

}  // namespace pellix
