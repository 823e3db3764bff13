// The clear-the-scores question.
#include "menus/ConfirmDeleteMenu.h"

#include "game/Pellix.h"
#include "menus/ClearMenu.h"
#include "menus/MenuPaths.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"

namespace pellix {

// Asks before the scores are cleared. Awake registers the dialog under the path Load looks up, and
// both back keys choose the answer that clears nothing.
void ConfirmDeleteMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kConfirmDelete);
}

ConfirmDeleteMenu* ConfirmDeleteMenu::Load() {
    return dynamic_cast<ConfirmDeleteMenu*>(Registered(MenuPaths::kConfirmDelete));
}

void ConfirmDeleteMenu::Update() {
    Menu::Update();
    MapBackKeys("GoBack", "GoBack");
}

void ConfirmDeleteMenu::OnPress(const std::string& button) {
    if (button == "Delete") ClearMenu::ClearScores();
    // Returns after the clearing, with ClearMenu::undo already set.
    GoBack();
}

}  // namespace pellix
