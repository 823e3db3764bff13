#pragma once
// Begins the session once every object of the scene has woken: the title screen decides between
// itself and the stored game (without menus the stored game resumes or a new one is dealt);
// signs in to the online service a moment later and then declares the game ready.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace pellix {

class Pellix;

class GameStart : public Component {
public:
    Pellix* controller = nullptr;
    void Start() override;

    // Seconds after the start before signing in, so the first frames stay smooth.
    static constexpr float kSignInDelay = 0.8f;

private:
    static bool StoredBoardHasCards();
    static void BeginTutorial();
    Routine SignIn();
};

}  // namespace pellix
