#include "input/InputSetup.h"

#include "engine/GameObject.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "input/MenuNavigation.h"
#include "input/PlayerInput.h"

namespace pellix {

GameObject* CreateInputObject() {
    GameObject* o = GameObject::Create("Input");
    o->dontDestroyOnLoad = true;
    // The action layer finds the player's actions on its own object, so they come first.
    o->AddComponent<PlayerInput>();
    o->AddComponent<KaInput>();
    o->AddComponent<KavraInput>();
    o->AddComponent<MenuNavigation>();
    return o;
}

}  // namespace pellix
