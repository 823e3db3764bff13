#pragma once
// The localizer: picks the display language from the device locale when it is created, loads that
// language's translation table, answers translations by key, and refreshes every registered text
// when the language changes. One instance for the whole game, reached through Localizer::I().
//
// A table that cannot be read or parsed never stops the game: the English table answers in its
// place, and a key that neither table knows translates to nothing, so texts show their key.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "text/LocalizationData.h"

namespace pellix {

class ILocalized;

class Localizer : public Component {
public:
    static constexpr std::string_view localizationResourcesPath = "Localization/";

    // The live localizer, or null before it is created and after it is destroyed.
    static Localizer* I();

    // A locale the player chose on the command line: used instead of the device locale when the
    // localizer picks its language. Empty restores the device locale.
    static void SetLocaleOverride(std::string localeCode);
    static const std::string& LocaleOverride();

    // Authoring and testing aid: with `testingLanguages` set, the code of `editorLanguage` is used
    // instead of the device locale.
    Language editorLanguage = Language::English;
    bool testingLanguages = false;

    ~Localizer() override;
    void Awake() override;
    void OnDestroy() override;

    // Takes the locale from the override, the editor language or the platform, and applies it.
    void RefreshSystemLanguage();
    // Chooses the language for a locale text (CodeToLanguageEnum), loads its table and refreshes
    // every registered element.
    void SetLanguage(std::string_view localeCode);
    void SetLanguage(Language language);
    Language GetCurrentLanguage() const { return currentLanguage_; }
    // A translation table (of the language or the English one standing in) is loaded.
    bool HasTranslations() const { return translationsLoaded_ || englishLoaded_; }

    // The text for `key`, never null. A key may join several keys with "+": each piece that is
    // found contributes its text, followed by one space unless it is the last piece; pieces that
    // are not found contribute nothing. Empty for an empty key or when no table is loaded.
    std::string GetTranslation(std::string_view key) const;
    // The translation, or `keyOrText` itself when that is empty, so a literal text can stand
    // where a key is expected.
    std::string TranslateOrKeep(std::string_view keyOrText) const;
    // `key` (a single key, no "+") is in the current table or the English one.
    bool HasKey(std::string_view key) const;

    // Puts `replace` into the placeholder of a translated pattern: "%N", or in Arabic, whose
    // translators write it the other way round, "N's%" and then "N%".
    std::string Replace(std::string_view str, std::string_view replace) const {
        return Replace(str, replace, currentLanguage_);
    }
    static std::string Replace(std::string_view str, std::string_view replace, Language language);

    // Elements are refreshed in registration order. Registering twice has no effect.
    void RegisterLocalized(ILocalized* element);
    void UnregisterLocalized(ILocalized* element);
    size_t localizedCount() const { return localizedElements_.size(); }

private:
    void Apply(Language language, std::string_view localeCode);
    bool LoadTable(Language language, TranslationTable& out) const;
    const std::string* Find(std::string_view key) const;
    void RefreshAll();

    std::vector<ILocalized*> localizedElements_;
    Language currentLanguage_ = Language::English;
    TranslationTable translations_;
    bool translationsLoaded_ = false;
    // Answers keys the current table lacks, and stands in for a table that failed to load.
    TranslationTable english_;
    bool englishLoaded_ = false;
};

}  // namespace pellix
