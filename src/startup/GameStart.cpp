#include "startup/GameStart.h"

#include <string>

#include "game/Pellix.h"
#include "menus/MainMenu.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "startup/Initialize.h"

namespace pellix {

void GameStart::Start() {
    if (!controller) return;
    Initialize::gameReady = false;
    const bool resumable = Pellix::InProgress() && StoredBoardHasCards();
    // A stored game without a card on its board is nothing to resume.
    if (Pellix::InProgress() && !resumable) Pellix::SetInProgress(false);
    if (MainMenu* menu = controller->ui.mainMenu) {
        // The title screen decides: the saved game with its bar, or the title itself.
        if (!resumable) menu->Prep();
        menu->Activate(nullptr);
    } else if (resumable) {
        controller->LoadGame();
    } else {
        controller->StartGame(true);
    }
    StartRoutine(SignIn());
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
