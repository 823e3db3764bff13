#pragma once
// The online service's side of the controller's socket and of the menus: achievements go to
// the service, the "more" menu's and the statistics screen's buttons open our leaderboard and
// achievement screens (signing in first when needed), and the local service's interactive
// sign-in asks the player on our sign-in screen. Installed while it lives.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OnlineService.h"
#include "game/GameSeams.h"

namespace pellix {

class Menu;

class OnlineHub : public Component, public OnlineSeam, public SignInPrompt {
public:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void EarnAchievement(const std::string& name) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    void Ask(std::vector<OnlinePlayer> players, std::function<void(SignInChoice)> answer) override;

    static OnlineHub* I() { return instance_; }
    // The state's "online" member.
    static std::string StateJson();

private:
    // A screen waits for a quiet moment: the menu scene loaded, the camera at rest, a menu
    // showing (the title screen or the "more" menu and those after it), never mid-game.
    static bool Quiet();
    void Open(const char* path);
    // Opens the screen of `path` at the next quiet moment; during play that moment is made.
    void OpenSoon(const char* path);
    const char* pendingScreen_ = nullptr;  // asked for while signed out: opens on sign-in
    const char* openNext_ = nullptr;       // to open at the next quiet moment
    bool askPending_ = false;
    bool loadAsked_ = false;
    std::vector<OnlinePlayer> askPlayers_;
    std::function<void(SignInChoice)> askAnswer_;
    int loginListener_ = 0;
    static inline OnlineHub* instance_ = nullptr;
};

}  // namespace pellix
