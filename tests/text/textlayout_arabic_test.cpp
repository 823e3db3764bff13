// Right-to-left Arabic: contextual forms, display order, colours following their letters, and
// wrapped lines drawn with the line's first words on top.
#include <gtest/gtest.h>

#include "content/FontTables.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "support/TestSupport.h"
#include "text/ArabicShaper.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

bool Between(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

TEST(ArabicShaperTest, JoinsLettersAndReversesThem) {
    // "salam": seen, lam, alef, meem. Lam and alef join into one ligature.
    std::vector<int> map;
    const std::u32string out = ArabicShaper::Shape(U"\u0633\u0644\u0627\u0645", &map);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(Between(out[0], 0xFEE1, 0xFEE4)) << std::hex << uint32_t(out[0]);  // meem
    EXPECT_EQ(out[1], char32_t(0xFEFC));  // lam-alef, final form
    EXPECT_EQ(out[2], char32_t(0xFEB3));  // seen, initial form
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0], 3);
    EXPECT_TRUE(map[1] == 1 || map[1] == 2);  // the ligature stands for both letters
    EXPECT_EQ(map[2], 0);
}

TEST(ArabicShaperTest, NumbersKeepTheirOrderAndLinesStayInOrder) {
    const std::u32string out = ArabicShaper::Shape(U"\u0628\u0628 123\n\u0628");
    // Line one in display order: the number first (it reads left to right), then the word.
    ASSERT_GE(out.size(), 7u);
    EXPECT_EQ(out.substr(0, 3), U"123");
    EXPECT_EQ(out[3], U' ');
    EXPECT_EQ(out[4], char32_t(0xFE90));  // beh, final
    EXPECT_EQ(out[5], char32_t(0xFE91));  // beh, initial
    EXPECT_EQ(out[6], U'\n');
    EXPECT_EQ(out[7], char32_t(0xFE8F));  // beh, isolated
}

class ArabicLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
    }
    void TearDown() override { test::ResetEngine(); }

    LetterSpacer* MakeText(const std::string& text, int maxCharacters = 24) {
        GameObject* go = GameObject::Create("Text");
        auto* t = go->AddComponent<LetterSpacer>();
        t->font = FontTables::FontForLanguage(Language::Arabic);
        t->language = Language::Arabic;
        t->characterSize = 5;
        t->letterSpacing = 4;
        t->maxCharacters = maxCharacters;
        t->originalColor = Color::White();
        t->SetText(text);
        return t;
    }
};

TEST_F(ArabicLayoutTest, ShapedLettersAreDrawnJoinedInDisplayOrder) {
    LetterSpacer* t = MakeText("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");  // salam, UTF-8
    ASSERT_EQ(t->displayText().size(), 3u);
    EXPECT_EQ(t->tmesh[2]->character(), char32_t(0xFEB3));
    // Joined letters touch: the letter spacing is forced slightly negative.
    const float x0 = t->ttrans[0]->localPosition.x, x1 = t->ttrans[1]->localPosition.x;
    EXPECT_NEAR(x1 - x0, t->tmesh[0]->renderedWidth() + LetterSpacer::kArabicLetterSpacing, 1e-3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(t->tmesh[i]->missingGlyph()) << i;
}

TEST_F(ArabicLayoutTest, ColourRunsFollowTheirLetters) {
    // beh beh (red) then teh: drawn teh first, then the red pair.
    LetterSpacer* t = MakeText("[color=0xFF0000]\xD8\xA8\xD8\xA8[/color]\xD8\xAA");
    const Color red{255 / 256.0f, 0, 0, 1};
    ASSERT_EQ(t->displayText().size(), 3u);
    EXPECT_EQ(t->colors[0], Color::White());
    EXPECT_EQ(t->colors[1], red);
    EXPECT_EQ(t->colors[2], red);
}

TEST_F(ArabicLayoutTest, WrappedLinesPutTheFirstWordsOnTopAndAlignRight) {
    // Three words; the first (logically) must end up on the top line.
    const std::string first = "\xD8\xA8\xD8\xA8\xD8\xA8";   // beh beh beh
    const std::string second = "\xD8\xAA\xD8\xAA\xD8\xAA";  // teh teh teh
    const std::string third = "\xD8\xAB\xD8\xAB\xD8\xAB";   // theh theh theh
    LetterSpacer* t = MakeText(first + " " + second + " " + third);
    const float oneWord = t->lineWidth(0) / 3.2f;
    t->wrap = true;
    t->maxWidth = oneWord * 1.5f;
    t->offset = 1;  // left in left-to-right text: right in Arabic
    t->ManualUpdate();
    ASSERT_EQ(t->lineCount(), 3);
    const std::u32string& d = t->displayText();
    auto yOfLetterIn = [&](char32_t lo, char32_t hi) {
        for (size_t i = 0; i < d.size(); ++i)
            if (Between(d[i], lo, hi)) return t->ttrans[i]->localPosition.y;
        return 1e9f;
    };
    const float yBeh = yOfLetterIn(0xFE8F, 0xFE92);
    const float yTeh = yOfLetterIn(0xFE95, 0xFE98);
    const float yTheh = yOfLetterIn(0xFE99, 0xFE9C);
    EXPECT_GT(yBeh, yTeh);
    EXPECT_GT(yTeh, yTheh);
    // Right aligned at maxWidth: every line ends at the same x.
    for (size_t i = 0; i + 1 < d.size(); ++i) {
        if (d[i + 1] != U' ' && i + 1 != d.size() - 1) continue;
        const size_t last = d[i + 1] == U' ' ? i : i + 1;
        const float right = t->ttrans[last]->localPosition.x + t->tmesh[last]->renderedWidth() +
                            LetterSpacer::kArabicLetterSpacing;
        EXPECT_NEAR(right, t->maxWidth, 0.05f) << last;
    }
}

TEST_F(ArabicLayoutTest, ALatinOnlyTextReadsLeftToRightWithItsOwnSpacing) {
    // A lock title among Arabic texts: the "!" stays at the end and the letters keep the text's
    // letter spacing instead of the joined spacing.
    LetterSpacer* t = MakeText("LOCK!");
    EXPECT_EQ(t->displayText(), U"LOCK!");
    const float x0 = t->ttrans[0]->localPosition.x, x1 = t->ttrans[1]->localPosition.x;
    EXPECT_NEAR(x1 - x0, t->tmesh[0]->renderedWidth() + t->letterSpacing, 1e-3);
    EXPECT_LT(t->ttrans[0]->localPosition.x, t->ttrans[4]->localPosition.x);
}

TEST_F(ArabicLayoutTest, ALatinWordInsideAnArabicLineKeepsTheLatinSpacing) {
    // "Close Pellix?": the Latin letters keep the text's spacing between them and next to the
    // Arabic question mark; joined Arabic letters keep theirs; the word gap is the line's.
    LetterSpacer* t = MakeText("\u0625\u063A\u0644\u0627\u0642 Pellix\u061F", 32);
    const std::u32string& d = t->displayText();
    auto at = [&](char32_t c) { return int(d.find(c)); };
    auto gap = [&](int i) {
        return t->ttrans[size_t(i) + 1]->localPosition.x -
               (t->ttrans[size_t(i)]->localPosition.x + t->tmesh[size_t(i)]->renderedWidth());
    };
    const int p = at(U'P'), l = at(U'l'), x = at(U'x'), q = at(U'\u061F');
    ASSERT_TRUE(p >= 0 && l >= 0 && x >= 0 && q >= 0);
    ASSERT_EQ(q + 1, p) << "the question mark stands left of the word";
    struct Case {
        const char* between;
        int index;
        float gap;
    };
    const float latin = t->letterSpacing, joined = LetterSpacer::kArabicLetterSpacing;
    for (const Case c : {Case{"l and l", l, latin}, Case{"P and e", p, latin},
                         Case{"question mark and P", q, latin}}) {
        EXPECT_NEAR(gap(c.index), c.gap, 1e-3) << c.between;
    }
    // After the word, the space: the word gap of the Arabic line.
    ASSERT_EQ(d[size_t(x) + 1], U' ');
    EXPECT_NEAR(gap(x), joined, 1e-3);
    // Two joined Arabic letters (ghain and lam, right of the space).
    int arabic = -1;
    for (int i = x + 2; i + 1 < int(d.size()); ++i)
        if (d[size_t(i)] >= 0xFE70 && d[size_t(i) + 1] >= 0xFE70) arabic = i;
    ASSERT_GE(arabic, 0);
    EXPECT_NEAR(gap(arabic), joined, 1e-3);
}

TEST_F(ArabicLayoutTest, VowelMarksSitOnTheirLetterAndTakeNoRoom) {
    // Beh, shadda, beh: the shadda is drawn over a letter instead of between the two.
    LetterSpacer* plain = MakeText("\u0628\u0628");
    LetterSpacer* marked = MakeText("\u0628\u0651\u0628");
    plain->ManualUpdate();
    marked->ManualUpdate();
    EXPECT_NEAR(marked->width, plain->width, 0.01f);
    int mark = -1;
    for (int i = 0; i < 3; ++i)
        if (marked->displayText()[size_t(i)] == U'\u0651') mark = i;
    ASSERT_GE(mark, 1) << "the mark follows its letter in display order";
    const float baseLeft = marked->ttrans[mark - 1]->localPosition.x;
    const float baseRight = baseLeft + marked->tmesh[mark - 1]->renderedWidth();
    const float markCentre = marked->ttrans[mark]->localPosition.x + marked->tmesh[mark]->renderedWidth() / 2;
    EXPECT_GT(markCentre, baseLeft);
    EXPECT_LT(markCentre, baseRight);
}

}  // namespace
}  // namespace pellix
