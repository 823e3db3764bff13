/*
 * On waking, caches the object's transform and looks up the sprite unless one was already set.
 */
#include "presentation/TileShadow.h"

#include "engine/GameObject.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void TileShadow::Awake() {
    trans = &transform();
    if (!sprite) sprite = gameObject()->GetComponent<TwoDeeSprite>();
}

}  // namespace pellix
