#include "startup/GameStart.h"

#include <string>

#include "game/Pellix.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix {

void GameStart::Start() {
    if (!controller) return;
    if (Pellix::InProgress() && StoredBoardHasCards())
        controller->LoadGame();
    else
        controller->StartGame(true);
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
}

}  // namespace pellix
