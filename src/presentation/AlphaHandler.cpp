/*
 * Spreads one opacity over a list of sprites and a list of texts, passing over dead sprites and
 * null texts.
 */
#include "presentation/AlphaHandler.h"

#include "presentation/TextTint.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {

void AlphaHandler::SetAlpha(float a) {
    alpha = a;
    for (TwoDeeSprite* s : sprites) {
        if (!TwoDeeManager::IsAlive(s)) continue;
        s->color.a = a;
        s->Commit();
    }
    for (TextTint* t : texts)
        if (t) t->SetAlpha(a);
}

}  // namespace pellix
