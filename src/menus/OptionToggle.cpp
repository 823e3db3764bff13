// Option switches: pictures by state.
#include "menus/OptionToggle.h"

#include "engine/GameObject.h"
#include "menus/SimpleButton.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

// Turns a switch's state into texture names and hands them to the circle and the button, either of
// which may be null.
std::string OptionToggle::UpTexture(const std::string& name, bool state) {
    const char* suffix = state ? "On" : (name == "savescore" ? "" : "Off");
    return "pellix_btn_" + name + suffix;
}

void OptionToggle::SetState(bool state) {
    shown = state;
    if (circle) circle->SetTexture(state ? "pellix_bg_audio_on" : "pellix_bg_audio_off");
    if (!button) return;
    button->upTexture = UpTexture(name, state);
    // Built on the up name, so "savescore" switched off gives "pellix_btn_savescoreDN".
    button->downTexture = button->upTexture + "DN";
    button->Refresh();
}

void OptionToggle::Hide() {
    if (container) container->SetActive(false);
}

}  // namespace pellix
