// The menus plugged into the session controller.
#include "menus/MenuHub.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "game/Pellix.h"
#include "menus/EndGameMenu.h"
#include "menus/MainMenu.h"
#include "menus/MidgameMenu.h"
#include "menus/NameMenu.h"
#include "menus/NewCardMenu.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix {

// Connects the session controller's menu calls and the buttons' click sounds to the menus that
// answer them. Awake installs the object as menu seam and sound player and gives the title screen
// its new-card hooks; OnDestroy withdraws them. In between, calls on the seam go on to the
// mid-game bar or to the post-game screens, and leaving or ending a game falls back to the base
// MenuSeam when its screen can't be loaded.
void MenuHub::Awake() {
    GameSeams::Install(static_cast<MenuSeam*>(this));
    SimpleButton::sounds = this;
    MainMenu::showNewCard = [](int rank) { NewCardMenu::ShowNewCard(rank); };
    MainMenu::newCardActivated = [] { return NewCardMenu::Showing(); };
}

void MenuHub::OnDestroy() {
    GameSeams::Uninstall(static_cast<MenuSeam*>(this));
    // Cleared only while it still points here, so another object that has taken over the sounds
    // keeps them.
    if (SimpleButton::sounds == this) SimpleButton::sounds = nullptr;
    MainMenu::showNewCard = nullptr;
    MainMenu::newCardActivated = nullptr;
}

void MenuHub::Click(float volume) {
    KaAudio::Play(GameSound::sound.click, volume, true);
}

void MenuHub::DeepClick(float volume) {
    KaAudio::Play(GameSound::sound.deepClick, volume, true);
}

void MenuHub::ShowMidMenu(bool show) {
    if (!midMenu) return;
    // A bar already active is not shown again: QuickShow would reset its pieces and forget its
    // previous menu.
    if (!show)
        midMenu->HideBar();
    else if (!midMenu->activated)
        midMenu->QuickShow();
}

void MenuHub::FleeMidMenu(bool quick) {
    if (!midMenu) return;
    if (quick)
        midMenu->QuickFlee();
    else
        midMenu->Flee();
}


void MenuHub::LeaveCountedGame(Pellix& controller) {
    const bool autoSign = [] {
        LocalSave local;
        return KaRemember::Bool("Autosign");
    }();
    NameMenu* name = NameMenu::Load();
    if (name && (!autoSign || NameMenu::GetName().empty() || Pellix::scoreRecord)) {
        name->Activate(nullptr);
        return;
    }
    // Without a name menu the base seam handles the exit, whatever "Autosign" says.
    if (!name) {
        MenuSeam::LeaveCountedGame(controller);
        return;
    }
    Pellix::SaveScore();
    NameMenu::ShowMoreMenu(nullptr);
}

bool MenuHub::OffersNameEntry() const {
    return NameMenu::Load() != nullptr;
}

void MenuHub::NewCardUpgrade(int rank) {
    NewCardMenu::HandleUpgrade(rank);
}

bool MenuHub::NewCardShowing() const {
    return NewCardMenu::Showing();
}

std::string MenuHub::PlayerName() const {
    return NameMenu::GetName();
}

void MenuHub::ShowEndGameMenu() {
    if (EndGameMenu* m = EndGameMenu::Load())
        m->Activate(nullptr);
    else
        MenuSeam::ShowEndGameMenu();
}

}  // namespace pellix
