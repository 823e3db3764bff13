#pragma once
// The first options page of the "more" carousel: music, sound effects and the night palette.
// The night switch shows a short "loading colours" note while the palette changes and lets the
// music follow. Every option is kept on this device only.
#include <string>

#include "menus/Menu.h"
#include "menus/OptionToggle.h"
#include "presentation/PellixColor.h"

namespace pellix {

class LetterSpacer;
class TwoDeeSprite;

class MoreOptionsMenu : public Menu {
public:
    OptionToggle musicButton, sfxButton, nightButton;
    GameObject* paletteLoadingGO = nullptr;
    TwoDeeSprite* whiteness = nullptr;
    LetterSpacer* paletteLoadingText = nullptr;

    MoreOptionsMenu() { namedInState = false; }
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "MoreOptionsMenu"; }

    // Shows the note, changes the palette a frame later, lets the music follow.
    Routine DoPaletteSwap(PaletteType type);
    bool swapping() const { return swapping_; }

private:
    bool swapping_ = false;
};

}  // namespace pellix
