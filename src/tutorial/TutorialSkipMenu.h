#pragma once
// "Leave the tutorial?": "GoBack" returns to the page, "Skip" ends the tutorial at once and the
// board plays on as an ordinary game. Lives in the secondary menu scene, registered as
// "Menus/ConfirmSkipTutorial"; "Menu/Back" during the tutorial opens it.
#include "menus/ConfirmMenu.h"

namespace pellix {

class TutorialSkipMenu : public ConfirmMenu {
public:
    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "TutorialSkipMenu"; }
    static TutorialSkipMenu* Load();

private:
    bool couldMove_ = false;  // the board took moves when the question came up
};

}  // namespace pellix
