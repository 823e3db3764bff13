// Palette switches: sprites moving between day and night atlases, the stored choice, the colour
// table, listeners and dialog frames.
#include <gtest/gtest.h>

#include <cmath>

#include "content/PaletteTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Preferences.h"
#include "engine/Texture.h"
#include "persistence/KaRemember.h"
#include "presentation/AlphaHandler.h"
#include "presentation/FieldColor.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapListener.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SpriteFixture.h"
#include "presentation/TextTint.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {

// These are the values the tests expect from atlasIndex(). Index 2 is pellixAtlasCards, as the
// geometry tests check. They are not palette numbers: the night palette is stored as 1, while the
// night atlas sits at 3.
constexpr int kDay = 0, kPre = 1, kNight = 3;

class PaletteTest : public SpriteTest {
protected:
    void SetUp() override {
        // The base set-up must come first: it resets the engine, points the asset root at the
        // temporary folder and creates the Atlases directory that the next call writes into.
        SpriteTest::SetUp();
        WriteStandardAtlases();
        // Switching stores the choice, so a preferences database has to be open before a test body
        // calls SetPalette. It lives in this fixture's own folder, so one test's choice does not
        // reach the next.
        ASSERT_TRUE(Preferences::Open(prefs.File("prefs.db")));
        KaRemember::Reset();
        GameObject* root = GameObject::Create("Palette");
        AddPaletteColors(root);
        GameObject* cam = GameObject::Create("Camera");
        // Switch tests read this camera's backgroundColor to see whether the background changed
        // along with the sprites.
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        // The engine is reset while the preferences are still open, and the database is closed
        // before the prefs folder object is destroyed along with the fixture.
        SpriteTest::TearDown();
        Preferences::Close();
        KaRemember::Reset();
    }
    test::TempDir prefs;
    Camera* camera = nullptr;
};

// Keeps the last value received instead of drawing. Alpha starts at -1, outside the 0 to 1 range,
// so a missing SetAlpha call cannot pass for a real opacity.
struct RecordingText : TextTint {
    Color color = Color::Clear();
    float alpha = -1;
    void SetColor(Color c) override { color = c; }
    void SetAlpha(float a) override { alpha = a; }
};

TEST_F(PaletteTest, SwitchingMovesSpritesWhoseNightPictureExistsAndBack) {
    TwoDeeSprite* menu = MakeSprite("PellixAtlas", "pellix_btn_menu");
    TwoDeeSprite* circle = MakeSprite("PellixAtlas", "pellix_bg_circle");
    // The night atlas also holds a pellix_white, so this sprite staying in kPre shows that a
    // matching name is not enough: sprites of the finale atlas do not move.
    TwoDeeSprite* card = MakeSprite("PellixAtlasPre", "pellix_white");
    test::RunFrames(1);

    PaletteSwapper::SetPalette(PaletteType::Night, false);
    EXPECT_EQ(menu->atlasIndex(), kNight);
    EXPECT_EQ(menu->GetTextureName(), "pellix_btn_menu");
    EXPECT_EQ(circle->atlasIndex(), kDay);
    EXPECT_EQ(card->atlasIndex(), kPre);
    // The atlas index changes inside SetPalette, but the mesh is rebuilt when a frame runs, so
    // texture coordinates are read only after this.
    test::RunFrames(1);
    // The night picture is drawn from the night image: (50, 60) in 256 x 128.
    EXPECT_FLOAT_EQ(menu->GetMesh()->uv[1].x, 50.0f / 256);
    EXPECT_EQ(menu->renderer()->material->texture->name, "Atlases/PellixAtlasNight");

    PaletteSwapper::SetPalette(PaletteType::Normal, false);
    EXPECT_EQ(menu->atlasIndex(), kDay);
    EXPECT_EQ(menu->GetTextureName(), "pellix_btn_menu");
    EXPECT_EQ(circle->atlasIndex(), kDay);
    EXPECT_EQ(card->atlasIndex(), kPre);
    // The sprite remembers the atlas it was asked for, not the night one it was moved to in
    // between.
    EXPECT_EQ(menu->originalAtlasName, "PellixAtlas");
}

TEST_F(PaletteTest, ANightSpriteFallsBackToTheDayPictureAndReturnsForTheNext) {
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    // The caller names the day atlas even at night; the sprite is redirected while its texture is
    // being set.
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_btn_menu");  // made while night
    EXPECT_EQ(s->atlasIndex(), kNight);
    s->SetTexture("pellix_bg_circle");  // only the day atlas has it
    EXPECT_EQ(s->atlasIndex(), kDay);
    EXPECT_EQ(s->GetTextureName(), "pellix_bg_circle");
    // Missing the picture in the night atlas is an expected step of the fallback, so it must not
    // be logged as an error.
    EXPECT_FALSE(Log::Contains("CANNOT FIND TEXTURE"));
    s->SetTexture("pellix_white");  // the night atlas has this one again
    EXPECT_EQ(s->atlasIndex(), kNight);
    EXPECT_EQ(s->GetTextureName(), "pellix_white");
}

// Valid stored values are 0 for Normal and 1 for Night. Anything else must start as Normal and
// also be overwritten with 0, so the bad value does not survive to the next start.
TEST_F(PaletteTest, StoredChoiceUnknownValuesStartInTheNormalPalette) {
    for (int stored : {2, 7, -1}) {
        Preferences::SetInt("CurrentPalette", stored);
        // The preference was written directly, so this reset comes before Init in order that the
        // start-up path reads the new value.
        KaRemember::Reset();
        PaletteSwapper::Init();
        EXPECT_EQ(PaletteSwapper::GetCurrentPalette(), PaletteType::Normal) << stored;
        // The default of -5 separates a 0 that was really written from a key that is absent.
        EXPECT_EQ(Preferences::GetInt("CurrentPalette", -5), 0) << stored;
    }
    Preferences::SetInt("CurrentPalette", 1);
    KaRemember::Reset();
    PaletteSwapper::Init();
    EXPECT_TRUE(PaletteSwapper::isNightMode());
}

TEST_F(PaletteTest, SwitchFromTheOptionsRecoloursInTheSameFrameAndStoresTheChoice) {
    std::vector<PaletteType> heard;
    // Add returns an id, which is the handle Remove needs later. The lambda captures heard by
    // reference, so it must be removed before that vector goes out of scope.
    const int id = PaletteSwapper::PaletteSwapped.Add([&](PaletteType p) {
        heard.push_back(p);
        // Subscribers run after the sprites moved and the background changed.
        EXPECT_EQ(camera->backgroundColor, PaletteTables::kNightBackground);
    });
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    PaletteSwapper::PaletteSwapped.Remove(id);
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    // There is a single entry because the second SetPalette came after Remove.
    EXPECT_EQ(heard, std::vector<PaletteType>{PaletteType::Night});
    EXPECT_EQ(Preferences::GetInt("CurrentPalette", -5), 1);
    EXPECT_EQ(PaletteColors::GetColor(PellixColor::COLOR_BG), PaletteTables::kNightBackground);

    // At start-up the camera's glide fades the background instead.
    camera->backgroundColor = Color::Black();
    // With true as the second argument the switch leaves the camera alone, so the black set just
    // above must still be there.
    PaletteSwapper::SetPalette(PaletteType::Normal, true);
    EXPECT_EQ(camera->backgroundColor, Color::Black());
}

TEST_F(PaletteTest, ListenersRecolourForTheirOwnPalettesOnly) {
    TwoDeeSprite* a = MakeSprite("PellixAtlas", "pellix_white");
    TwoDeeSprite* b = MakeSprite("PellixAtlas", "pellix_white");
    RecordingText text;
    PaletteSwapper::SetPalette(PaletteType::Night, false);

    GameObject* go = GameObject::Create("Listener");
    // Activation applies the colours of the current palette at once, so the object stays inactive
    // until paletteSwapActions is filled; otherwise there would be nothing to apply.
    go->SetActive(false);
    auto* l = go->AddComponent<PaletteSwapListener>();
    PaletteSwapListener::PaletteSwapInstance night{
        PaletteType::Night, {{{a}, PellixColor::COLOR_ONE}}, {{{&text}, PellixColor::TEXT_DARK}}};
    PaletteSwapListener::PaletteSwapInstance day{
        PaletteType::Normal, {{{b}, PellixColor::COLOR_TWO}}, {}};
    l->paletteSwapActions = {night, day};
    go->SetActive(true);  // created while night: night colours at once
    EXPECT_EQ(a->color, PaletteTables::kNightOne);
    EXPECT_EQ(text.color, PaletteTables::kNightTextDark);
    // Sprite b belongs to the Normal entry alone, so during the night it keeps its initial white.
    EXPECT_EQ(b->color, Color::White());

    PaletteSwapper::SetPalette(PaletteType::Normal, false);
    EXPECT_EQ(a->color, PaletteTables::kNightOne);  // no day entry: keeps its colour
    EXPECT_EQ(b->color, PaletteTables::kDayTwo);
    // Setting the colour is not enough to show it: the sprite must also be marked for a rebuild,
    // or its mesh would keep the old vertex colours.
    EXPECT_TRUE(b->dirty());

    GameObject::Destroy(b->gameObject());
    // The frame lets the destruction take effect. The listener's day entry still names b, so the
    // switches below must get past an entry whose sprite is gone.
    test::RunFrames(1);
    PaletteSwapper::SetPalette(PaletteType::Night, false);  // a gone sprite is skipped
    PaletteSwapper::SetPalette(PaletteType::Normal, false);
    GameObject::Destroy(go);
    test::RunFrames(1);
    PaletteSwapper::SetPalette(PaletteType::Night, false);  // and a gone listener hears nothing
}

TEST_F(PaletteTest, AListenerColourSetsAlphaToo) {
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_white");
    s->color = {1, 1, 1, 0.2f};
    // Palette 1 is Night. The entry is changed in the live table, which shows that listeners take
    // their colours from there and gives gold an opacity other than 1.
    PaletteColors::I()->colors[1].colors[static_cast<int>(PellixColor::COLOR_GOLD)].color = {
        1, 0.8f, 0, 0.5f};
    GameObject* go = GameObject::Create("Listener");
    go->AddComponent<PaletteSwapListener>()->paletteSwapActions = {
        {PaletteType::Night, {{{s}, PellixColor::COLOR_GOLD}}, {}}};
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    test::RunFrames(1);
    // 0.8 * 255 is 204, and 0.5 * 255 is 127.5, which rounds to 128. Had the sprite kept its own
    // opacity of 0.2, the last value would be 51.
    EXPECT_EQ(s->GetMesh()->colors[0], Color32(255, 204, 0, 128));
}

TEST_F(PaletteTest, DialogFramesShowTheirPiecesInTheCurrentAtlas) {
    WriteAtlas("PellixAtlas", 256, 256,
               {{"pellix_bg_dialogBL", 0, 0, 20, 20, 0, 0, 40, 40},
                {"pellix_bg_dialogMT", 30, 0, 20, 20, 60, 0, 40, 40},
                {"pellix_bg_dialogTL", 60, 0, 20, 20, 120, 0, 40, 40}});
    // SetUp already wrote an atlas under this name with other pictures. Forgetting the loaded data
    // makes the rectangles come from the file just rewritten.
    TwoDee::ForgetAtlasData();
    GameObject* frame = GameObject::Create("Dialog");
    // The frame stays inactive until its five children and the FieldColor exist, so that the
    // pieces are there to be found on activation.
    frame->SetActive(false);
    std::vector<TwoDeeSprite*> parts;
    for (const char* n : {"1Sprite", "2Sprite", "3Sprite", "7Sprite", "9Sprite"})
        parts.push_back(GameObject::Create(n, frame)->AddComponent<TwoDeeSprite>());
    frame->AddComponent<FieldColor>();
    frame->SetActive(true);
    // Listed in the order of the child names above: 3 shares the top-left piece with 1, and 9
    // shares the bottom-left piece with 7.
    const char* expected[] = {"pellix_bg_dialogTL", "pellix_bg_dialogMT", "pellix_bg_dialogTL",
                              "pellix_bg_dialogBL", "pellix_bg_dialogBL"};
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->GetTextureName(), expected[i]);
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->atlasIndex(), kNight);
        EXPECT_EQ(parts[i]->GetTextureName(), expected[i]);
    }
}

TEST_F(PaletteTest, AFadeGroupSetsEveryMembersOpacity) {
    TwoDeeSprite* s = MakeSprite("PellixAtlas", "pellix_white");
    s->color = PaletteTables::kDayTwo;
    RecordingText text;
    auto* fade = GameObject::Create("Fade")->AddComponent<AlphaHandler>();
    // The null entry checks that a gap in the list is passed over and does not stop the remaining
    // members from being set.
    fade->sprites = {s, nullptr};
    fade->texts = {&text};
    fade->SetAlpha(0.5f);
    test::RunFrames(1);
    // Only the opacity may change; red, green and blue must still be those of kDayTwo.
    EXPECT_EQ(s->GetMesh()->colors[0],
              Color32::From({PaletteTables::kDayTwo.r, PaletteTables::kDayTwo.g,
                             PaletteTables::kDayTwo.b, 0.5f}));
    EXPECT_FLOAT_EQ(text.alpha, 0.5f);
}

TEST(PaletteTablesTest, NightIsItsOwnLookNotAnInversion) {
    // The weights add up to 1, so black gives 0, white gives 1, and the limits below can be read
    // as fractions of full brightness.
    auto luminance = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (int r = 0; r < kPellixColorCount; ++r) {
        const Color d = PaletteTables::kDay[r], n = PaletteTables::kNight[r];
        const Color inverted{1 - d.r, 1 - d.g, 1 - d.b};
        // Sums the distance of the three channels from an exact inversion. For a white day colour,
        // a night of 0, 0, 0 gives 0 and fails, while 0.1, 0.1, 0.1 gives 0.3 and passes.
        const float gap =
            std::fabs(n.r - inverted.r) + std::fabs(n.g - inverted.g) + std::fabs(n.b - inverted.b);
        EXPECT_GT(gap, 0.15f) << PellixColorName(static_cast<PellixColor>(r));
    }
    // Dark room, light room; dark text reads on the white cards by day and the parchment ones by
    // night.
    EXPECT_LT(luminance(PaletteTables::kNightBackground), 0.15f);
    EXPECT_GT(luminance(PaletteTables::kDayBackground), 0.9f);
    EXPECT_LT(luminance(PaletteTables::kDayTextDark), 0.3f);
    EXPECT_LT(luminance(PaletteTables::kNightTextDark), 0.3f);
    EXPECT_GT(luminance(PaletteTables::kNightTextLight), 0.8f);
}

}  // namespace
}  // namespace pellix
