#pragma once
// The menus' side of the controller's socket: the mid-game bar follows the game (shown when a
// game starts, hidden when the board is left, fleeing when it ends); and the buttons' clicks
// through the sound pool; the post-game screens (name entry, new card, end-game card) and the
// player's name. Installed while it lives.
#include "engine/Component.h"
#include "game/GameSeams.h"
#include "menus/SimpleButton.h"

namespace pellix {

class MainMenu;
class MidgameMenu;

class MenuHub : public Component, public MenuSeam, public ButtonSounds {
public:
    MenuHub() { frameCalls = false; }
    MainMenu* mainMenu = nullptr;
    MidgameMenu* midMenu = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void ShowMidMenu(bool show) override;
    void FleeMidMenu(bool quick) override;
    // After a counted game: the name entry, or, when "Autosign" is on, a name is stored and the
    // score is no record, the score is recorded at once and the "more" menu follows.
    void LeaveCountedGame(Pellix& controller) override;
    bool OffersNameEntry() const override;
    void NewCardUpgrade(int rank) override;
    bool NewCardShowing() const override;
    std::string PlayerName() const override;
    void ShowEndGameMenu() override;
    void Click(float volume) override;
    void DeepClick(float volume) override;
};

}  // namespace pellix
