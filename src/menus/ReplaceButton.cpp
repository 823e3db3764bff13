// Platform pictures for a button.
#include "menus/ReplaceButton.h"

#include "engine/GameObject.h"
#include "menus/SimpleButton.h"

namespace pellix {

void ReplaceButton::Awake() {
    if (!button) button = gameObject()->GetComponent<SimpleButton>();
    if (!button) return;
    button->SetData(&defaultButton);
    button->SetData(&androidButton);
}

}  // namespace pellix
