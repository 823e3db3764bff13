/*
 * Checks that layout settings can be taken from a text, put back on another one and overridden per
 * language, and which text a platform choice yields. SaveFrom must come before ApplyTo, which
 * otherwise changes nothing and returns false. Overrides live in two parallel vectors, where a
 * language and its settings share an index; ForLanguage searches them and falls back to the
 * defaults.
 */
#include <gtest/gtest.h>

#include "text/LocalizedTextSettings.h"
#include "text/ReplaceTextChoice.h"

namespace pellix {
namespace {

// The layout fields a text component exposes, with values no default has.
struct FakeLayout {
    int maxCharacters = 31;
    float characterSize = 7.5f, letterSpacing = -0.2f, spaceSize = 3, lineSpacing = 1.5f;
    float offset = -1, yOffset = 2, maxWidth = 250;
};

TEST(LocalizedTextSettings, SaveAndApply) {
    LocalizedTextSettings settings;
    FakeLayout layout;
    // Settings never taken from a text leave the text alone.
    EXPECT_FALSE(settings.ApplyTo(layout));
    // The return value alone would not show a partial write, so two fields are checked against
    // their starting values.
    EXPECT_EQ(layout.maxCharacters, 31);
    EXPECT_EQ(layout.maxWidth, 250);

    settings.SaveFrom(layout);
    EXPECT_TRUE(settings.initialized);
    FakeLayout other{};
    // Every field is overwritten with a value FakeLayout does not start with, so a field that
    // ApplyTo forgets fails below.
    other.maxCharacters = 1;
    other.characterSize = other.letterSpacing = other.spaceSize = other.lineSpacing = 0;
    other.offset = other.yOffset = other.maxWidth = 0;
    ASSERT_TRUE(settings.ApplyTo(other));
    EXPECT_EQ(other.maxCharacters, 31);
    // Exact comparison of floats is fine here, since the values are only copied and never
    // calculated.
    EXPECT_EQ(other.characterSize, 7.5f);
    EXPECT_EQ(other.letterSpacing, -0.2f);
    EXPECT_EQ(other.spaceSize, 3);
    EXPECT_EQ(other.lineSpacing, 1.5f);
    EXPECT_EQ(other.offset, -1);
    EXPECT_EQ(other.yOffset, 2);
    EXPECT_EQ(other.maxWidth, 250);
}

TEST(LocalizedTextSettings, OverridesPerLanguage) {
    LocalizedTextSettings defaults;
    std::vector<Language> languages;
    std::vector<LocalizedTextSettings> overrides;
    FakeLayout layout;
    layout.characterSize = 4;
    LocalizedTextSettings::SaveOverride(Language::German, layout, languages, overrides);
    layout.characterSize = 9;
    LocalizedTextSettings::SaveOverride(Language::Japanese, layout, languages, overrides);
    layout.characterSize = 3;
    // German is saved a second time and must replace its entry at index 0. The vectors stay at two
    // entries, and German answers 3, not the earlier 4.
    LocalizedTextSettings::SaveOverride(Language::German, layout, languages, overrides);
    ASSERT_EQ(languages.size(), 2u);
    ASSERT_EQ(overrides.size(), 2u);

    EXPECT_EQ(LocalizedTextSettings::ForLanguage(Language::German, languages, overrides, defaults)
                  .characterSize,
              3);
    EXPECT_EQ(LocalizedTextSettings::ForLanguage(Language::Japanese, languages, overrides, defaults)
                  .characterSize,
              9);
    // Comparing addresses shows that the caller's own defaults object is returned by reference, so
    // the result must not outlive it.
    EXPECT_EQ(&LocalizedTextSettings::ForLanguage(Language::French, languages, overrides, defaults),
              &defaults);
    // A language listed without its settings entry is not overridden.
    languages.push_back(Language::French);
    // French now sits at index 2 while overrides has only indexes 0 and 1. The lookup has to check
    // the second vector's size before reading it.
    EXPECT_EQ(&LocalizedTextSettings::ForLanguage(Language::French, languages, overrides, defaults),
              &defaults);
    EXPECT_EQ(defaults.maxCharacters, 10);
    EXPECT_EQ(defaults.characterSize, 5);
    EXPECT_EQ(defaults.letterSpacing, 4);
}

// The iOS text is set in all three cases and is never chosen. With neither an Android nor a
// default text there is no value at all, which a caller can tell apart from a text to show.
TEST(ReplaceTextChoice, AndroidTextWinsOverDefault) {
    EXPECT_EQ(ReplaceTextChoice({"default", "ios", "android"}).TextForThisPlatform(), "android");
    EXPECT_EQ(ReplaceTextChoice({"default", "ios", ""}).TextForThisPlatform(), "default");
    EXPECT_FALSE(ReplaceTextChoice({"", "ios", ""}).TextForThisPlatform().has_value());
}

}  // namespace
}  // namespace pellix
