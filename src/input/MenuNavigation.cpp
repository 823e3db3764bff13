/*
 * Works out whether the focus pointer counts as active, and hides it at startup.
 */
#include "input/MenuNavigation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace pellix {

bool MenuNavigation::isArrowActive() const {
    // Without an installed hook the camera counts as still.
    const bool moving = cameraMoving && cameraMoving();
    return onIndex != -1 && !moving && usedGamepadOrKeyboard;
}

void MenuNavigation::Awake() {
    KaSingleton<MenuNavigation>::Awake();
    if (I() != this) return;
    if (arrow && arrow->gameObject()) arrow->gameObject()->SetActive(false);
}

}  // namespace pellix
