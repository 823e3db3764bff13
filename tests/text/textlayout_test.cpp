// The text component's layout: slots, measuring, wrapping, shrinking, alignment, colour tags,
// inline pictures and glyphs, and when it lays out again.
#include <gtest/gtest.h>

#include <cmath>

#include "content/FontTables.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "input/InputGlyph.h"
#include "presentation/PaletteColors.h"
#include "presentation/TwoDeeSprite.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

constexpr float kSize = 5;
constexpr float kLetterSpacing = 4;
constexpr float kSpaceSize = 4;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
        PaletteColors::ResetSingleton();
    }
    void TearDown() override {
        test::ResetEngine();
        PaletteColors::ResetSingleton();
    }

    LetterSpacer* MakeText(const std::string& text, int maxCharacters = 16) {
        GameObject* go = GameObject::Create("Text");
        auto* t = go->AddComponent<LetterSpacer>();
        t->font = FontTables::FontForLanguage(Language::English);
        t->characterSize = kSize;
        t->letterSpacing = kLetterSpacing;
        t->spaceSize = kSpaceSize;
        t->maxCharacters = maxCharacters;
        t->originalColor = Color::White();
        t->SetText(text);
        return t;
    }
    static float Advance(char32_t c, float size = kSize) {
        return TextMesh::InkSize(FontTables::FontForLanguage(Language::English), c, size).x +
               kLetterSpacing;
    }
};

TEST_F(TextLayoutTest, FontIsThere) {
    Font* f = FontTables::FontForLanguage(Language::English);
    ASSERT_TRUE(f->usable()) << "fonts missing from " << test::AssetDir() << "/Fonts";
    EXPECT_GT(Advance(U'H'), kLetterSpacing);
}

TEST_F(TextLayoutTest, OnlyTheFirstMaxCharactersAreShown) {
    LetterSpacer* t = MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16);
    ASSERT_EQ(t->tgo.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(t->tgo[i]->activeSelf());
        EXPECT_EQ(t->tmesh[i]->character(), char32_t(U'A' + i));
    }
    t->SetText("ABC");
    for (int i = 3; i < 16; ++i) {
        EXPECT_FALSE(t->tgo[i]->activeSelf()) << i;
        EXPECT_EQ(t->tgo[i]->name, "_");
    }
    EXPECT_EQ(t->tgo[0]->name, "0A");
    // Fewer slots: the surplus is destroyed, highest first, and the rest stays.
    GameObject* kept = t->tgo[0];
    t->maxCharacters = 2;
    t->ManualUpdate();
    ASSERT_EQ(t->tgo.size(), 2u);
    EXPECT_EQ(t->tgo[0], kept);
    EXPECT_EQ(t->colors.size(), 2u);
}

TEST_F(TextLayoutTest, NewColourSlotsTakeTheLastColour) {
    LetterSpacer* t = MakeText("ab", 2);
    t->colors[1] = Color(0, 1, 0, 1);
    t->maxCharacters = 4;
    t->ManualUpdate();
    ASSERT_EQ(t->colors.size(), 4u);
    EXPECT_EQ(t->colors[3], Color(0, 1, 0, 1));
}

TEST_F(TextLayoutTest, CharactersAdvanceByInkWidthAndSpacing) {
    LetterSpacer* t = MakeText("Ab c");
    t->offset = 1;  // left aligned at the origin
    t->ManualUpdate();
    EXPECT_FLOAT_EQ(t->ttrans[0]->localPosition.x, 0);
    EXPECT_NEAR(t->ttrans[1]->localPosition.x, Advance(U'A'), 1e-3);
    const float afterSpace = Advance(U'A') + Advance(U'b') + kSpaceSize * kSize + kLetterSpacing;
    EXPECT_NEAR(t->ttrans[3]->localPosition.x, afterSpace, 1e-3);
    EXPECT_NEAR(t->width, afterSpace + Advance(U'c'), 1e-3);

    // Centred: the line is centred on the origin; right aligned: it ends there.
    t->offset = 0;
    t->ManualUpdate();
    EXPECT_NEAR(t->ttrans[0]->localPosition.x, -t->width / 2, 1e-3);
    t->offset = -1;
    t->ManualUpdate();
    EXPECT_NEAR(t->ttrans[0]->localPosition.x, -t->width, 1e-3);
}

TEST_F(TextLayoutTest, ShrinksToFitByHalvingWhenTwiceTooWide) {
    LetterSpacer* t = MakeText("HELLO WORLD");
    const float natural = t->width;
    ASSERT_GT(natural, 0);
    for (float sizeMod : {1.0f, 2.0f}) {
        t->maxWidth = natural / 2;
        t->sizeMod = sizeMod;
        t->ManualUpdate();
        EXPECT_NEAR(t->fitScale(), 0.5f * sizeMod, 1e-5) << sizeMod;
        EXPECT_NEAR(t->width, natural / 2 * sizeMod, 1e-2) << sizeMod;
        EXPECT_FLOAT_EQ(t->tmesh[0]->characterSize, kSize * 0.5f * sizeMod);
    }
    // Narrower than the fit width: drawn as is.
    t->sizeMod = 1;
    t->maxWidth = natural * 2;
    t->ManualUpdate();
    EXPECT_FLOAT_EQ(t->fitScale(), 1);
    EXPECT_FLOAT_EQ(t->tmesh[0]->characterSize, kSize);
}

TEST_F(TextLayoutTest, ALineThatWouldShrinkMuchGoesOnTwoLinesAroundItsMiddle) {
    // "ab, cdef gh": breaking after the comma beats the more even break before "gh".
    LetterSpacer* t = MakeText("ab, cdef gh", 24);
    const float natural = t->width;
    const float oneLineTop = t->ttrans[0]->localPosition.y;
    const float oneLineMiddle = oneLineTop - t->lineHeight() / 2;
    t->maxWidth = natural / 3;
    t->twoLineScale = 0.9f;
    t->ManualUpdate();
    ASSERT_EQ(t->lineCount(), 2);
    EXPECT_EQ(t->displayText().substr(0, 3), U"ab,");
    const float s = t->fitScale();
    EXPECT_GT(s, 1.15f / 3);  // clearly larger than the one line's third
    EXPECT_LE(s, 0.9f);
    EXPECT_LE(t->width, natural / 3 + 1e-3);  // its longer line still fits
    // "cdef" starts the second line at the left edge of the pair's block; the pair keeps the
    // one line's middle (at its own scale).
    const float top = t->ttrans[0]->localPosition.y, second = t->ttrans[4]->localPosition.y;
    const float step = t->lineHeight() * (t->baseLineSpacing + t->lineSpacing) * s;
    EXPECT_NEAR(top - second, step, 1e-3);
    const float blockMiddle = (top + second - t->lineHeight() * s) / 2;
    EXPECT_NEAR(blockMiddle, oneLineMiddle * s, 1e-3);

    // No gain worth two lines, no space to break at, or no two-line scale: one line, shrunk.
    struct Case { const char* text; float divide, twoLineScale; };
    for (const Case& c : {Case{"ab, cdef gh", 1.05f, 0.9f}, Case{"abcdefgh", 3, 0.9f},
                          Case{"ab, cdef gh", 3, 0}}) {
        t->SetText(c.text);
        t->maxWidth = 0;
        t->twoLineScale = 0;
        t->ManualUpdate();
        t->maxWidth = t->width / c.divide;
        t->twoLineScale = c.twoLineScale;
        t->ManualUpdate();
        EXPECT_EQ(t->lineCount(), 1) << c.text << " / " << c.divide;
        EXPECT_NEAR(t->fitScale(), 1 / c.divide, 1e-3) << c.text;
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsALongWord) {
    LetterSpacer* t = MakeText("Supercalifragilistic", 24);
    t->wrap = true;
    t->maxWidth = 60;
    t->ManualUpdate();
    EXPECT_EQ(t->lineCount(), 1);  // no space to break at
    EXPECT_FLOAT_EQ(t->fitScale(), 1);
    EXPECT_GT(t->width, 60);

    t->SetText("one two three");
    const float one = Advance(U'o') + Advance(U'n') + Advance(U'e');
    t->maxWidth = one + kSpaceSize * kSize + kLetterSpacing + Advance(U't');  // "one t" fits
    t->offset = 1;
    t->ManualUpdate();
    ASSERT_EQ(t->lineCount(), 3);
    // The space the line broke at is not part of either line.
    EXPECT_NEAR(t->lineWidth(0), one, 1e-3);
    const float y0 = t->ttrans[0]->localPosition.y, y1 = t->ttrans[4]->localPosition.y;
    EXPECT_LT(y1, y0);
    EXPECT_NEAR(y0 - y1, t->lineHeight() * (t->baseLineSpacing + t->lineSpacing), 1e-3);
    EXPECT_FLOAT_EQ(t->ttrans[4]->localPosition.x, 0);  // "two" starts its own line
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndCentringSplitsTheBlock) {
    LetterSpacer* t = MakeText("ab\ncd");
    EXPECT_EQ(t->lineCount(), 2);
    EXPECT_EQ(t->tgo[2]->name, "2return");
    t->centeredVertically = true;
    t->ManualUpdate();
    const float lh = t->lineHeight();
    // Lines hang from their y; the two lines span [-lh, +lh] about the origin.
    EXPECT_NEAR(t->ttrans[0]->localPosition.y, lh, 1e-3);
    EXPECT_NEAR(t->ttrans[3]->localPosition.y, 0, 1e-3);
}

TEST_F(TextLayoutTest, ColourTagByValueColoursItsRunAndEnds) {
    LetterSpacer* t = MakeText("[color=0xFF0000]ab[/color]c");
    EXPECT_EQ(t->displayText(), U"abc");
    const Color red{255 / 256.0f, 0, 0, 1};
    EXPECT_EQ(t->colors[0], red);
    EXPECT_EQ(t->colors[1], red);
    EXPECT_EQ(t->colors[2], Color::White());  // the colour slot 0 had before the tag
    EXPECT_EQ(t->tmesh[0]->mesh().colors.at(0), Color32::From(red));
    EXPECT_EQ(t->tmesh[2]->mesh().colors.at(0), Color32(255, 255, 255, 255));

    // Two channels of 0x80 and 0x01: divided by 256, not 255.
    t->SetText("[color=0x8001FF]x[/color]");
    EXPECT_EQ(t->colors[0], Color(128 / 256.0f, 1 / 256.0f, 255 / 256.0f, 1));
    // A malformed value is white.
    t->SetText("[color=0xZZ0000]x[/color]");
    EXPECT_EQ(t->colors[0], Color::White());
}

TEST_F(TextLayoutTest, TagAtOrBeyondMaxCharactersStopsTagProcessing) {
    LetterSpacer* t = MakeText("abcd[color=0x00FF00]ef[/color][color=0x0000FF]g[/color]", 4);
    // The start tag is removed; its end tag and every later tag stay in the text.
    EXPECT_EQ(t->displayText(), U"abcdef[/color][color=0x0000FF]g[/color]");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->colors[i], Color::White());
    EXPECT_EQ(t->tgo.size(), 4u);

    // An end tag beyond the slots stops processing too, before colouring anything.
    t->maxCharacters = 4;
    t->SetText("ab[color=0x00FF00]cdef[/color]");
    EXPECT_EQ(t->displayText(), U"abcdef[/color]");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->colors[i], Color::White());
}

TEST_F(TextLayoutTest, UnterminatedColourRunsToTheEndWithinTheSlots) {
    LetterSpacer* t = MakeText("ab[color=0x00FF00]cdef", 4);
    const Color green{0, 255 / 256.0f, 0, 1};
    EXPECT_EQ(t->displayText(), U"abcdef");
    EXPECT_EQ(t->colors[1], Color::White());
    EXPECT_EQ(t->colors[2], green);
    EXPECT_EQ(t->colors[3], green);
    ASSERT_EQ(t->colors.size(), 4u);

    // A later start tag takes over from where it stands.
    t->maxCharacters = 8;
    t->SetText("[color=0xFF0000]a[color=0x0000FF]b");
    EXPECT_EQ(t->displayText(), U"ab");
    EXPECT_EQ(t->colors[0], Color(255 / 256.0f, 0, 0, 1));
    EXPECT_EQ(t->colors[1], Color(0, 0, 255 / 256.0f, 1));
}

TEST_F(TextLayoutTest, ColourTagByPaletteRole) {
    GameObject* palette = GameObject::Create("Palette");
    auto* table = palette->AddComponent<PaletteColors>();
    table->colors.resize(2);
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < kPellixColorCount; ++r)
            table->colors[p].colors.push_back({PellixColor(r), Color(0.1f * r, 0.5f, p, 1)});
    LetterSpacer* t = MakeText("[color=TEXT_SCORE]ab[/color]c[color=NOPE]d[/color]");
    EXPECT_EQ(t->colors[0], Color(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(t->colors[2], Color::White());
    EXPECT_EQ(t->colors[3], Color::White());  // an unknown name is white

    // A new base colour (a palette swap) leaves the tagged run in its role's colour.
    t->SetColor(Color(0, 0, 0, 1));
    EXPECT_EQ(t->colors[0], Color(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(t->colors[2], Color(0, 0, 0, 1));
}

TEST_F(TextLayoutTest, SpacesNeverShow) {
    LetterSpacer* t = MakeText("a b");
    auto spaceAlpha = [&] { return t->tmesh[1]->mesh().colors.at(0).a; };
    EXPECT_TRUE(t->slotIsSpace(1));
    EXPECT_EQ(t->tmesh[1]->character(), LetterSpacer::kSpacePlaceholder);
    EXPECT_EQ(spaceAlpha(), 0);
    t->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(spaceAlpha(), 0);
    EXPECT_EQ(t->tmesh[0]->mesh().colors.at(0), Color32::From({0.2f, 0.4f, 0.6f, 1}));
    t->SetWholeColor(Color(1, 1, 1, 1));
    EXPECT_EQ(spaceAlpha(), 0);
    t->SetAlpha(1);
    EXPECT_EQ(spaceAlpha(), 0);
    t->SetText("[color=0xFFFFFF]a b[/color]");
    EXPECT_EQ(spaceAlpha(), 0);
}

TEST_F(TextLayoutTest, AlphaOperations) {
    LetterSpacer* t = MakeText("ab");
    t->SetAlpha(0.5f);
    EXPECT_EQ(t->tmesh[0]->mesh().colors.at(0).a, 128);
    EXPECT_FLOAT_EQ(t->GetAlpha(), 0.5f);
    t->SetWholeColor(Color(1, 0, 0, 0.25f));
    EXPECT_EQ(t->tmesh[1]->mesh().colors.at(0), Color32::From({1, 0, 0, 0.25f}));
    EXPECT_FLOAT_EQ(t->alpha, 0.25f);
    EXPECT_FLOAT_EQ(t->GetAlpha(), 0.25f);
    // Colour changes touch colours only.
    EXPECT_EQ(t->layoutCount(), 1);
}

TEST_F(TextLayoutTest, UnsetOriginalColourTakesTheFirstSlotsColour) {
    GameObject* go = GameObject::Create("Text");
    auto* t = go->AddComponent<LetterSpacer>();
    t->font = FontTables::FontForLanguage(Language::English);
    t->characterSize = kSize;
    t->colors.assign(16, Color(0, 0, 1, 1));
    t->SetText("x");
    EXPECT_EQ(t->originalColor, Color(0, 0, 1, 1));
}

TEST_F(TextLayoutTest, LaysOutOnlyWhenSomethingChanged) {
    LetterSpacer* t = MakeText("steady");
    test::RunFrames(3);
    const int before = t->layoutCount();
    test::RunFrames(10);
    EXPECT_EQ(t->layoutCount(), before);
    t->text = "changed";
    test::RunFrames(1);
    EXPECT_EQ(t->layoutCount(), before + 1);
    EXPECT_EQ(t->displayText(), U"changed");
    t->letterSpacing = 2;
    test::RunFrames(2);
    EXPECT_EQ(t->layoutCount(), before + 2);
    // A disabled text is not checked; enabled again it catches up.
    t->SetEnabled(false);
    t->text = "later";
    test::RunFrames(2);
    EXPECT_EQ(t->displayText(), U"changed");
    t->SetEnabled(true);
    test::RunFrames(1);
    EXPECT_EQ(t->displayText(), U"later");
}

TEST_F(TextLayoutTest, ForceRebuildMakesNewSlots) {
    LetterSpacer* t = MakeText("abc", 4);
    GameObject* old = t->tgo[0];
    t->ForceRebuild();
    test::RunFrames(1);
    ASSERT_EQ(t->tgo.size(), 4u);
    EXPECT_NE(t->tgo[0], old);
    EXPECT_EQ(t->tmesh[0]->character(), U'a');
}

TEST_F(TextLayoutTest, TemplateCopiesReuseTheCharacterObjects) {
    LetterSpacer* t = MakeText("copy", 6);
    test::RunFrames(1);
    GameObject* copy = GameObject::Instantiate(t->gameObject());
    test::RunFrames(1);
    auto* c = copy->GetComponent<LetterSpacer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy->children().size(), 6u);
    EXPECT_EQ(c->displayText(), U"copy");
    EXPECT_NE(c->tgo[0], t->tgo[0]);
}

TEST_F(TextLayoutTest, InlineSpriteStandsAtItsPlace) {
    LetterSpacer* t = MakeText("a[sprite=PellixAtlasPre:pellix_white] b");
    t->offset = 1;
    t->ManualUpdate();
    EXPECT_EQ(t->displayText(), U"a b");
    ASSERT_EQ(t->sprites.size(), 1u);
    ASSERT_EQ(t->spriteIndexes, std::vector<int>{1});
    TwoDeeSprite* s = t->sprites[0];
    EXPECT_EQ(s->gameObject()->name, "0Sprite");
    EXPECT_EQ(s->alignX, TwoDeeAlign::POSITIVE);
    EXPECT_FLOAT_EQ(s->scaleX, kSize * LetterSpacer::kSpriteScalePerSize);
    EXPECT_NEAR(s->transform().localPosition.x, Advance(U'a'), 1e-3);
    ASSERT_NE(s->GetMesh(), nullptr);
    float lo = 1e9f, hi = -1e9f;
    for (const Vec3& v : s->GetMesh()->vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    ASSERT_GT(hi - lo, 0);
    // The picture takes the space's room: the next letter follows it after one space's gap.
    const float b = Advance(U'a') + (hi - lo) + kLetterSpacing + kSpaceSize * kSize;
    EXPECT_NEAR(t->ttrans[2]->localPosition.x, b, 1e-3);
    EXPECT_NEAR(t->width, b + Advance(U'b'), 1e-3);

    // Without the tag the picture is hidden.
    t->SetText("ab");
    EXPECT_TRUE(t->sprites.empty());
    EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(TextLayoutTest, SpriteTagNeedsAtlasAndTexture) {
    LetterSpacer* t = MakeText("[sprite=nocolon]x");
    EXPECT_EQ(t->displayText(), U"x");
    EXPECT_TRUE(t->sprites.empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "atlas:texture"), 1);
}

TEST_F(TextLayoutTest, GlyphTagMakesAButtonHint) {
    LetterSpacer* t = MakeText("[glyph=Menu/Select] OK");
    EXPECT_EQ(t->displayText(), U" OK");
    ASSERT_EQ(t->glyphs.size(), 1u);
    InputGlyph* g = t->glyphs[0];
    EXPECT_EQ(g->gameObject()->name, "0Glyph");
    EXPECT_EQ(g->action, InputActionType::Select);
    EXPECT_EQ(g->showBehavior, InputGlyph::ShowBehavior::AlwaysShow);
    // Its size and place follow its picture (textlayout_glyph_test.cpp).
}

TEST_F(TextLayoutTest, Utf8RoundTripAndDamagedBytes) {
    const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82";  // a é € 🙂
    const std::u32string d = LetterSpacer::DecodeUtf8(s);
    EXPECT_EQ(d, U"a\u00E9\u20AC\U0001F642");
    EXPECT_EQ(LetterSpacer::EncodeUtf8(d), s);
    EXPECT_EQ(LetterSpacer::DecodeUtf8("\xC3"), U"\uFFFD");
    EXPECT_EQ(LetterSpacer::DecodeUtf8("\xFFz"), U"\uFFFDz");
    EXPECT_EQ(LetterSpacer::DecodeUtf8("\xE2\x82z"), U"\uFFFD\uFFFDz");
}

}  // namespace
}  // namespace pellix
