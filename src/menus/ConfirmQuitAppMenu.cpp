// The close-the-game question.
#include "menus/ConfirmQuitAppMenu.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "menus/MenuPaths.h"

namespace pellix {

// Asks before the application ends. Awake registers the dialog under the path Load looks up, and
// Update passes the keys to OnPress as button names.
void ConfirmQuitAppMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kConfirmQuitApp);
}

ConfirmQuitAppMenu* ConfirmQuitAppMenu::Load() {
    return dynamic_cast<ConfirmQuitAppMenu*>(Registered(MenuPaths::kConfirmQuitApp));
}

void ConfirmQuitAppMenu::Update() {
    Menu::Update();
    // The first name answers "Menu/Back", the second Escape, so the two keys differ here.
    MapBackKeys("GoBack", "Quit");
}

void ConfirmQuitAppMenu::OnPress(const std::string& button) {
    if (button == "GoBack") {
        GoBack();
    } else if (button == "Quit") {
        Log::Info("The player closes the game");
        Engine::RequestQuit();
    }
}

}  // namespace pellix
