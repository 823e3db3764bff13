// Localized text elements driving the text component: translation, font, font corrections and
// per-language layout follow the language; platform texts replace the default.
#include <gtest/gtest.h>

#include "content/FontTables.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/Localizer.h"
#include "text/ReplaceLocalizedText.h"

namespace pellix {
namespace {

// Drives localized elements through the Localizer and reads the outcome from the LetterSpacer
// beside them. A key set on the element becomes text, font and layout values on that component,
// and a language change repeats this for enabled elements. The last test covers platform texts,
// which reach a text component on a child object without any key.
class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
        // Set before the Localizer is created, so the tests start in English whatever the
        // machine's locale is.
        Localizer::SetLocaleOverride("en");
        GameObject::Create("Localizer")->AddComponent<Localizer>();
    }
    void TearDown() override {
        test::ResetEngine();
        Localizer::SetLocaleOverride("");
    }

    // A text object as a builder makes one: the layout first, then the localized element.
    std::pair<LetterSpacer*, LocalizedText*> Make(const std::string& key) {
        GameObject* go = GameObject::Create("Label");
        auto* t = go->AddComponent<LetterSpacer>();
        t->characterSize = 5;
        t->letterSpacing = 4;
        t->maxCharacters = 24;
        auto* l = go->AddComponent<LocalizedText>();
        l->fontStyle = &FontTables::GameStyle();
        LocalizedTextSettings arabic;
        // Copies the layout set above, so the override differs from the defaults in one value
        // only: size 7 instead of 5. Saving before those fields are set would capture other
        // values.
        arabic.SaveFrom(*t);
        arabic.characterSize = 7;
        // The two lists run in parallel: the language at index 0 uses the settings at index 0.
        l->overrideLanguages = {Language::Arabic};
        l->overrides = {arabic};
        // Comes last, so the style and the overrides are in place when the key is first applied.
        l->SetTranslation(key);
        return {t, l};
    }
};

TEST_F(LocalizedTextTest, FollowsTheLanguage) {
    auto [t, l] = Make("Button_Play");
    EXPECT_EQ(t->text, "Play");
    EXPECT_EQ(t->displayText(), U"Play");
    EXPECT_EQ(t->font, FontTables::FontForLanguage(Language::English));
    EXPECT_FLOAT_EQ(t->baseLineSpacing, FontTables::GameStyle().defaultFontSettings.lineSpacing);

    Localizer::I()->SetLanguage(Language::Arabic);
    EXPECT_EQ(l->currentLanguage, Language::Arabic);
    EXPECT_EQ(t->language, Language::Arabic);
    EXPECT_EQ(t->font, FontTables::FontForLanguage(Language::Arabic));
    EXPECT_FLOAT_EQ(t->characterSize, 7);  // the Arabic override
    EXPECT_NE(t->text, "Play");
    EXPECT_FALSE(t->displayText().empty());

    Localizer::I()->SetLanguage(Language::Japanese);
    // Japanese has no override here, so the 7 from Arabic must not stick.
    EXPECT_FLOAT_EQ(t->characterSize, 5);  // back to the defaults
    EXPECT_EQ(t->font, FontTables::FontForLanguage(Language::Japanese));
    EXPECT_NE(t->font, FontTables::FontForLanguage(Language::Korean));
}

TEST_F(LocalizedTextTest, AKeyNobodyTranslatesIsShownAsItIs) {
    auto [t, l] = Make("Just words");
    EXPECT_EQ(t->displayText(), U"Just words");
    l->ClearField();
    // The cleared text is laid out during the next frame.
    test::RunFrames(1);
    EXPECT_TRUE(t->displayText().empty());
}

TEST_F(LocalizedTextTest, DisabledTextsAreNotRefreshed) {
    auto [t, l] = Make("Button_Play");
    l->SetEnabled(false);
    Localizer::I()->SetLanguage(Language::French);
    EXPECT_EQ(t->text, "Play");
    // No frame runs before the check below, so enabling must itself refresh the text.
    l->SetEnabled(true);  // catches up when shown again
    EXPECT_NE(t->text, "Play");
}

TEST_F(LocalizedTextTest, PlatformTextReplacesTheDefault) {
    GameObject* go = GameObject::Create("Credit");
    GameObject* child = GameObject::Create("Text", go);
    auto* t = child->AddComponent<LetterSpacer>();
    t->characterSize = 5;
    t->font = FontTables::FontForLanguage(Language::English);
    auto* r = go->AddComponent<ReplaceLocalizedText>();
    // Adding the component was enough for it to find the text on the child object.
    EXPECT_EQ(r->textField, t);
    r->defaultText = "default";
    r->androidText = "android";
    // Emptying the field makes the second Awake look the text up again, this time with both texts
    // filled in.
    r->textField = nullptr;
    r->Awake();
    test::RunFrames(1);
    EXPECT_EQ(t->displayText(), U"android");
}

}  // namespace
}  // namespace pellix
