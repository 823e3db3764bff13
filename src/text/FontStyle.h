#pragma once
// Which font, and which small per-font layout corrections, a text uses in each language. A
// style names its default and the languages that differ (Arabic and the CJK languages need their
// own faces); the parallel lists need not be of equal length: a language without its entry
// falls back to the defaults.
#include <vector>

#include "text/LocalizationData.h"

namespace pellix {

class Font;

struct FontSettings {
    float yOffset = 0;                       // moves the lines, in units of characterSize
    float ySpritePositioningMultiplier = 1;  // inline pictures' height on the line
    float lineSpacing = 0;                   // added to every line step
};

struct FontStyle {
    Font* defaultFont = nullptr;
    FontSettings defaultFontSettings;
    std::vector<Language> languages;
    std::vector<Font*> fonts;
    std::vector<FontSettings> fontSettings;

    Font* GetFontForLanguage(Language language) const {
        for (size_t i = 0; i < languages.size(); ++i)
            if (languages[i] == language)
                return i < fonts.size() && fonts[i] ? fonts[i] : defaultFont;
        return defaultFont;
    }
    const FontSettings& GetSettingsForLanguage(Language language) const {
        for (size_t i = 0; i < languages.size(); ++i)
            if (languages[i] == language)
                return i < fontSettings.size() ? fontSettings[i] : defaultFontSettings;
        return defaultFontSettings;
    }
};

}  // namespace pellix
