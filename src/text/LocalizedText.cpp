/*
 * Keeps one text component showing the translation of a key in the current language, with that
 * language's font and layout. Enabling the element registers it with the localizer, which calls
 * Refresh on a language change. Refresh fetches the translation and passes it to the two-argument
 * overload, which writes font, text and settings into the LetterSpacer. Awake must have captured
 * the authored layout before a refresh applies settings, since that layout is the fallback for
 * languages without an override.
 */
#include "text/LocalizedText.h"

#include "engine/GameObject.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {

// The component pointer, current font and refresh record are left at their defaults, so a copy
// does a full refresh when first enabled. Copying saved_ stops the copy's Awake from overwriting
// defaultSettings that were already captured.
LocalizedText::LocalizedText(const LocalizedText& o)
    : Cloneable<LocalizedText>(o),
      localizationKey(o.localizationKey),
      hasGamepadVariant(o.hasGamepadVariant),
      fontStyle(o.fontStyle),
      overrideLanguages(o.overrideLanguages),
      overrides(o.overrides),
      defaultSettings(o.defaultSettings),
      currentLanguage(o.currentLanguage),
      saved_(o.saved_) {}

void LocalizedText::FindLetterSpacer() {
    if (!letterSpacer && gameObject()) letterSpacer = gameObject()->GetComponent<LetterSpacer>();
}

void LocalizedText::Awake() {
    FindLetterSpacer();
    // The text's authored layout is the default for every language without its own.
    if (letterSpacer && !saved_) {
        SaveSettings(defaultSettings);
        saved_ = true;
    }
}

// Registration comes before the early return, so an unchanged text still hears of later language
// changes. Font style and layout settings are not compared; after changing them, call Refresh.
void LocalizedText::OnEnable() {
    Localizer* localizer = Localizer::I();
    if (localizer) localizer->RegisterLocalized(this);
    // Shown again with the same key, language and text: nothing to look up (pages of the
    // carousel come and go as the strip moves, and such a frame allocates nothing).
    const Language language = localizer ? localizer->GetCurrentLanguage() : currentLanguage;
    if (refreshed_ && letterSpacer && language == currentLanguage &&
        localizationKey == refreshedKey_ && letterSpacer->text == refreshedText_)
        return;
    Refresh();
}

// The localizer may already be gone when the object is disabled, hence the null check.
void LocalizedText::OnDisable() {
    if (Localizer* localizer = Localizer::I()) localizer->UnregisterLocalized(this);
}

void LocalizedText::Refresh() {
    Localizer* localizer = Localizer::I();
    const Language language = localizer ? localizer->GetCurrentLanguage() : currentLanguage;
    std::string translation = localizer ? localizer->GetTranslation(localizationKey) : "";
    // No translation: the key itself is the text, so literal texts can stand in for keys.
    if (translation.empty()) translation = localizationKey;
    Refresh(translation, language);
}

// Without a text component only the language is recorded; refreshed_ stays as it was. An empty
// translation keeps the text already shown.
void LocalizedText::Refresh(const std::string& translation, Language language) {
    FindLetterSpacer();
    currentLanguage = language;
    if (!letterSpacer) return;
    if (fontStyle) {
        currentFont = fontStyle->GetFontForLanguage(language);
        currentFontSettings = fontStyle->GetSettingsForLanguage(language);
        letterSpacer->font = currentFont;
        letterSpacer->baseYOffset = currentFontSettings.yOffset;
        letterSpacer->baseLineSpacing = currentFontSettings.lineSpacing;
        letterSpacer->ySpritePositioningMultiplier =
            currentFontSettings.ySpritePositioningMultiplier;
    }
    letterSpacer->language = language;
    if (!translation.empty()) letterSpacer->text = translation;
    refreshed_ = true;
    refreshedKey_ = localizationKey;
    refreshedText_ = letterSpacer->text;
    // Comes after font and text are set, because ApplySettings may run ManualUpdate at once, which
    // must see the new values. Uninitialized settings skip that update, and forceUpdate below
    // still requests one.
    ApplySettings(LocalizedTextSettings::ForLanguage(language, overrideLanguages, overrides,
                                                     defaultSettings));
    letterSpacer->forceUpdate = true;
}

void LocalizedText::SetTranslation(std::string newKeyOrText) {
    localizationKey = std::move(newKeyOrText);
    Refresh();
}

// The key is kept, so a later Refresh brings the text back. So does enabling again, since the
// emptied text no longer equals a non-empty refreshedText_.
void LocalizedText::ClearField() {
    FindLetterSpacer();
    if (!letterSpacer) return;
    letterSpacer->text.clear();
    letterSpacer->forceUpdate = true;
}

// Being const, this overload cannot look up the component itself. Run FindLetterSpacer first, as
// Awake does, or nothing is saved.
void LocalizedText::SaveSettings(LocalizedTextSettings& settings) const {
    if (letterSpacer) settings.SaveFrom(*letterSpacer);
}

void LocalizedText::SaveSettings(Language language) {
    FindLetterSpacer();
    if (letterSpacer)
        LocalizedTextSettings::SaveOverride(language, *letterSpacer, overrideLanguages, overrides);
}

void LocalizedText::ApplySettings(const LocalizedTextSettings& settings) {
    FindLetterSpacer();
    if (letterSpacer && settings.ApplyTo(*letterSpacer)) letterSpacer->ManualUpdate();
}

}  // namespace pellix
