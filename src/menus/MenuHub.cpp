// The menus plugged into the session controller.
#include "menus/MenuHub.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "menus/MidgameMenu.h"

namespace pellix {

void MenuHub::Awake() {
    GameSeams::Install(static_cast<MenuSeam*>(this));
    SimpleButton::sounds = this;
}

void MenuHub::OnDestroy() {
    GameSeams::Uninstall(static_cast<MenuSeam*>(this));
    if (SimpleButton::sounds == this) SimpleButton::sounds = nullptr;
}

void MenuHub::Click(float volume) {
    KaAudio::Play(GameSound::sound.click, volume, true);
}

void MenuHub::DeepClick(float volume) {
    KaAudio::Play(GameSound::sound.deepClick, volume, true);
}

void MenuHub::ShowMidMenu(bool show) {
    if (!midMenu) return;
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

}  // namespace pellix
