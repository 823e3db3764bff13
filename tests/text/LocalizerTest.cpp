/*
 * Runs the Localizer against small translation files written to a temporary folder. Each test
 * creates its localizer through Create, which sets the locale override before the component is
 * added, because the language is chosen at creation. After that the tests change language or
 * damage files and check the lookups, the log and the refresh of registered elements. The log and
 * the locale override are shared between tests, so the fixture resets both before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/TestSupport.h"
#include "text/ILocalized.h"
#include "text/Localizer.h"

namespace pellix {
namespace {

class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        std::filesystem::create_directories(dir_.File("Localization"));
        Resources::SetAssetRoot(dir_.path());
        Localizer::SetLocaleOverride("");
        // The tables differ on purpose: French lacks "Only_English", which exercises the English
        // fallback, and Arabic writes its placeholder as "N%" where the others use "%N". No German
        // file is written, though some tests switch to German.
        Write("English", R"({"Hello": "Hello", "World": "world", "Only_English": "fallback",
                             "Score_Msg": "I scored %N points"})");
        Write("French",
              R"({"Hello": "Bonjour", "World": "le monde", "Score_Msg": "J'ai %N points"})");
        Write("Arabic", R"({"Hello": "مرحبا", "Score_Msg": "سجلت N% نقطة"})");
    }
    void TearDown() override {
        test::ResetEngine();
        Localizer::SetLocaleOverride("");
    }

    // Binary mode keeps the bytes exactly as given, which matters for the damaged texts. The
    // temporary ofstream closes at the end of the statement, so the file is complete before a
    // localizer reads it.
    void Write(const std::string& fileName, const std::string& text) {
        std::ofstream(dir_.File("Localization/" + fileName + ".json"), std::ios::binary) << text;
    }
    void Remove(const std::string& fileName) {
        std::filesystem::remove(dir_.File("Localization/" + fileName + ".json"));
    }
    Localizer* Create(const std::string& locale) {
        Localizer::SetLocaleOverride(locale);
        return GameObject::Create("Localizer")->AddComponent<Localizer>();
    }

    test::TempDir dir_;
};

// Writes its id to a shared log on each Refresh, so the log shows both who was refreshed and in
// what order. The log is held by reference and must outlive the recorder.
struct Recorder : ILocalized {
    Recorder(std::vector<int>& log, int id) : log(log), id(id) {}
    void Refresh() override {
        log.push_back(id);
        // Runs after the id is logged, which lets a test change the registration list in the
        // middle of a refresh pass.
        if (onRefresh) onRefresh();
    }
    std::vector<int>& log;
    int id;
    std::function<void()> onRefresh;
};

TEST_F(LocalizerTest, ChoosesLanguageAtCreation) {
    Localizer* localizer = Create("fr-CA");
    ASSERT_EQ(Localizer::I(), localizer);
    EXPECT_EQ(localizer->GetCurrentLanguage(), Language::French);
    EXPECT_EQ(localizer->GetTranslation("Hello"), "Bonjour");
    EXPECT_TRUE(Log::Contains("Running?"));
    EXPECT_TRUE(Log::Contains("System language (best guess) is French for locale code fr-CA"));

    // A locale code that matches no language switches to English; the current French is not kept.
    localizer->SetLanguage("xx-YY");
    EXPECT_EQ(localizer->GetCurrentLanguage(), Language::English);
    EXPECT_EQ(localizer->GetTranslation("Hello"), "Hello");
}

TEST_F(LocalizerTest, PlusKeys) {
    Localizer* localizer = Create("fr");
    // Parts of a key joined by "+" are translated one by one and joined by a space. A missing
    // first part leaves no leading space, but a missing last part leaves a trailing one:
    // "Hello+Missing" gives "Bonjour ".
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Hello+World", "Bonjour le monde"},
        {"Hello+Missing", "Bonjour "},
        {"Missing+World", "le monde"},
        {"Missing+Absent", ""},
        {"Hello+World+Hello", "Bonjour le monde Bonjour"},
        {"Hello+", "Bonjour "},
        {"+Hello", "Bonjour"},
        {"", ""},
        // A key the language lacks is answered in English.
        {"Only_English", "fallback"},
        {"Hello+Only_English", "Bonjour fallback"},
    };
    for (const Case& c : cases) EXPECT_EQ(localizer->GetTranslation(c.key), c.expected) << c.key;

    // Where GetTranslation gives an empty text, TranslateOrKeep hands back its input, so finished
    // texts such as "12,345" can pass through it.
    EXPECT_EQ(localizer->TranslateOrKeep("Absent_Key"), "Absent_Key");
    EXPECT_EQ(localizer->TranslateOrKeep("12,345"), "12,345");
    EXPECT_EQ(localizer->TranslateOrKeep("Hello"), "Bonjour");
    // HasKey also counts keys found only in the English fallback, but it does not split at "+".
    EXPECT_TRUE(localizer->HasKey("Only_English"));
    EXPECT_FALSE(localizer->HasKey("Hello+World"));
}

TEST_F(LocalizerTest, Placeholders) {
    Localizer* localizer = Create("en");
    EXPECT_EQ(localizer->Replace(localizer->GetTranslation("Score_Msg"), "1,234"),
              "I scored 1,234 points");

    localizer->SetLanguage("ar-SA");
    EXPECT_EQ(localizer->Replace(localizer->GetTranslation("Score_Msg"), "1,234"),
              "سجلت 1,234 نقطة");

    // Each language replaces only its own placeholder form: "N%" stays as it is in English, and so
    // does "%N" in Arabic. Arabic also accepts "N's%".
    struct Case {
        Language language;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {Language::English, "%N and %N", "7 and 7"},
        {Language::English, "N% stays", "N% stays"},
        {Language::German, "%N%N", "77"},
        {Language::Arabic, "N% and N's%", "7 and 7"},
        {Language::Arabic, "%N stays", "%N stays"},
        {Language::Arabic, "no placeholder", "no placeholder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localizer::Replace(c.pattern, "7", c.language), c.expected) << c.pattern;
    // A value that itself looks like a placeholder is not replaced again.
    EXPECT_EQ(Localizer::Replace("%N!", "%N", Language::English), "%N!");
}

TEST_F(LocalizerTest, MissingOrDamagedFilesFallBack) {
    Remove("French");
    Localizer* localizer = Create("fr");
    // The language remains French although its file is gone; only the texts come from English.
    EXPECT_EQ(localizer->GetCurrentLanguage(), Language::French);
    EXPECT_TRUE(Log::Contains("Localizations failed to load!"));
    EXPECT_EQ(localizer->GetTranslation("Hello"), "Hello");

    const char* damaged[] = {"{\"Hello\": ", "[1, 2]", "\x00\x01", "{\"Hello\": \"\xC3\"}"};
    for (const char* text : damaged) {
        // The same messages are expected in every round, so the log is emptied to keep an earlier
        // round from satisfying the checks.
        Log::ClearRecord();
        Write("French", text);
        // French is already the current language, yet setting it again must read the file anew, or
        // the damage would go unnoticed.
        localizer->SetLanguage(Language::French);
        EXPECT_TRUE(Log::Contains("Localizations failed to load!")) << text;
        EXPECT_TRUE(Log::Contains("is damaged")) << text;
        EXPECT_EQ(localizer->GetTranslation("World"), "world") << text;
    }

    // Without any readable table every text shows its key.
    Remove("English");
    Write("German", "not json");
    // The first localizer still exists and keeps its place as I(), so the checks use the returned
    // pointer.
    Localizer* fresh = Create("de");
    ASSERT_NE(fresh, nullptr);
    fresh->SetLanguage(Language::German);
    EXPECT_FALSE(fresh->HasTranslations());
    EXPECT_EQ(fresh->GetTranslation("Hello"), "");
    EXPECT_EQ(fresh->TranslateOrKeep("Hello"), "Hello");
}

TEST_F(LocalizerTest, InvalidLanguageIsRefused) {
    Localizer* localizer = Create("fr");
    // A refused index must leave both the language and its loaded table untouched.
    localizer->SetLanguage(static_cast<Language>(14));
    EXPECT_TRUE(Log::Contains("Trying to set language to invalid index: 14"));
    EXPECT_EQ(localizer->GetCurrentLanguage(), Language::French);
    EXPECT_EQ(localizer->GetTranslation("Hello"), "Bonjour");
}

TEST_F(LocalizerTest, EditorLanguageStandsInForTheDevice) {
    Localizer* localizer = Create("");
    localizer->testingLanguages = true;
    localizer->editorLanguage = Language::Arabic;
    // The fields have no effect until the language is worked out again. The locale code in the log
    // then comes from editorLanguage, hence "ar".
    localizer->RefreshSystemLanguage();
    EXPECT_EQ(localizer->GetCurrentLanguage(), Language::Arabic);
    EXPECT_TRUE(Log::Contains("for locale code ar"));
}

TEST_F(LocalizerTest, RefreshesRegisteredElementsInOrder) {
    Localizer* localizer = Create("en");
    std::vector<int> log;
    Recorder a(log, 1), b(log, 2), c(log, 3);
    localizer->RegisterLocalized(&b);
    localizer->RegisterLocalized(&a);
    localizer->RegisterLocalized(&b);  // twice: still refreshed once
    localizer->RegisterLocalized(&c);
    localizer->UnregisterLocalized(&c);
    localizer->SetLanguage("fr");
    // Order of registration decides, not the ids: b, then a. Nothing else is in the log, so
    // registering does not itself call Refresh.
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    // An element that hides a later one during its refresh: the hidden one is skipped.
    log.clear();
    localizer->RegisterLocalized(&c);
    // The list is now b, a, c, and b removes c while the pass is running. The pass must still
    // reach a and must not call c.
    b.onRefresh = [&] { localizer->UnregisterLocalized(&c); };
    localizer->SetLanguage("de");
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    b.onRefresh = nullptr;

    // An element destroyed while registered takes itself off the list.
    {
        // Recorder declares no destructor, so it is ILocalized's that unregisters it. Without that
        // the list would keep a dangling pointer for the next SetLanguage.
        Recorder temporary(log, 4);
        localizer->RegisterLocalized(&temporary);
        EXPECT_EQ(localizer->localizedCount(), 3u);
    }
    EXPECT_EQ(localizer->localizedCount(), 2u);
    log.clear();
    localizer->SetLanguage("en");
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    localizer->UnregisterLocalized(&a);
    localizer->UnregisterLocalized(&b);
}

TEST_F(LocalizerTest, SecondLocalizerDoesNotTakeOver) {
    Localizer* first = Create("fr");
    Localizer* second = Create("de");
    EXPECT_EQ(Localizer::I(), first);
    EXPECT_TRUE(Log::Contains("A second localizer was created"));
    GameObject::Destroy(second->gameObject());
    // One frame is run so that the destruction has been carried out before I() is read. Destroying
    // the second localizer must not clear the first one's place; destroying the first must.
    test::RunFrames(1);
    EXPECT_EQ(Localizer::I(), first);
    GameObject::Destroy(first->gameObject());
    test::RunFrames(1);
    EXPECT_EQ(Localizer::I(), nullptr);
}

}  // namespace
}  // namespace pellix
