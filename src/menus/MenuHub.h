#pragma once
// The menus' side of the controller's socket: the mid-game bar follows the game (shown when a
// game starts, hidden when the board is left, fleeing when it ends); and the buttons' clicks
// through the sound pool. Installed while it lives.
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
    void Click(float volume) override;
    void DeepClick(float volume) override;
};

}  // namespace pellix
