#pragma once
// "Abandon this game?": "GoBack" returns, "Quit" discards the game in progress and shows the
// title screen. Lives in the secondary menu scene, registered as "Menus/ConfirmQuit".
#include "menus/Menu.h"

namespace pellix {

class ConfirmMenu : public Menu {
public:
    ConfirmMenu() { focusNavigation = true; }
    void Awake() override;
    void Update() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "ConfirmMenu"; }
    static ConfirmMenu* Load();

protected:
    // The dialogs' keys: "Menu/Back" and Escape each stand for one of the buttons.
    void MapBackKeys(const char* onBack, const char* onEscape);
};

}  // namespace pellix
