#pragma once
// What the title screen needs of the tutorial: the object built from the "Tutorial" resource
// carries a component with this interface. Until the tutorial exists, "Tutorial" starts a game.
namespace pellix {

class Menu;

class TutorialEntry {
public:
    virtual ~TutorialEntry() = default;
    // Gets the board ready; `firstRun` when start-up opens the game with it.
    virtual void Prep(bool firstRun) = 0;
    virtual void Begin(Menu* previous) = 0;
};

}  // namespace pellix
