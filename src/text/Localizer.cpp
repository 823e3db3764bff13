/*
 * Chooses the display language, loads its translation table and answers lookups, with English as
 * the fallback table. Awake makes the component the global instance and calls
 * RefreshSystemLanguage, which picks a locale and passes it to SetLanguage. Both SetLanguage
 * overloads end in Apply, which stores the language, loads the tables and finally refreshes the
 * registered elements. Those elements read the language and translations back during that refresh,
 * so the state must be complete before it starts.
 */
#include "text/Localizer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "engine/Resources.h"
#include "text/ILocalized.h"

namespace pellix {
namespace {

// Not owning. Set in Awake, and cleared by OnDestroy or the destructor, whichever comes first.
Localizer* g_instance = nullptr;

// A function-local static is built on first use, so the override can be stored before any
// localizer exists.
std::string& OverrideStore() {
    static std::string localeOverride;
    return localeOverride;
}

// The search resumes after the inserted text, so a replacement that contains the placeholder
// cannot loop forever. An empty pattern would match at every position, hence the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

}  // namespace

Localizer* Localizer::I() {
    return g_instance;
}

void Localizer::SetLocaleOverride(std::string localeCode) {
    OverrideStore() = std::move(localeCode);
}

const std::string& Localizer::LocaleOverride() {
    return OverrideStore();
}

Localizer::~Localizer() {
    if (g_instance == this) g_instance = nullptr;
}

// A second localizer returns before loading any tables. Its destruction leaves the first one
// registered, because the cleanup compares against this.
void Localizer::Awake() {
    if (g_instance && g_instance != this) {
        Log::Warning("A second localizer was created; the first one stays in charge", gameObject());
        return;
    }
    g_instance = this;
    RefreshSystemLanguage();
}

void Localizer::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}

// The command line override wins over the testing language, which wins over the device. Storing a
// new override has no effect until this runs again.
void Localizer::RefreshSystemLanguage() {
    std::string locale;
    if (!LocaleOverride().empty())
        locale = LocaleOverride();
    else if (testingLanguages)
        locale = LocalizationData::LanguageEnumToCode(editorLanguage);
    else
        locale = Platform::Locale();
    Log::Info("Running?", gameObject());
    SetLanguage(locale);
}

void Localizer::SetLanguage(std::string_view localeCode) {
    Apply(LocalizationData::CodeToLanguageEnum(localeCode), localeCode);
}

// An invalid value is refused before Apply, so the current language and tables stay as they were.
void Localizer::SetLanguage(Language language) {
    if (!LocalizationData::IsValid(language)) {
        Log::Error("Trying to set language to invalid index: " +
                       std::to_string(static_cast<int32_t>(language)),
                   gameObject());
        return;
    }
    Apply(language, LocalizationData::LanguageEnumToCode(language));
}

// The chosen language stays current even when its table fails to load: texts then show English
// while their font and layout still follow the chosen language.
void Localizer::Apply(Language language, std::string_view localeCode) {
    currentLanguage_ = language;
    Log::Info("System language (best guess) is " +
                  std::string(LocalizationData::LanguageName(language)) + " for locale code " +
                  std::string(localeCode),
              gameObject());

    translationsLoaded_ = LoadTable(language, translations_);
    if (!translationsLoaded_) Log::Error("Localizations failed to load!", gameObject());

    // A loaded English table is copied into the fallback, so a later switch to another language
    // need not read the file again. If reloading English fails, an earlier fallback copy is kept.
    if (language == Language::English) {
        if (translationsLoaded_) {
            english_ = translations_;
            englishLoaded_ = true;
        }
    } else if (!englishLoaded_) {
        englishLoaded_ = LoadTable(Language::English, english_);
        if (!englishLoaded_)
            Log::Error(
                "English translations failed to load; texts without a translation show "
                "their key",
                gameObject());
    }
    // Must stay last, because elements query the language and both tables while they refresh.
    RefreshAll();
}

bool Localizer::LoadTable(Language language, TranslationTable& out) const {
    out.clear();
    const std::string path = LocalizationData::TranslationPath(language);
    std::string text, why;
    if (!Resources::LoadText(path, text, &why)) {
        Log::Error("Cannot read translation file '" + path + "': " + why, gameObject());
        return false;
    }
    std::string error;
    if (!LocalizationData::ParseTable(text, out, &error)) {
        Log::Error("Translation file '" + path + "' is damaged: " + error, gameObject());
        return false;
    }
    return true;
}

// The current table is asked first, then English. An entry with an empty text counts as found, so
// English is not consulted for it. The pointer goes into a table and is valid only until that
// table is loaded again.
const std::string* Localizer::Find(std::string_view key) const {
    if (translationsLoaded_) {
        if (auto it = translations_.find(key); it != translations_.end()) return &it->second;
    }
    if (englishLoaded_) {
        if (auto it = english_.find(key); it != english_.end()) return &it->second;
    }
    return nullptr;
}

bool Localizer::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string Localizer::GetTranslation(std::string_view key) const {
    std::string result;
    if (key.empty() || !HasTranslations()) return result;
    size_t start = 0;
    // Each round handles one piece between plus signs. With "a" as "Hold" and "b" as "Jump", "a+b"
    // gives "Hold Jump". If "b" is unknown, the result is "Hold " with the space kept, because "a"
    // was not the last piece.
    while (true) {
        const size_t plus = key.find('+', start);
        const bool last = plus == std::string_view::npos;
        const std::string_view piece =
            key.substr(start, last ? std::string_view::npos : plus - start);
        if (const std::string* value = Find(piece)) {
            result += *value;
            if (!last) result += ' ';
        }
        if (last) break;
        start = plus + 1;
    }
    return result;
}

std::string Localizer::TranslateOrKeep(std::string_view keyOrText) const {
    std::string translation = GetTranslation(keyOrText);
    if (translation.empty()) return std::string(keyOrText);
    return translation;
}

// Every occurrence is replaced: "%N wins" with "Sam" gives "Sam wins". For Arabic only the
// reversed forms are searched, so a "%N" in such a pattern stays as written.
std::string Localizer::Replace(std::string_view str, std::string_view replace, Language language) {
    std::string result(str);
    if (language == Language::Arabic) {
        ReplaceAll(result, "N's%", replace);
        ReplaceAll(result, "N%", replace);
    } else {
        ReplaceAll(result, "%N", replace);
    }
    return result;
}

// The list holds plain pointers and owns nothing, so an element must unregister before it is
// destroyed.
void Localizer::RegisterLocalized(ILocalized* element) {
    if (!element) return;
    if (std::find(localizedElements_.begin(), localizedElements_.end(), element) ==
        localizedElements_.end())
        localizedElements_.push_back(element);
}

void Localizer::UnregisterLocalized(ILocalized* element) {
    auto it = std::find(localizedElements_.begin(), localizedElements_.end(), element);
    if (it != localizedElements_.end()) localizedElements_.erase(it);
}

void Localizer::RefreshAll() {
    // A refresh may show or hide other texts, which register or unregister meanwhile: walk a
    // copy, and skip elements that left the list before their turn.
    const std::vector<ILocalized*> elements = localizedElements_;
    // The search compares pointers without following them, so an element that unregistered and was
    // then destroyed during the walk is skipped without being touched. Elements registered during
    // the walk are not in the copy and get no call in this round.
    for (ILocalized* element : elements) {
        if (std::find(localizedElements_.begin(), localizedElements_.end(), element) !=
            localizedElements_.end())
            element->Refresh();
    }
}

}  // namespace pellix
