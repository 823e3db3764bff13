#pragma once
// A text element that follows the language: it holds a translation key (or a literal text, shown
// as it is when no translation has that key), draws through the LetterSpacer on its object, and
// on every language change takes that language's translation, font, font corrections and layout
// settings. Registered with the localizer while enabled, so only visible texts are refreshed.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "text/FontStyle.h"
#include "text/ILocalized.h"
#include "text/LocalizationData.h"
#include "text/LocalizedTextSettings.h"

namespace pellix {

class Font;
class LetterSpacer;

class LocalizedText : public Cloneable<LocalizedText>, public ILocalized {
public:
    LocalizedText() = default;
    // Template copies keep the authored values and find their own text component.
    LocalizedText(const LocalizedText& o);

    LetterSpacer* letterSpacer = nullptr;  // on the same object, found at creation when not set
    std::string localizationKey;
    bool hasGamepadVariant = false;  // authored; the text itself names its glyphs
    const FontStyle* fontStyle = nullptr;
    std::vector<Language> overrideLanguages;
    std::vector<LocalizedTextSettings> overrides;  // parallel to overrideLanguages
    LocalizedTextSettings defaultSettings;
    Language currentLanguage = Language::English;
    Font* currentFont = nullptr;
    FontSettings currentFontSettings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh() override;
    void Refresh(const std::string& translation, Language language);
    void SetTranslation(std::string newKeyOrText);
    void SetSize(float size) { defaultSettings.characterSize = size; }
    void ClearField();
    void SaveSettings(LocalizedTextSettings& settings) const;
    void SaveSettings(Language language);  // authoring aid
    void ApplySettings(const LocalizedTextSettings& settings);

private:
    void FindLetterSpacer();
    bool saved_ = false;
    // What the last refresh showed, so showing the text again with nothing changed is free.
    bool refreshed_ = false;
    std::string refreshedKey_, refreshedText_;
};

}  // namespace pellix
