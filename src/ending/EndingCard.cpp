// One card of the finale: its transform and picture.
#include "ending/EndingCard.h"

#include "engine/GameObject.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void EndingCard::FindParts() {
    if (!gameObject()) return;
    trans = &transform();
    if (!sprite) sprite = gameObject()->GetComponentInChildren<TwoDeeSprite>(true);
}

}  // namespace pellix
