#pragma once
// Per-language layout of a localized text: the same-named layout fields of the text component,
// kept once as the text's defaults and once per language that needs its own (a longer German
// label gets a smaller size, Chinese a larger one). Copying works with any text component that
// has these eight fields, so this stays free of the layout code.
#include <vector>

#include "text/LocalizationData.h"

namespace pellix {

struct LocalizedTextSettings {
    int maxCharacters = 10;
    float characterSize = 5;
    float letterSpacing = 4;
    float spaceSize = 4;
    float lineSpacing = 1;
    float offset = 0;
    float yOffset = 0;
    float maxWidth = 0;
    bool initialized = false;

    // Takes the current layout of `text` and marks the settings as initialized.
    template <class TextLayout>
    void SaveFrom(const TextLayout& text) {
        maxCharacters = text.maxCharacters;
        characterSize = text.characterSize;
        letterSpacing = text.letterSpacing;
        spaceSize = text.spaceSize;
        lineSpacing = text.lineSpacing;
        offset = text.offset;
        yOffset = text.yOffset;
        maxWidth = text.maxWidth;
        initialized = true;
    }

    // Writes the layout into `text`. Settings never taken from a text leave it alone (false), so
    // an override added but never filled in cannot zero a text's layout.
    template <class TextLayout>
    bool ApplyTo(TextLayout& text) const {
        if (!initialized) return false;
        text.maxCharacters = maxCharacters;
        text.characterSize = characterSize;
        text.letterSpacing = letterSpacing;
        text.spaceSize = spaceSize;
        text.lineSpacing = lineSpacing;
        text.offset = offset;
        text.yOffset = yOffset;
        text.maxWidth = maxWidth;
        return true;
    }

    // The settings for `language`: the first override listed for it, else `defaults`. The two
    // lists run in parallel; a language without its settings entry counts as not overridden.
    static const LocalizedTextSettings& ForLanguage(
        Language language, const std::vector<Language>& overrideLanguages,
        const std::vector<LocalizedTextSettings>& overrides,
        const LocalizedTextSettings& defaults) {
        for (size_t i = 0; i < overrideLanguages.size() && i < overrides.size(); ++i)
            if (overrideLanguages[i] == language) return overrides[i];
        return defaults;
    }

    // Authoring aid: stores the current layout of `text` as the override for `language`,
    // adding the override when there is none yet.
    template <class TextLayout>
    static void SaveOverride(Language language, const TextLayout& text,
                             std::vector<Language>& overrideLanguages,
                             std::vector<LocalizedTextSettings>& overrides) {
        overrides.resize(overrideLanguages.size());
        for (size_t i = 0; i < overrideLanguages.size(); ++i) {
            if (overrideLanguages[i] == language) {
                overrides[i].SaveFrom(text);
                return;
            }
        }
        overrideLanguages.push_back(language);
        overrides.emplace_back().SaveFrom(text);
    }
};

}  // namespace pellix
