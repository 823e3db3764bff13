// Labels of one row of buttons drawn at one size: the smallest a label needs to fit, shared by
// the labels shown, and given back when the long label goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/FontTables.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "menus/LabelRow.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

class LabelRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
    }
    void TearDown() override { test::ResetEngine(); }

    // A button label as the menus make it: 4.2 units, fitted into `fitWidth`.
    LetterSpacer* Label(const std::string& text, float fitWidth = 150) {
        GameObject* go = GameObject::Create("Label");
        auto* t = go->AddComponent<LetterSpacer>();
        FontTables::ApplyGameStyle(*t, Language::English);
        t->characterSize = 4.2f;
        t->letterSpacing = 0.8f * 4.2f;
        t->spaceSize = 3;
        t->maxCharacters = 32;
        t->maxWidth = fitWidth;
        t->originalColor = Color::White();
        t->SetText(text);
        return t;
    }
    static float Drawn(const LetterSpacer* t) { return t->characterSize * t->fitScale(); }
    // Glyph widths round to the raster: shared sizes agree to a hundredth of a unit.
    static constexpr float kSame = 0.01f;
};

TEST_F(LabelRowTest, TheRowTakesTheSizeOfItsSmallestFittingLabel) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool anyShrinks;
    };
    for (const Case& c : {Case{"all fit", {"Back", "Quit"}, false},
                          Case{"one long", {"Back", "Main menu, at once"}, true},
                          Case{"three, the middle long", {"A", "Quite a long label", "Go"}, true}}) {
        SCOPED_TRACE(c.name);
        test::ResetEngine();
        LabelRow row;
        float alone = 1e9f;  // the smallest size a label takes by itself
        for (const std::string& text : c.texts) {
            row.Add(Label(text));
            alone = std::min(alone, Drawn(row.labels.back().text));
        }
        LabelRow::Share(row.labels);
        for (const LabelRow::Label& l : row.labels) {
            EXPECT_NEAR(Drawn(l.text), alone, kSame) << l.text->text;
            EXPECT_LE(l.text->width, l.text->maxWidth + 1e-3f) << l.text->text;
        }
        EXPECT_EQ(alone < 4.2f - 1e-3f, c.anyShrinks);
    }
}

TEST_F(LabelRowTest, AHiddenLabelDoesNotCountAndAShorterTextGivesTheSizeBack) {
    LetterSpacer* back = Label("Back");
    LetterSpacer* retry = Label("Retry this game from the start");
    LetterSpacer* menu = Label("Main menu");
    LabelRow row;
    for (LetterSpacer* t : {back, retry, menu}) row.Add(t);
    retry->gameObject()->SetActive(false);  // the bar shows "Back" instead
    LabelRow::Share(row.labels);
    EXPECT_NEAR(Drawn(back), Drawn(menu), kSame);
    EXPECT_GT(Drawn(back), Drawn(retry)) << "the hidden long label does not shrink the row";
    // "Main menu" in a language where it is long, then short again.
    menu->SetText("The main menu of the game");
    LabelRow::Share(row.labels);
    EXPECT_NEAR(Drawn(back), Drawn(menu), kSame);
    EXPECT_LT(Drawn(back), 4.2f - 0.1f);
    menu->SetText("Menu");
    LabelRow::Share(row.labels);
    EXPECT_NEAR(Drawn(back), 4.2f, kSame);
    EXPECT_NEAR(Drawn(menu), 4.2f, kSame);
}

}  // namespace
}  // namespace pellix
