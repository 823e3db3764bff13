#pragma once
// Puts this build's own version of a text into a text component at creation: the default text,
// or the platform text where one is set (ReplaceTextChoice decides). When the component is
// driven by a LocalizedText, the text becomes that element's key, so a language change keeps it.
#include <string>

#include "engine/Component.h"

namespace pellix {

class LetterSpacer;

class ReplaceLocalizedText : public Cloneable<ReplaceLocalizedText> {
public:
    LetterSpacer* textField = nullptr;  // found among the children when not set
    std::string defaultText;
    std::string iOSText;
    std::string androidText;

    void Awake() override;
};

// The same behaviour under its other name.
using ReplaceText = ReplaceLocalizedText;

}  // namespace pellix
