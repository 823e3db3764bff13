// The music, sound and night switches.
#include "menus/MoreOptionsMenu.h"

#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "engine/GameObject.h"
#include "menus/SimpleButton.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {

// Keeps three option switches in step with the settings behind them. Showing the page copies the
// current states into the switches; a press flips a state and then its switch. The sound choice is
// stored as disabled, so it is negated for display. The palette change spans frames in a routine,
// and swapping_ marks the time from its start to its end.
void MoreOptionsMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    bool sfxDisabled;
    {
        LocalSave local;
        sfxDisabled = KaRemember::Bool("sfxDisabled");
    }
    musicButton.SetState(KaMusic::GetState());
    sfxButton.SetState(!sfxDisabled);
    nightButton.SetState(PaletteSwapper::isNightMode());
    // A swap still running keeps its note when the page is shown again; the routine hides it
    // itself.
    if (paletteLoadingGO && !swapping_) paletteLoadingGO->SetActive(false);
}

void MoreOptionsMenu::OnPress(const std::string& button) {
    if (button == "MusicButton") {
        const bool s = KaMusic::GetState();
        // Switched on while another program plays: the player means it.
        if (!s) KaMusic::overrideToggle = !KaMusic::overrideToggle;
        KaMusic::SetState(!s);
        musicButton.SetState(!s);
    } else if (button == "SfxButton") {
        bool d;
        {
            LocalSave local;
            d = KaRemember::Bool("sfxDisabled");
            KaRemember::Bool("sfxDisabled", !d);
        }
        KaRemember::Flush();
        // d is the old disabled flag, which equals the new enabled state: stored true becomes
        // false, and sound goes on with d true.
        KaAudio::sfxEnabled = d;
        sfxButton.SetState(d);
        // Sound has just come back: one click says so.
        if (d) KaAudio::Play(GameSound::sound.click, SimpleButton::kClickVolume, true);
    } else if (button == "NightButton") {
        // A second press during a swap would start a competing routine, so it is dropped before
        // the switch moves.
        if (swapping_) return;
        const bool n = PaletteSwapper::isNightMode();
        nightButton.SetState(!n);
        StartRoutine(DoPaletteSwap(n ? PaletteType::Normal : PaletteType::Night));
    }
}

Routine MoreOptionsMenu::DoPaletteSwap(PaletteType type) {
    swapping_ = true;
    if (paletteLoadingGO) paletteLoadingGO->SetActive(true);
    if (whiteness) {
        whiteness->color.a = 0.5f;
        whiteness->Commit();
    }
    if (paletteLoadingText)
        if (Localizer* l = Localizer::I())
            paletteLoadingText->SetText(l->GetTranslation(
                type == PaletteType::Night ? "Loading_NightColors" : "Loading_NormalColors"));
    // Gives the note a frame to appear before the palette work starts.
    co_await NextFrame();
    PaletteSwapper::SetPalette(type, false);
    if (paletteLoadingGO) paletteLoadingGO->SetActive(false);
    KaMusic::UpdateTrack();
    swapping_ = false;
    co_await NextFrame();
}

}  // namespace pellix
