// The question whether to leave the tutorial.
#include "tutorial/TutorialSkipMenu.h"

#include "game/Pellix.h"
#include "menus/MenuPaths.h"
#include "tutorial/Tutorial.h"

namespace pellix {

void TutorialSkipMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kConfirmSkipTutorial);
}

TutorialSkipMenu* TutorialSkipMenu::Load() {
    // The cast gives null when the menu registered under this path is of another type.
    return dynamic_cast<TutorialSkipMenu*>(Registered(MenuPaths::kConfirmSkipTutorial));
}

void TutorialSkipMenu::Activate(Menu* deactivate) {
    // The board waits behind the question.
    couldMove_ = Pellix::canMove;
    // The flag must be saved before it is cleared, or "GoBack" would put back false instead of the
    // earlier state.
    Pellix::canMove = false;
    ConfirmMenu::Activate(deactivate);
}

void TutorialSkipMenu::Update() {
    Menu::Update();
    MapBackKeys("GoBack", "GoBack");
}

void TutorialSkipMenu::OnPress(const std::string& button) {
    if (button == "GoBack") {
        Pellix::canMove = couldMove_;
        GoBack();
    } else if (button == "Skip") {
        // The question closes first, then the tutorial is told to skip; with no Tutorial instance
        // the button only goes back.
        GoBack();
        if (Tutorial* t = Tutorial::I()) t->Skip();
    }
}

}  // namespace pellix
