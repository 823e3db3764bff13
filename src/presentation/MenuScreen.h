#pragma once
// A screen the camera travels to: it lies in the direction `moveDir` from the screen before it,
// can be told that the screen shape changed, and is switched off half-way through a travel away
// from it. Menus derive from it; the camera needs nothing else of them.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace pellix {

class MenuScreen : public Component {
public:
    MenuScreen() = default;
    MenuScreen(const MenuScreen& o) : Component(o), moveDir(o.moveDir) {}

    // Travel direction that brings this screen into view; longer than 1: no travel.
    Vec3 moveDir{};

    virtual void Resize() {}
    virtual void Deactivate() { gameObject()->SetActive(false); }
};

}  // namespace pellix
