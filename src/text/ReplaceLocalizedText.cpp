/*
 * On waking, finds the text component, asks ReplaceTextChoice for a text and writes it to the
 * component and to a LocalizedText beside it.
 */
#include "text/ReplaceLocalizedText.h"

#include "engine/GameObject.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/ReplaceTextChoice.h"

namespace pellix {

void ReplaceLocalizedText::Awake() {
    if (!textField && gameObject())
        textField = gameObject()->GetComponentInChildren<LetterSpacer>(true);
    if (!textField) return;
    const auto text = ReplaceTextChoice{defaultText, iOSText, androidText}.TextForThisPlatform();
    if (text) {
        if (auto* localized = textField->gameObject()->GetComponent<LocalizedText>())
            localized->localizationKey = *text;
        textField->text = *text;
    }
    // Raised even when no text was chosen and the old one stays.
    textField->forceUpdate = true;
}

}  // namespace pellix
