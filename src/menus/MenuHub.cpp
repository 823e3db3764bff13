// The menus plugged into the session controller.
#include "menus/MenuHub.h"

#include "menus/MidgameMenu.h"

namespace pellix {

void MenuHub::Awake() {
    GameSeams::Install(static_cast<MenuSeam*>(this));
}

void MenuHub::OnDestroy() {
    GameSeams::Uninstall(static_cast<MenuSeam*>(this));
}

void MenuHub::ShowMidMenu(bool show) {
    if (!midMenu) return;
    if (!show)
        midMenu->HideBar();
    else if (!midMenu->activated)
        midMenu->QuickShow();
}

void MenuHub::FleeMidMenu(bool quick) {
    if (!midMenu) return;
    if (quick)
        midMenu->QuickFlee();
    else
        midMenu->Flee();
}

}  // namespace pellix
