// The shipped translation files: every language has exactly the English keys, keeps every
// placeholder and layout tag, and loads through the localizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/StdRegex.h"
#include "support/TestSupport.h"
#include "text/LocalizationData.h"
#include "text/Localizer.h"

namespace pellix {
namespace {

// Used both for reading the files directly and as the asset root of the localizer test, so both
// see the same shipped files.
const std::string kDataDir = std::string(PELLIX_SOURCE_DIR) + "/data";

// A file that cannot be opened gives an empty string and no error, so callers check for that
// themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Uses EXPECT checks because gtest's ASSERT macros need a function returning void. After a failure
// the caller still gets a table, possibly an empty one.
TranslationTable LoadShipped(Language language) {
    TranslationTable table;
    const std::string path = kDataDir + "/" + LocalizationData::TranslationPath(language);
    const std::string text = ReadFile(path);
    EXPECT_FALSE(text.empty()) << path;
    // Emptied just before parsing so that the warnings counted below belong to this language
    // alone.
    Log::ClearRecord();
    EXPECT_TRUE(LocalizationData::ParseTable(text, table)) << path;
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0) << path << " has repeated or non-text members";
    return table;
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count too. "%N and %N"
    // has hits at 0 and 7 and gives 2.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++count;
    return count;
}

// The layout tags of a text, in order of appearance. A "[" that starts no known tag is returned
// whole up to its "]" so that a misspelt tag shows up as a difference.
std::multiset<std::string> TagsOf(const std::string& text) {
    // A multiset keeps repeats, so a text with two "[/color]" tags differs from a text with one.
    std::multiset<std::string> tags;
    for (size_t pos = text.find('['); pos != std::string::npos; pos = text.find('[', pos + 1)) {
        const size_t end = text.find(']', pos);
        // For "a[color=RED]b", pos is 1 and end is 11, so 11 characters are taken, brackets
        // included. With no closing "]" the rest of the text is taken, which the pattern for known
        // tags then rejects.
        tags.insert(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1));
    }
    return tags;
}

class TranslationFiles : public ::testing::Test {
protected:
    void SetUp() override { test::ResetEngine(); }
    void TearDown() override { test::ResetEngine(); }
};

TEST_F(TranslationFiles, EveryLanguageHasTheEnglishKeysPlaceholdersAndTags) {
    const TranslationTable english = LoadShipped(Language::English);
    ASSERT_FALSE(english.empty());
    // A colour is "0x" with six hex digits or a name in capitals. Only English is matched against
    // this pattern; the other languages are held to it by having the same tags as English.
    const std::regex knownTag(
        R"(\[(color=(0x[0-9A-Fa-f]{6}|[A-Z_]+)|/color|sprite=[^:\]]+:[^\]]+|glyph=[^\]]+)\])");
    for (const auto& [key, value] : english) {
        for (const std::string& tag : TagsOf(value))
            EXPECT_TRUE(std::regex_match(tag, knownTag)) << "English " << key << ": " << tag;
    }

    // Starts at 1 because index 0 is English, the table the others are compared with.
    for (int i = 1; i < LocalizationData::kLanguageCount; ++i) {
        const auto language = static_cast<Language>(i);
        const std::string name(LocalizationData::LanguageName(language));
        const TranslationTable table = LoadShipped(language);
        // Finds keys the translation lacks. The loop after it goes through the translation's own
        // keys and finds the ones English lacks, so together they require equal key sets.
        for (const auto& [key, value] : english)
            EXPECT_TRUE(table.count(key)) << name << " lacks " << key;
        for (const auto& [key, value] : table) {
            auto it = english.find(key);
            if (it == english.end()) {
                ADD_FAILURE() << name << " has a key English does not: " << key;
                // Without this the code below would read through the end iterator.
                continue;
            }
            const std::string& source = it->second;
            EXPECT_FALSE(value.empty()) << name << " " << key;
            // The comparison ignores where the tags stand, so a translation may reorder them to
            // suit its grammar but may not drop, add or alter one.
            EXPECT_EQ(TagsOf(value), TagsOf(source)) << name << " " << key << ": " << value;
            const size_t placeholders = CountOf(source, "%N");
            if (language == Language::Arabic) {
                // Arabic texts carry the placeholder as "N%", the form Localizer::Replace looks
                // for in that language. A "%N" left over from English would be shown to the player
                // unreplaced.
                EXPECT_EQ(CountOf(value, "N%"), placeholders) << name << " " << key;
                EXPECT_EQ(CountOf(value, "%N"), 0u) << name << " " << key;
            } else {
                EXPECT_EQ(CountOf(value, "%N"), placeholders) << name << " " << key;
            }
        }
    }
}

TEST_F(TranslationFiles, EveryCardFromThreeUpHasANameAndBiography) {
    const TranslationTable english = LoadShipped(Language::English);
    // Card values double from 3 up to 12288, which is 3 times 4096, so 13 cards are checked.
    for (int value = 3; value <= 12288; value *= 2) {
        const std::string prefix = "Characters_" + std::to_string(value);
        EXPECT_TRUE(english.count(prefix + "_Name")) << prefix;
        EXPECT_TRUE(english.count(prefix + "_Bio")) << prefix;
    }
    EXPECT_TRUE(english.count("Characters_3_Name"));
}

TEST_F(TranslationFiles, KeyListMatchesTheEnglishFile) {
    const TranslationTable english = LoadShipped(Language::English);
    const std::string doc = ReadFile(kDataDir + "/Localization/KEYS.md");
    ASSERT_FALSE(doc.empty());
    std::set<std::string> documented;
    // Takes names between backticks that start with a capital and contain an underscore, such as
    // `GameOver_Title`; group 1 leaves the backticks out. Other words in backticks are ignored.
    const std::regex key(R"(`([A-Z][A-Za-z0-9]*_[A-Za-z0-9_]*)`)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), key); it != std::sregex_iterator();
         ++it)
        documented.insert((*it)[1]);
    // Checked in both directions, so adding or removing an English key means changing KEYS.md as
    // well.
    for (const auto& [name, value] : english)
        EXPECT_TRUE(documented.count(name)) << name << " is not listed in KEYS.md";
    for (const std::string& name : documented)
        EXPECT_TRUE(english.count(name)) << "KEYS.md lists " << name << " but English lacks it";
}

TEST_F(TranslationFiles, LocalizerLoadsEveryLanguage) {
    // The asset root and the locale have to be set before the component is added, since the
    // localizer loads its first table at creation.
    Resources::SetAssetRoot(kDataDir);
    Localizer::SetLocaleOverride("en-US");
    Localizer* localizer = GameObject::Create("Localizer")->AddComponent<Localizer>();
    const TranslationTable english = LoadShipped(Language::English);
    for (int i = 0; i < LocalizationData::kLanguageCount; ++i) {
        const auto language = static_cast<Language>(i);
        Log::ClearRecord();
        // Passes the code and not the enum value, so the way from code to language is covered for
        // every language too.
        localizer->SetLanguage(LocalizationData::LanguageEnumToCode(language));
        EXPECT_EQ(localizer->GetCurrentLanguage(), language);
        EXPECT_FALSE(Log::Contains("failed to load")) << LocalizationData::LanguageName(language);
        const std::string title = localizer->GetTranslation("GameOver_Title");
        EXPECT_FALSE(title.empty());
        if (language != Language::English) {
            // A title equal to the English one would suggest that the fallback answered and not
            // the language's own table. A translation that really matches the English title would
            // fail here as well.
            EXPECT_NE(title, english.at("GameOver_Title"));
        }
        const std::string message =
            localizer->Replace(localizer->GetTranslation("Twitter_PreFilledMsg"), "1,234");
        // The number appears only if the text has the placeholder in the form its language uses.
        EXPECT_NE(message.find("1,234"), std::string::npos) << message;
    }
    // The fixture's TearDown only resets the engine, so the override is cleared here to keep it
    // from reaching later tests.
    Localizer::SetLocaleOverride("");
}

}  // namespace
}  // namespace pellix
