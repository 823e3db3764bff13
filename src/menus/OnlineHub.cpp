// Achievements to the service, our service screens opened at a quiet moment, and the sign-in
// question put to the player.
#include "menus/OnlineHub.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/GameObject.h"
#include "game/Pellix.h"
#include "menus/AchievementMenu.h"
#include "menus/LeaderboardMenu.h"
#include "menus/Menu.h"
#include "menus/MidgameMenu.h"
#include "menus/MenuPaths.h"
#include "menus/SignInMenu.h"
#include "persistence/AchievementHelper.h"
#include "persistence/GooglePlayData.h"
#include "startup/Loader.h"

namespace pellix {
namespace {
// Menus a service screen may open over: the title screen, the "more" menu and its pages, the
// screens of the statistics, and our own.
bool OpensOver(const Menu* m) {
    if (!m) return false;
    const std::string_view name = m->MenuName();  // a view: asked every frame, never copied
    return name == "MainMenu" || name == "MoreMasterMenu" || name == "StatsMenu" ||
           name == "SignInMenu" || name == "LeaderboardMenu" || name == "AchievementMenu";
}
}  // namespace

void OnlineHub::Awake() {
    instance_ = this;
    AchievementHelper::Reset();  // nothing waits from an earlier run
    GameSeams::Install(static_cast<OnlineSeam*>(this));
    Online::Service().SetSignInPrompt(this);
    loginListener_ = GooglePlayData::LoginSucceeded.Add([this] {
        if (pendingScreen_) OpenSoon(pendingScreen_);
        pendingScreen_ = nullptr;
    });
}

void OnlineHub::OnDestroy() {
    GameSeams::Uninstall(static_cast<OnlineSeam*>(this));
    Online::Service().SetSignInPrompt(nullptr);
    GooglePlayData::LoginSucceeded.Remove(loginListener_);
    AchievementHelper::Reset();
    // A question nobody will see is answered, so the service does not wait for it.
    if (askAnswer_) askAnswer_({});
    askAnswer_ = nullptr;
    if (instance_ == this) instance_ = nullptr;
}

bool OnlineHub::Quiet() {
    Loader* l = Loader::I();
    if (!l || !l->IsLoaded(Loader::kMenuScene) || Menu::CameraMoving()) return false;
    return OpensOver(Menu::Latest());
}

void OnlineHub::Update() {
    if (Loader* l = Loader::I(); (askPending_ || openNext_) && l && !loadAsked_ &&
                                 !l->IsLoaded(Loader::kMenuScene)) {
        loadAsked_ = true;  // the screens live in the menu scene: its load starts once
        l->WaitForAsyncLoad(Loader::kMenuScene, [] {});
    }
    if (!Quiet()) return;
    if (askPending_) {
        auto* menu = dynamic_cast<SignInMenu*>(Menu::Registered(MenuPaths::kSignIn));
        askPending_ = false;
        if (!menu) {
            if (askAnswer_) askAnswer_({});
            askAnswer_ = nullptr;
            return;
        }
        menu->Begin(std::move(askPlayers_), std::move(askAnswer_), Menu::Latest());
        askAnswer_ = nullptr;
        return;
    }
    if (openNext_) {
        const char* path = openNext_;
        openNext_ = nullptr;
        Open(path);
    }
}

void OnlineHub::OpenSoon(const char* path) {
    openNext_ = path;
    // Asked for during play (a script's open line): the game pauses as the bar's "Pause" does,
    // and the screen opens over the "more" menu, so Back and Escape lead where they lead from
    // there; waiting instead would spring the screen on the player at the next pause.
    if (auto* bar = dynamic_cast<MidgameMenu*>(Menu::Latest()); bar && !Menu::CameraMoving())
        bar->OnPress("Pause");
}

void OnlineHub::Open(const char* path) {
    Menu* screen = Menu::Registered(path);
    Menu* from = Menu::Latest();
    if (!screen || screen == from) return;
    screen->Activate(from);
}

void OnlineHub::EarnAchievement(const std::string& name) {
    AchievementHelper::Earn(name);
}

void OnlineHub::ShowLeaderboards() {
    if (!GooglePlayData::IsLoggedIn()) {
        pendingScreen_ = MenuPaths::kLeaderboards;
        if (GooglePlayData* g = GooglePlayData::I()) g->Login();
        return;
    }
    GooglePlayData::ShowLeaderboard("BaseModeScore");
    OpenSoon(MenuPaths::kLeaderboards);
}

void OnlineHub::ShowAchievements() {
    if (!GooglePlayData::IsLoggedIn()) {
        pendingScreen_ = MenuPaths::kAchievements;
        if (GooglePlayData* g = GooglePlayData::I()) g->Login();
        return;
    }
    GooglePlayData::ShowAchievements();
    OpenSoon(MenuPaths::kAchievements);
}

void OnlineHub::Ask(std::vector<OnlinePlayer> players, std::function<void(SignInChoice)> answer) {
    if (askAnswer_) askAnswer_({});  // an older question is withdrawn
    askPlayers_ = std::move(players);
    askAnswer_ = std::move(answer);
    askPending_ = true;
}

std::string OnlineHub::StateJson() {
    const bool signedIn = GooglePlayData::IsLoggedIn();
    nlohmann::json j{{"signedIn", signedIn}, {"player", nullptr}, {"screen", nullptr}};
    if (signedIn) j["player"] = Online::Service().Player().displayName;
    if (OnlineHub* hub = I()) j["asking"] = hub->askPending_;
    Menu* latest = Menu::Latest();
    if (auto* m = dynamic_cast<SignInMenu*>(latest)) {
        j["screen"] = "signIn";
        j["signIn"] = m->State();
    } else if (auto* m = dynamic_cast<LeaderboardMenu*>(latest)) {
        j["screen"] = "leaderboards";
        j["leaderboards"] = m->State();
    } else if (auto* m = dynamic_cast<AchievementMenu*>(latest)) {
        j["screen"] = "achievements";
        j["achievements"] = m->State();
    }
    return j.dump();
}

}  // namespace pellix
