#pragma once
// "Close the game?": "GoBack" returns, "Quit" ends the application (Escape answers "Quit", so
// Escape twice from the "more" menu closes the game). Registered as "Menus/ConfirmQuitApp".
#include "menus/ConfirmMenu.h"

namespace pellix {

class ConfirmQuitAppMenu : public ConfirmMenu {
public:
    void Awake() override;
    void Update() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "ConfirmQuitAppMenu"; }
    static ConfirmQuitAppMenu* Load();
};

}  // namespace pellix
