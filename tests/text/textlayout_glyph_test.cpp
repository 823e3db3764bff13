// Button glyphs inside a text: each stands at letter height with its picture's own width, and
// wrapping, right-to-left lines and a change of device all make room for exactly that width.
#include <gtest/gtest.h>

#include <string>

#include "content/FontTables.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "input/ControlBindings.h"
#include "input/InputGlyph.h"
#include "input/InputSetup.h"
#include "input/InputWatcher.h"
#include "input/KavraInput.h"
#include "support/TestSupport.h"
#include "text/InlineGlyphPicture.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

constexpr float kSize = 5;
constexpr float kLetterSpacing = 4;
constexpr float kSpaceSize = 4;
constexpr float kGap = kLetterSpacing + kSpaceSize * kSize;  // after a picture, as a space

class TextGlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
        RawInput::Get().Reset();
        InputWatcher::Reset();
        CreateInputObject();
    }
    void TearDown() override {
        InputWatcher::Reset();
        test::ResetEngine();
        RawInput::Get().Reset();
    }

    // Keyboard hints unless `pad`; with `triggerPreview` the pad previews on its left trigger.
    static void UseDevice(bool pad, bool triggerPreview = false) {
        ControlBindings b = ControlBindings::Defaults();
        if (triggerPreview) b.BindPad(Control::Preview, PadInput::Trigger(PadAxis::TriggerLeft));
        Kavra::KavraInput::I()->RefreshGlyphs(b);
        InputWatcher::isUsingGamepad = pad;
        InputWatcher::isUsingKeyboard = !pad;
        InputWatcher::onChangePrimaryInput.Invoke();
    }

    static LetterSpacer* MakeText(const std::string& text, Language language = Language::English) {
        GameObject* go = GameObject::Create("Text");
        auto* t = go->AddComponent<LetterSpacer>();
        t->font = FontTables::FontForLanguage(language);
        t->language = language;
        t->characterSize = kSize;
        t->letterSpacing = kLetterSpacing;
        t->spaceSize = kSpaceSize;
        t->maxCharacters = 32;
        t->offset = 1;
        t->originalColor = Color::White();
        t->SetText(text);
        return t;
    }
    static const InlineGlyphPicture& Picture(const LetterSpacer* t, int n = 0) {
        return *t->glyphs.at(size_t(n))->gameObject()->GetComponent<InlineGlyphPicture>();
    }
    static float Advance(const LetterSpacer* t, char32_t c) {
        return TextMesh::InkSize(t->font, c, kSize).x + t->letterSpacing;
    }
    // The picture's drawn box in the text's space.
    struct Box {
        float left, right, centreY, height;
    };
    static Box GlyphBox(const LetterSpacer* t, int n = 0) {
        const Transform& tr = t->glyphs.at(size_t(n))->transform();
        const float h = tr.localScale.y, w = Picture(t, n).aspect() * h;
        return {tr.localPosition.x - w / 2, tr.localPosition.x + w / 2, tr.localPosition.y, h};
    }
};

// Each hint brings its own shape: the arrow keys are wide, the pad's cross about square, a
// trigger tall. The picture is the capital height (and its lip) high, centred on the capitals,
// and the next letter follows its own width and a space's gap.
TEST_F(TextGlyphTest, AGlyphStandsAtLetterHeightAndReservesItsOwnWidth) {
    const struct {
        const char* name;
        bool pad, triggerPreview;
        const char* text;
        const char* picture;
        float minAspect, maxAspect;
    } cases[] = {
        {"arrow keys", false, false, "[glyph=Game/Move] Ho", "text_glyph_kb_arrows", 1.3f, 1.7f},
        {"pad cross", true, false, "[glyph=Game/Move] Ho", "text_glyph_pad_dpad", 0.85f, 1.05f},
        {"trigger", true, true, "[glyph=Game/Preview] Ho", "text_glyph_pad_ltrigger", 0.6f, 0.85f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseDevice(c.pad, c.triggerPreview);
        LetterSpacer* t = MakeText(c.text);
        ASSERT_EQ(t->displayText(), U" Ho");
        const InlineGlyphPicture& picture = Picture(t);
        EXPECT_EQ(picture.shownTexture(), c.picture);
        EXPECT_GE(picture.aspect(), c.minAspect);
        EXPECT_LE(picture.aspect(), c.maxAspect);

        const Box g = GlyphBox(t);
        const float capital = TextMesh::InkSize(t->font, U'H', kSize).y;
        EXPECT_NEAR(g.height, capital * LetterSpacer::kGlyphHeightPerCapital, 1e-3);
        EXPECT_NEAR(g.left, 0, 1e-3);
        // Centred on the H's ink.
        const float hCentre = t->ttrans[1]->localPosition.y + t->tmesh[1]->boundsCenter().y;
        EXPECT_NEAR(g.centreY, hCentre, 0.02f * capital);
        // The H follows the picture after one space's gap, and the line holds exactly that.
        EXPECT_NEAR(t->ttrans[1]->localPosition.x, g.right + kGap, 1e-3);
        EXPECT_NEAR(t->width, g.right + kGap + Advance(t, U'H') + Advance(t, U'o'), 1e-3);
    }
}

// The line breaks where the picture's true width makes it overflow, and not before.
TEST_F(TextGlyphTest, ALineWithAGlyphWrapsWhereItsWidthOverflows) {
    UseDevice(false);
    LetterSpacer* t = MakeText("ab [glyph=Game/Move] cd");
    const float ab = Advance(t, U'a') + Advance(t, U'b');
    const float whole = t->width;
    ASSERT_NEAR(whole,
                ab + kGap + GlyphBox(t).right - GlyphBox(t).left + kGap + Advance(t, U'c') +
                    Advance(t, U'd'),
                1e-3);
    t->wrap = true;
    const struct {
        float maxWidth;
        int lines;
        float firstLine;
    } cases[] = {{whole + 0.5f, 1, whole}, {whole - 0.5f, 2, ab}};
    for (const auto& c : cases) {
        t->maxWidth = c.maxWidth;
        t->ManualUpdate();
        ASSERT_EQ(t->lineCount(), c.lines) << c.maxWidth;
        EXPECT_NEAR(t->lineWidth(0), c.firstLine, 1e-3);
        if (c.lines == 2) {
            // The picture starts the second line, with "cd" after it.
            const Box g = GlyphBox(t);
            EXPECT_NEAR(g.left, 0, 1e-3);
            EXPECT_LT(g.centreY, t->ttrans[0]->localPosition.y);
            EXPECT_NEAR(t->ttrans[4]->localPosition.x, g.right + kGap, 1e-3);
        }
    }
}

// Right to left the picture stands between the words it stands between in the text, the word
// before it on its right, with a space's gap on either side; wrapped or not.
TEST_F(TextGlyphTest, ARightToLeftLinePlacesTheGlyphInReadingOrder) {
    UseDevice(false);
    // "beh [keys] jeem": isolated letters, so each stays one slot.
    for (const bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "wrapped" : "one line");
        LetterSpacer* t = MakeText("\xD8\xA8 [glyph=Game/Move] \xD8\xAC", Language::Arabic);
        if (wrapped) {
            t->wrap = true;
            t->maxWidth = 1000;
            t->ManualUpdate();
        }
        ASSERT_EQ(t->displayText().size(), 4u);
        ASSERT_EQ(t->glyphIndexes, std::vector<int>{2});
        const Box g = GlyphBox(t);
        const float jeemRight = t->ttrans[0]->localPosition.x + t->tmesh[0]->renderedWidth();
        const float behLeft = t->ttrans[3]->localPosition.x;
        EXPECT_GT(g.left, jeemRight + kSpaceSize * kSize * 0.9f);
        EXPECT_NEAR(behLeft, g.right + kGap + LetterSpacer::kArabicLetterSpacing - kLetterSpacing,
                    1e-3);
    }
}

// Taking up a pad swaps the arrow keys for the pad's cross: the text lays out again for the
// narrower picture at the end of the frame.
TEST_F(TextGlyphTest, AnotherDeviceLaysTheTextOutForItsPicture) {
    UseDevice(false);
    LetterSpacer* t = MakeText("[glyph=Game/Move] Ho");
    const float keysWidth = t->width;
    const int layouts = t->layoutCount();
    UseDevice(true);
    EXPECT_EQ(Picture(t).shownTexture(), "text_glyph_pad_dpad");
    Engine::RunFrame(1.0f / 60);
    EXPECT_GT(t->layoutCount(), layouts);
    const Box g = GlyphBox(t);
    EXPECT_LT(t->width, keysWidth);
    EXPECT_NEAR(t->ttrans[1]->localPosition.x, g.right + kGap, 1e-3);
    const int settled = t->layoutCount();
    Engine::RunFrame(1.0f / 60);
    EXPECT_EQ(t->layoutCount(), settled);
}

}  // namespace
}  // namespace pellix
