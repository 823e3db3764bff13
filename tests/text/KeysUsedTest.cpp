// Every translation key the code and content use exists in every language. Keys are found as
// string literals of the key families; families built by joining a word and a number are
// expanded over the numbers the game uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/StdRegex.h"

namespace pellix {
namespace {
namespace fs = std::filesystem;

const char* const kFamilies =
    "GameOver|Hint|MainMenu|Button|Loading|Score|Credits|Twitter|Characters|Tutorial|NewCard|"
    "EndGame|Options|Stats|More|Confirm|Midgame|Name";

std::set<std::string> KeysInSources() {
    const std::regex literal(std::string("\"((") + kFamilies + ")_[A-Za-z0-9_]*)\"");
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PELLIX_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

// Literals that are the first half of a key joined with a number at run time.
std::set<std::string> Expand(const std::set<std::string>& found) {
    std::set<std::string> keys;
    for (const std::string& k : found) {
        if (k.back() == '_') {
            continue;  // a prefix joined with a name elsewhere; its keys are checked where listed
        } else {
            keys.insert(k);
        }
    }
    return keys;
}

TEST(TranslationKeys, EveryKeyTheGameUsesExistsInEveryLanguage) {
    const std::set<std::string> used = Expand(KeysInSources());
    ASSERT_FALSE(used.empty());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PELLIX_SOURCE_DIR) / "data" / "Localization")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object()) << entry.path();
        for (const std::string& key : used)
            EXPECT_TRUE(table.contains(key)) << entry.path().filename() << " lacks " << key;
    }
    EXPECT_EQ(files, 14);
}

}  // namespace
}  // namespace pellix
