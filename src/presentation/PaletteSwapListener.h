#pragma once
// Recolours sprites and texts of its object tree when the palette changes, from authored lists
// per palette. Entries for other palettes are left alone, so an object keeps its colours until
// an entry for the new palette sets them.
#include <vector>

#include "engine/Component.h"
#include "presentation/PellixColor.h"

namespace pellix {

class TextTint;
class TwoDeeSprite;

class PaletteSwapListener : public Cloneable<PaletteSwapListener> {
public:
    struct PaletteSpriteSwap {
        std::vector<TwoDeeSprite*> sprites;
        PellixColor color = PellixColor::COLOR_ONE;
    };
    struct PaletteTextSwap {
        std::vector<TextTint*> letterSpacers;
        PellixColor color = PellixColor::COLOR_ONE;
    };
    struct PaletteSwapInstance {
        PaletteType paletteType = PaletteType::Normal;
        std::vector<PaletteSpriteSwap> spriteSwaps;
        std::vector<PaletteTextSwap> textSwaps;
    };

    std::vector<PaletteSwapInstance> paletteSwapActions;

    PaletteSwapListener() = default;
    PaletteSwapListener(const PaletteSwapListener& o)
        : Cloneable<PaletteSwapListener>(o), paletteSwapActions(o.paletteSwapActions) {}

    void Awake() override;
    void OnDestroy() override;
    void PaletteSwapped(PaletteType palette);

private:
    int subscription_ = 0;
};

}  // namespace pellix
