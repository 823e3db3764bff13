// The text gallery: every language's sample is laid out in its font without a missing glyph.
#include <gtest/gtest.h>

#include <vector>

#include "content/TextGallery.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TextMesh.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

// Builds the text gallery in a clean engine and inspects the text components it leaves in the
// scene. The fixture resets the engine, the palette and the camera on both sides of each test, so
// no singleton carries over. One test builds the whole gallery and checks its glyphs; the other
// checks that a bad language name is refused.
class TextGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetEngine();
        Resources::SetAssetRoot(test::AssetDir());
        PaletteColors::ResetSingleton();
        GameCamera::ResetSingleton();
    }
    void TearDown() override {
        test::ResetEngine();
        PaletteColors::ResetSingleton();
        GameCamera::ResetSingleton();
    }
};

TEST_F(TextGalleryTest, EveryLanguageIsDrawnWithoutMissingGlyphs) {
    std::string error;
    ASSERT_TRUE(BuildTextGallery({"text"}, error)) << error;
    test::RunFrames(2);
    std::vector<LetterSpacer*> texts;
    Scene::Get().FindObjectsOfType(texts);
    // Naming no language builds them all: 14 languages with 4 texts each make 56.
    EXPECT_EQ(texts.size(), 14u * 4u);  // label, title, sentence, tags per language
    for (LetterSpacer* t : texts) {
        EXPECT_FALSE(t->displayText().empty()) << t->gameObject()->parent()->name;
        // Bounded by both sizes, since spare slots can outnumber the letters and a long text can
        // outrun its slots.
        for (size_t i = 0; i < t->tmesh.size() && i < t->displayText().size(); ++i)
            EXPECT_FALSE(t->tmesh[i]->missingGlyph())
                << t->gameObject()->parent()->name << " " << t->gameObject()->name << " slot " << i;
    }
}

TEST_F(TextGalleryTest, UnknownLanguageIsRefused) {
    std::string error;
    EXPECT_FALSE(BuildTextGallery({"text", "klingon"}, error));
    EXPECT_NE(error.find("klingon"), std::string::npos);
}

}  // namespace
}  // namespace pellix
