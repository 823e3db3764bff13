/*
 * Checks how a locale code is turned into a language, how a language is turned into its code, name
 * and file path, and how JSON text is parsed into a translation table. The functions are called
 * directly on LocalizationData, with no Localizer and no file on disk. Only the parsing test reads
 * the log, so only it resets the engine first.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/TestSupport.h"
#include "text/LocalizationData.h"

namespace pellix {
namespace {

struct LocaleCase {
    const char* locale;
    Language expected;
};

TEST(LocalizationData, LocaleChoosesLanguage) {
    // Separators may be "-" or "_", and letter case, outer whitespace and suffixes such as
    // ".UTF-8@euro" do not matter. For Chinese a script tag beats the region: "zh-Hans-TW" is
    // Simplified although "zh-TW" is Traditional. Unknown languages end as English.
    const LocaleCase cases[] = {
        {"en-US", Language::English},
        {"en", Language::English},
        {"zh-TW", Language::ChineseTraditional},
        {"zh-CN", Language::ChineseSimplified},
        {"zh_HK", Language::ChineseTraditional},
        {"zh-Hant-HK", Language::ChineseTraditional},
        {"zh-Hans-TW", Language::ChineseSimplified},
        {"zh", Language::ChineseSimplified},
        {"pt-BR", Language::BrazilianPortuguese},
        {"pt_PT.UTF-8", Language::BrazilianPortuguese},
        {"ar", Language::Arabic},
        {"ar-EG", Language::Arabic},
        // A region that spells another language's code must not win over the language.
        {"es-AR", Language::Spanish},
        {"es-ar", Language::Spanish},
        {"sv-SE", Language::Swedish},
        {"de_DE.UTF-8@euro", Language::German},
        {"  FR-fr \n", Language::French},
        {"nl-BE", Language::Dutch},
        {"it-IT", Language::Italian},
        {"ja-JP", Language::Japanese},
        {"ko-KR", Language::Korean},
        {"ru-RU", Language::Russian},
        // Languages we do not have, including codes that merely contain one of ours.
        {"kok-IN", Language::English},
        {"tr-TR", Language::English},
        {"C", Language::English},
        {"", Language::English},
        {"-", Language::English},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(LocalizationData::CodeToLanguageEnum(c.locale), c.expected)
            << "locale '" << c.locale << "'";
    }
}

TEST(LocalizationData, TablesAndNames) {
    // Unlike CodeToLanguageEnum, this lookup takes only the exact code of a language, though in
    // any letter case. "zh" and "en-US" therefore give no value, while "pt" does.
    EXPECT_EQ(LocalizationData::CodeToFilename("ZH-tw"), "Chinese - traditional");
    EXPECT_EQ(LocalizationData::CodeToFilename("pt"), "Brazilian portuguese");
    EXPECT_FALSE(LocalizationData::CodeToFilename("zh").has_value());
    EXPECT_FALSE(LocalizationData::CodeToFilename("en-US").has_value());

    EXPECT_EQ(LocalizationData::LanguageEnumToCode(Language::ChineseSimplified), "zh-CN");
    // An enum value outside the table, on either side, must give an empty code and not index out
    // of bounds.
    EXPECT_EQ(LocalizationData::LanguageEnumToCode(static_cast<Language>(14)), "");
    EXPECT_EQ(LocalizationData::LanguageEnumToCode(static_cast<Language>(-1)), "");
    EXPECT_EQ(LocalizationData::LanguageName(Language::BrazilianPortuguese), "BrazilianPortuguese");
    EXPECT_EQ(LocalizationData::TranslationPath(Language::French), "Localization/French.json");
    EXPECT_EQ(LocalizationData::TranslationPath(Language::ChineseSimplified),
              "Localization/Chinese - simplified.json");

    // Every code maps back to its own language.
    for (int i = 0; i < LocalizationData::kLanguageCount; ++i) {
        const auto language = static_cast<Language>(i);
        EXPECT_EQ(
            LocalizationData::CodeToLanguageEnum(LocalizationData::LanguageEnumToCode(language)),
            language);
    }
}

TEST(LocalizationData, ParseTable) {
    test::ResetEngine();
    TranslationTable table;
    std::string error;

    // The text starts with a UTF-8 byte order mark, which must be skipped. The number under "B" is
    // dropped with a warning and does not fail the parse, so two of three entries remain.
    ASSERT_TRUE(LocalizationData::ParseTable(
        "\xEF\xBB\xBF{\"A\": \"a\", \"B\": 3, \"C\": \"c\\u00e9\"}", table, &error));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("A"), "a");
    EXPECT_EQ(table.at("C"), "c\xC3\xA9");
    EXPECT_TRUE(Log::Contains("Translation of 'B' is not a text"));

    // Makes sure the warning is not in the log yet, so that finding it below proves the second
    // parse wrote it. With a repeated key the last value wins.
    EXPECT_FALSE(Log::Contains("repeats a key"));
    ASSERT_TRUE(LocalizationData::ParseTable("{\"A\": \"1\", \"A\": \"2\"}", table));
    EXPECT_EQ(table.at("A"), "2");
    EXPECT_TRUE(Log::Contains("repeats a key"));

    const char* damaged[] = {"",         "{\"A\": \"a\"",     "[\"A\"]",
                             "\"text\"", "{\"A\": \"\xFF\"}", "{\"A\": \"a\"} trailing"};
    for (const char* text : damaged) {
        // The table is filled beforehand to prove that a failed parse empties it, so a caller
        // cannot go on with entries of an earlier language.
        table = {{"stale", "x"}};
        EXPECT_FALSE(LocalizationData::ParseTable(text, table, &error)) << text;
        EXPECT_TRUE(table.empty()) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace pellix
