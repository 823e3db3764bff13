/*
 * Matches locale texts to a supported language, turns a language into its code, name and file
 * path, and reads the JSON text of a translation file into a lookup table. The language lookups
 * share one index, the numeric value of Language, across several parallel arrays. A device locale
 * is normalized, split into subtags and matched; the resulting language leads through
 * TranslationPath to the file whose text ParseTable reads. Values outside the enum give empty
 * results, while unknown locales give English.
 */
#include "text/LocalizationData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace pellix {
namespace {

// Indexed by the value of Language, so the order must follow the enum exactly.
constexpr std::array<std::string_view, LocalizationData::kLanguageCount> kLanguageNames = {
    "English",
    "Arabic",
    "BrazilianPortuguese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Dutch",
    "French",
    "German",
    "Italian",
    "Japanese",
    "Korean",
    "Russian",
    "Spanish",
    "Swedish"};

// Handles ASCII letters only and ignores the C locale, so locale codes compare the same on every
// device.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// "pt_BR.UTF-8@euro" -> "pt-br": the encoding and modifier of POSIX locales say nothing about the
// language, and platforms differ in separator and letter case.
std::string NormalizeLocale(std::string_view code) {
    size_t begin = 0, end = code.size();
    while (begin < end && (code[begin] == ' ' || code[begin] == '\t')) ++begin;
    while (end > begin && (code[end - 1] == ' ' || code[end - 1] == '\t' || code[end - 1] == '\n' ||
                           code[end - 1] == '\r'))
        --end;
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        char c = code[i];
        if (c == '.' || c == '@') break;
        out.push_back(c == '_' ? '-' : Lower(c));
    }
    return out;
}

}  // namespace

// Compares the whole code without normalizing it: "ZH-cn" finds its row, but "zh_CN" or "en-US"
// finds none. Use CodeToLanguageEnum for device locales.
std::optional<std::string_view> LocalizationData::CodeToFilename(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (EqualsIgnoreCase(localeCodes[i], code)) return languageFilenames[i];
    return std::nullopt;
}

Language LocalizationData::CodeToLanguageEnum(std::string_view code) {
    const std::string locale = NormalizeLocale(code);
    // The views below point into this local string, which must stay alive and unchanged until the
    // function returns.
    const std::string_view view = locale;
    const size_t dash = view.find('-');
    // Without a dash, the position is npos and substr keeps the whole text, so "ar" is its own
    // language subtag.
    const std::string_view language = view.substr(0, dash);
    if (language.empty()) return Language::English;

    if (language == "zh") {
        // Subtags after the language: script (Hant, Hans) and region, in either order of
        // appearance on the various platforms.
        std::string_view rest = dash == std::string_view::npos ? "" : view.substr(dash + 1);
        // The first subtag recognized decides: "zh-hant-hk" stops at "hant" and "zh-hans-hk" at
        // "hans". Others, such as "cn", are passed over and end at the simplified default.
        while (!rest.empty()) {
            const size_t next = rest.find('-');
            const std::string_view subtag = rest.substr(0, next);
            if (subtag == "hant" || subtag == "tw" || subtag == "hk" || subtag == "mo")
                return Language::ChineseTraditional;
            if (subtag == "hans") return Language::ChineseSimplified;
            rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        }
        return Language::ChineseSimplified;
    }
    // Rows with a region are the two Chinese ones, already handled above. The rest match on
    // language alone, so "pt-br" becomes "pt" and finds row 2.
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string_view rowCode = localeCodes[i];
        if (rowCode.find('-') == std::string_view::npos && EqualsIgnoreCase(rowCode, language))
            return static_cast<Language>(i);
    }
    return Language::English;
}

std::string LocalizationData::LanguageEnumToCode(Language language) {
    if (!IsValid(language)) return {};
    return std::string(localeCodes[static_cast<int>(language)]);
}

std::string_view LocalizationData::LanguageName(Language language) {
    if (!IsValid(language)) return {};
    return kLanguageNames[static_cast<int>(language)];
}

std::string LocalizationData::TranslationPath(Language language) {
    if (!IsValid(language)) return {};
    std::string path = "Localization/";
    path += languageFilenames[static_cast<int>(language)];
    path += kFileExtension;
    return path;
}

// Clears the table first, so entries of an earlier language cannot survive a failed parse. An
// empty object is a valid file and gives true with an empty table.
bool LocalizationData::ParseTable(std::string_view text, TranslationTable& out,
                                  std::string* error) {
    using nlohmann::json;
    out.clear();
    // Members of the top object, counted while parsing: the parsed object keeps only the last of
    // two equal keys, and a hand-written file with a repeated key has lost a translation.
    size_t memberCount = 0;
    // At depth 1 the parser reports keys of the top object; keys of nested objects are deeper and
    // not counted. Returning true keeps every element. For {"a":"1","a":"2"} the count is 2 but
    // the object holds 1 member, which triggers the warning below.
    json::parser_callback_t countMembers = [&memberCount](int depth, json::parse_event_t event,
                                                          json&) {
        if (event == json::parse_event_t::key && depth == 1) ++memberCount;
        return true;
    };
    // With exceptions off, a syntax error yields a discarded value, which has to be tested before
    // anything else is asked of the document.
    json doc = json::parse(text.begin(), text.end(), countMembers, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    if (memberCount != doc.size())
        Log::Warning("Translation file repeats a key; the last value of each is used");
    out.reserve(doc.size());
    for (auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            Log::Warning("Translation of '" + key + "' is not a text; skipped");
            continue;
        }
        out.emplace(key, value.get<std::string>());
    }
    return true;
}

}  // namespace pellix
