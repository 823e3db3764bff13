// The abandon-game question, and the back keys all confirmation dialogs share.
#include "menus/ConfirmMenu.h"

#include "game/Pellix.h"
#include "input/KavraInput.h"
#include "menus/MainMenu.h"
#include "menus/MenuPaths.h"

namespace pellix {

void ConfirmMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kConfirmQuit);
}

ConfirmMenu* ConfirmMenu::Load() {
    return dynamic_cast<ConfirmMenu*>(Registered(MenuPaths::kConfirmQuit));
}

void ConfirmMenu::MapBackKeys(const char* onBack, const char* onEscape) {
    if (!activated || CameraMoving()) return;
    // Escape is also bound to "Menu/Back" on the desktop; as the device's back key it answers
    // first, so Escape twice from the "more" menu still closes the game.
    if (BackKeyDown())
        OnPress(onEscape);
    else if (Kavra::KavraInput::IsActionDown("Menu/Back"))
        OnPress(onBack);
}

void ConfirmMenu::Update() {
    Menu::Update();
    MapBackKeys("GoBack", "GoBack");
}

void ConfirmMenu::OnPress(const std::string& button) {
    if (button == "GoBack") {
        GoBack();
    } else if (button == "Quit") {
        Pellix::SetInProgress(false);
        Pellix* p = Pellix::I();
        if (p && p->ui.mainMenu) p->ui.mainMenu->Activate(this);
    }
}

}  // namespace pellix
