/*
 * Applies the authored colours of the current palette at Awake and those of each new palette when
 * the event fires. PaletteSwapped does the work for both, fetching each swap's colour once and
 * giving it to all its sprites or texts.
 */
#include "presentation/PaletteSwapListener.h"

#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TextTint.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void PaletteSwapListener::Awake() {
    PaletteSwapped(PaletteSwapper::GetCurrentPalette());
    if (subscription_ == 0)
        subscription_ =
            PaletteSwapper::PaletteSwapped.Add([this](PaletteType p) { PaletteSwapped(p); });
}

void PaletteSwapListener::OnDestroy() {
    if (subscription_ != 0) PaletteSwapper::PaletteSwapped.Remove(subscription_);
    subscription_ = 0;
}

void PaletteSwapListener::PaletteSwapped(PaletteType palette) {
    for (const PaletteSwapInstance& action : paletteSwapActions) {
        // The search goes on after a match: several entries may name the same palette, and a later
        // one wins on a sprite they share.
        if (action.paletteType != palette) continue;
        for (const PaletteSpriteSwap& swap : action.spriteSwaps) {
            const Color c = PaletteColors::GetColor(palette, swap.color);
            for (TwoDeeSprite* s : swap.sprites) {
                // The lists hold plain pointers, so a sprite that has gone must be skipped before
                // it is touched.
                if (!TwoDeeManager::IsAlive(s)) continue;
                s->color = c;
                s->Commit();
            }
        }
        for (const PaletteTextSwap& swap : action.textSwaps) {
            const Color c = PaletteColors::GetColor(palette, swap.color);
            for (TextTint* t : swap.letterSpacers)
                if (t) t->SetColor(c);
        }
    }
}

}  // namespace pellix
