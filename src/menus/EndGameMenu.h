#pragma once
// The end-game card: after the 12288 finale a swipe-away card says the top has been reached and
// how long the game took. Swiping it away closes the finale, which then counts the board.
#include "menus/SwipeCardMenu.h"

namespace pellix {

class LetterSpacer;

class EndGameMenu : public SwipeCardMenu {
public:
    LetterSpacer* timeTitle = nullptr;
    LetterSpacer* timeText = nullptr;

    void Awake() override;
    void Activate(Menu* deactivate) override;
    const char* MenuName() const override { return "EndGameMenu"; }
    static EndGameMenu* Load();

protected:
    void Done(Vec2 d) override;

private:
    Routine SlideOut(Vec2 d);
};

}  // namespace pellix
