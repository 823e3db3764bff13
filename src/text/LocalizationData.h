#pragma once
// The fixed tables of the fourteen languages: their locale codes, the names of their translation
// files, and the matching of a device locale text to one of them. Also the reader of a
// translation file, kept here so that the localizer and the fuzz target share it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pellix {

// Stored as a 32-bit integer; the values are part of the saved data, so never reorder them.
enum class Language : int32_t {
    English = 0,
    Arabic = 1,
    BrazilianPortuguese = 2,
    ChineseSimplified = 3,
    ChineseTraditional = 4,
    Dutch = 5,
    French = 6,
    German = 7,
    Italian = 8,
    Japanese = 9,
    Korean = 10,
    Russian = 11,
    Spanish = 12,
    Swedish = 13,
};

struct TranslationKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Key to translated text, looked up with string views without copying the key.
using TranslationTable =
    std::unordered_map<std::string, std::string, TranslationKeyHash, std::equal_to<>>;

class LocalizationData {
public:
    static constexpr int kLanguageCount = 14;

    // Indexed by the value of `Language`.
    static constexpr std::array<std::string_view, kLanguageCount> localeCodes = {
        "en", "ar", "pt", "zh-CN", "zh-TW", "nl", "fr", "de", "it", "ja", "ko", "ru", "es", "sv"};
    static constexpr std::array<std::string_view, kLanguageCount> languageFilenames = {
        "English",
        "Arabic",
        "Brazilian portuguese",
        "Chinese - simplified",
        "Chinese - traditional",
        "Dutch",
        "French",
        "German",
        "Italian",
        "Japanese",
        "Korean",
        "Russian",
        "Spanish",
        "Swedish"};
    static constexpr std::string_view kFileExtension = ".json";

    static bool IsValid(Language language) {
        return static_cast<int32_t>(language) >= 0 &&
               static_cast<int32_t>(language) < kLanguageCount;
    }

    // The file name whose locale code equals `code` ignoring case; none when no row matches.
    static std::optional<std::string_view> CodeToFilename(std::string_view code);
    // The language a device locale text ("en-US", "pt_BR.UTF-8", "zh-Hant-HK", "ar") asks for.
    // The language subtag decides; Chinese picks traditional characters for the Hant script and
    // the regions TW, HK and MO, simplified otherwise; every Portuguese locale gets the
    // Brazilian translation. Anything unknown or empty gives English.
    static Language CodeToLanguageEnum(std::string_view code);
    // The locale code of the language; empty when the value lies outside the enum.
    static std::string LanguageEnumToCode(Language language);
    // The enum name ("BrazilianPortuguese"), for log lines; empty outside the enum.
    static std::string_view LanguageName(Language language);
    // The resource path of the language's translation file, "Localization/French.json".
    static std::string TranslationPath(Language language);

    // Reads a translation file: a JSON object whose members are texts. Members that are not
    // texts are skipped with a warning. Returns false (and leaves `out` empty) when the text is
    // not a JSON object; `error` then says why.
    static bool ParseTable(std::string_view text, TranslationTable& out,
                           std::string* error = nullptr);
};

}  // namespace pellix
