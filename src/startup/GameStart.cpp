#include "startup/GameStart.h"

#include <string>

#include "engine/Resources.h"
#include "game/Pellix.h"
#include "menus/MainMenu.h"
#include "menus/MenuPaths.h"
#include "menus/TutorialEntry.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "startup/Initialize.h"
#include "startup/Loader.h"

namespace pellix {

void GameStart::Start() {
    if (!controller) return;
    Initialize::gameReady = false;
    const bool resumable = Pellix::InProgress() && StoredBoardHasCards();
    // A stored game without a card on its board is nothing to resume.
    if (Pellix::InProgress() && !resumable) Pellix::SetInProgress(false);
    if (MainMenu* menu = controller->ui.mainMenu) {
        // A player who never finished the tutorial starts with it, once it is built; otherwise
        // the title screen decides: the saved game with its bar, or the title itself.
        if (!Pellix::completedTutorial && Resources::HasBuilder(MenuPaths::kTutorial))
            BeginTutorial();
        else if (!resumable)
            menu->Prep();
        menu->Activate(nullptr);
    } else if (resumable) {
        controller->LoadGame();
    } else {
        controller->StartGame(true);
    }
    StartRoutine(SignIn());
}

void GameStart::BeginTutorial() {
    Loader* loader = Loader::I();
    GameObject* tutorial = loader ? loader->GetGameObject(MenuPaths::kTutorial) : nullptr;
    if (!tutorial) return;
    tutorial->name = "Tutorial";
    for (const auto& c : tutorial->components())
        if (auto* entry = dynamic_cast<TutorialEntry*>(c.get())) {
            entry->Prep(true);
            entry->Begin(nullptr);
            return;
        }
}

bool GameStart::StoredBoardHasCards() {
    LocalSave local;
    for (int i = 0; i < Pellix::kMaxGridLength; ++i)
        if (KaRemember::CryptoInt("Grid" + std::to_string(i)) > 0) return true;
    return false;
}

Routine GameStart::SignIn() {
    co_await WaitSeconds(kSignInDelay);
    if (GooglePlayData* g = GooglePlayData::I()) g->Initialize();
    co_await WaitSeconds(Initialize::kDisappearTime);
    Initialize::gameReady = true;
}

}  // namespace pellix
