#pragma once
// Begins the session once every object of the scene has woken: resumes the stored game when its
// board holds cards, or deals a new one; signs in to the online service a moment later.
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
    Routine SignIn();
};

}  // namespace pellix
