// The post-game screens: the swipe-away drag rule and the name rule as plain values, then the
// new-card screen and the name entry in the real main scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/RawInput.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/MoreMasterMenu.h"
#include "menus/MainMenu.h"
#include "menus/NameMenu.h"
#include "menus/NameText.h"
#include "menus/NewCardMenu.h"
#include "menus/SimpleButton.h"
#include "persistence/KaDevices.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"
#include "audio/KaAudio.h"
#include "engine/AudioSource.h"
#include "presentation/AnimTile.h"
#include "presentation/EmotionCore.h"
#include "startup/Initialize.h"
#include "presentation/PaletteColors.h"
#include "presentation/SolidRect.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix::test {
namespace {

// ---- The drag of a swipe-away card ----

struct DragCase {
    const char* name;
    std::vector<Vec2> path;  // the finger's offsets, frame by frame, in screens
    Vec2 dismissed;          // on release; zero: it snaps back
    Vec2 lastPreview;        // where the card was when the finger lifted
};

class SwipeDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SwipeDragTest, FollowsOneAxisAndDismissesBeyondTheLimit) {
    const DragCase& c = GetParam();
    SwipeDrag d;
    // The offsets are measured from where the finger went down, not from frame to frame: 0.1 and
    // then 0.31 puts the card at 0.31, not at 0.41.
    for (Vec2 p : c.path) d.Follow(p.x, p.y);
    EXPECT_NEAR(d.previewX, c.lastPreview.x, 1e-6);
    EXPECT_NEAR(d.previewY, c.lastPreview.y, 1e-6);
    const Vec2 out = d.Release(1.0f / 60);
    EXPECT_EQ(out, c.dismissed);
    EXPECT_FALSE(d.sliding);
    if (c.dismissed == Vec2()) {
        // Snapping back: a third of the way home per frame at 60 frames a second.
        EXPECT_NEAR(d.previewX, c.lastPreview.x * (2.0f / 3), 1e-5);
        EXPECT_NEAR(d.previewY, c.lastPreview.y * (2.0f / 3), 1e-5);
        // Let go at 0.2, the card stands at about 0.133 after the first release; sixty more at the
        // same pace leave far less than the millionth allowed, and none of them may turn into a
        // dismissal.
        for (int i = 0; i < 60; ++i) EXPECT_EQ(d.Release(1.0f / 60), Vec2());
        EXPECT_LT(std::fabs(d.previewX) + std::fabs(d.previewY), 1e-6);
    }
}

// To the right, the limit lies between 0.2 and 0.31 of a screen. The first offset fixes both axis
// and sign: {0.01, 0.05} means upwards, so the later 0.6 to the side is ignored, and a drag that
// turns back past its start waits at kRest with the sign it began with. Beyond a whole screen the
// preview stops at one.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeDragTest,
    ::testing::Values(
        DragCase{"RightTwentyPercentSnapsBack", {{0.1f, 0}, {0.2f, 0}}, {}, {0.2f, 0}},
        DragCase{"RightThirtyOnePercentDismisses", {{0.1f, 0}, {0.31f, 0}}, {1, 0}, {0.31f, 0}},
        DragCase{"RightThenLeftRestsAtItsStart",
                 {{0.1f, 0}, {0.05f, 0}, {-0.4f, 0}}, {}, {SwipeDrag::kRest, 0}},
        DragCase{"LeftFarDismissesLeft", {{-0.05f, 0.01f}, {-0.5f, 0.2f}}, {-1, 0}, {-0.5f, 0}},
        DragCase{"UpwardsKeepsToTheVertical", {{0.01f, 0.05f}, {0.6f, 0.35f}}, {0, 1}, {0, 0.35f}},
        DragCase{"DownwardsBeyondAWholeScreenStopsAtOne", {{0, -0.1f}, {0, -1.7f}}, {0, -1},
                 {0, -1}},
        DragCase{"AStillStartCountsAsNegative", {{0, 0}, {0, 0.5f}}, {},
                 {0, -SwipeDrag::kRest}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sideways wins only when |x| is strictly greater than |y|; otherwise the sign of y decides
// between up and down.
TEST(SwipeDragFlick, TheDominantAxisWinsAndATieGoesVertical) {
    EXPECT_EQ(SwipeDrag::FlickDirection({0.9f, 0.1f}), Vec2(1, 0));
    EXPECT_EQ(SwipeDrag::FlickDirection({-0.6f, 0.4f}), Vec2(-1, 0));
    EXPECT_EQ(SwipeDrag::FlickDirection({0.5f, -0.5f}), Vec2(0, -1));
    // Standing still is a tie as well, and here a y of zero means up, whereas a drag with a still
    // start counts as negative.
    EXPECT_EQ(SwipeDrag::FlickDirection({0, 0}), Vec2(0, 1));
}

// ---- The name rule ----

struct NameCase {
    const char* name;
    std::string typed;
    std::string kept;
};

class NameTextTest : public ::testing::TestWithParam<NameCase> {};

// The limit counts UTF-16 units, not bytes: sixteen Arabic letters fit although they take 32 bytes
// in UTF-8, where a limit in bytes would keep only eight of them.
TEST_P(NameTextTest, KeepsACleanNameOfAtMostSixteenUnits) {
    const NameCase& c = GetParam();
    const std::string out = NameText::SetText(c.typed, 16);
    EXPECT_EQ(out, c.kept);
    EXPECT_LE(NameText::Utf16Length(out), 16);
    EXPECT_EQ(NameText::Sanitize(out), out) << "nothing unclean is kept";
    // Looked for by itself, since the check above would also pass if Sanitize let semicolons
    // through.
    EXPECT_EQ(out.find(';'), std::string::npos);
}

const std::string kArabic16 = "\u0645\u062D\u0645\u062F\u0639\u0628\u062F\u0627\u0644\u0644\u0647"
                              "\u0627\u0644\u0646\u0648\u0631";  // sixteen letters

// Some literals are split because a hex escape swallows every hex digit after it: "\x01a" would be
// one character. The invalid bytes include an encoded surrogate and a sequence cut short at the
// end. With fifteen letters before it the emoji would reach seventeen units, so fifteen remain;
// fourteen letters, an e and its mark make exactly sixteen, so only the X goes.
INSTANTIATE_TEST_SUITE_P(
    Names, NameTextTest,
    ::testing::Values(
        NameCase{"SemicolonsDropped", "Ada;Love;lace", "AdaLovelace"},
        NameCase{"OnlySemicolonsLeaveNothing", ";;;;;;;;;;;;;;;;;;;;", ""},
        NameCase{"TwentyCharactersCutToSixteen", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        NameCase{"SixteenArabicLettersFit", kArabic16, kArabic16},
        NameCase{"ControlCharactersGo", "Ad\x01" "a\n\t\x7F" "B\u202Eob", "AdaBob"},
        NameCase{"InvalidBytesGo", "Zo\xC3" "\xFF" "e\xED\xA0\x80!\xF0\x9F", "Zoe!"},
        // A character beyond the first plane counts two units and is cleaned to two tildes; one
        // that would end half inside the limit goes whole.
        NameCase{"AnEmojiIsNeverHalved", "ABCDEFGHIJKLMNO\U0001F600", "ABCDEFGHIJKLMNO"},
        NameCase{"AMarkStaysWithItsLetter", "ABCDEFGHIJKLMNe\u0301X", "ABCDEFGHIJKLMNe\u0301"},
        NameCase{"AMarkThatWouldNotFitGoesWithItsLetter", "ABCDEFGHIJKLMNOPe\u0301", "ABCDEFGHIJKLMNOP"},
        NameCase{"TenThousandPastedAtOnce", std::string(10000, 'w'), std::string(16, 'w')}),
    [](const auto& info) { return std::string(info.param.name); });

// An e with two dots as one code point and an e followed by a combining mark must both vanish in
// one step, leaving "Zo"; dropping single bytes or code points would leave half a letter or a bare
// e.
TEST(NameTextDropLast, BackspaceTakesAWholeCharacterWithItsMarks) {
    EXPECT_EQ(NameText::DropLast("Zo\u00EB"), "Zo");
    EXPECT_EQ(NameText::DropLast("Zoe\u0301"), "Zo");
    EXPECT_EQ(NameText::DropLast("\u0645\u062D"), "\u0645");
    EXPECT_EQ(NameText::DropLast("a"), "");
    EXPECT_EQ(NameText::DropLast(""), "");
}

// ---- The screens in the main scene ----

class PostGameScreensTest : public ::testing::Test, protected SceneHarness {
protected:
    void SetUp() override {
        // Comes before the scene is built, so that what the scene reads and stores from its first
        // frame on goes through this test's device.
        Platform::Install(&device);
        BuildScene(dir.File("prefs.db"), true);  // a player past the tutorial
        // The leaderboard is reached through a static and may already exist, hence the check here,
        // and hence the tests compare with a count taken beforehand.
        if (!Pellix::GetLeaderboard()) Pellix::InitLeaderboard();
        Frames(112);
        ASSERT_TRUE(Initialize::gameReady);
    }
    void TearDown() override {
        // The scene closes while the device is still installed, and the device is uninstalled
        // before the fixture's member is destroyed. The button lock is static: a test that ends
        // with a screen up would otherwise hand it on to the next one.
        CloseScene();
        SimpleButton::disableAllButtons = false;
        Platform::Install(nullptr);
    }
    void Type(const std::string& text) {
        RawInput::Get().BeginFrame();
        RawInput::Get().TextInput(text);
        Engine::RunFrame(1.0 / 60.0);
    }
    // A game in play, lost and counted at once: its score waits to be recorded.
    void CountedGame() {
        Pellix* p = Pellix::I();
        // Off the title screen, as "Play" leaves it (its Enter would start another game).
        if (p->ui.mainMenu) p->ui.mainMenu->Deactivate();
        p->StartGame(true);
        Frames(30);
        p->EndGamePreCount(false);
        // Counting is a routine and advances only as frames run; the thirty that follow have to
        // bring it to its end before a test goes on to ExitGame.
        p->StartRoutine(p->CountScore(true));
        Frames(30);
        ASSERT_TRUE(p->counted);
        ASSERT_NE(Pellix::curScore(), nullptr);
    }
    static size_t ScoreCount() {
        return Pellix::GetLeaderboard() ? Pellix::GetLeaderboard()->GetScores().size() : 0;
    }
    // Stays above `device`: members are built in order of declaration, and the device takes its
    // path from here. They are destroyed in reverse, so the folder outlives the device.
    TempDir dir;
    // A device of its own: the names and scores a test stores (and the local cloud copy beside
    // the store) stay in its folder.
    FolderScreen device{dir.path(), "postgame-test"};
};

TEST_F(PostGameScreensTest, HandleUpgradeShowsTheFortyEightButNotTheTwentyFour) {
    NewCardMenu* card = NewCardMenu::Load();
    ASSERT_NE(card, nullptr);
    Pellix::I()->StartGame(true);
    Frames(30);
    // The argument is a rank, not a card's value: 4 stands for 24 and 5 for 48. The silent rank
    // goes first, while nothing in this test has opened the screen yet.
    NewCardMenu::HandleUpgrade(4);
    Frames(2);
    EXPECT_FALSE(card->activated) << "a 24 is no news";
    EXPECT_TRUE(Pellix::canMove);

    NewCardMenu::HandleUpgrade(5);
    Frames(2);
    ASSERT_TRUE(card->activated);
    ASSERT_NE(card->tile, nullptr);
    EXPECT_EQ(card->tile->ShownValue(), 48);
    EXPECT_TRUE(GameSeams::Menus().NewCardShowing());
    EXPECT_FALSE(Pellix::canMove) << "the board waits";
    EXPECT_TRUE(SimpleButton::disableAllButtons) << "and so does every button";

    Frames(130);  // a second's wait and the drop-in
    ASSERT_TRUE(card->ready());
    // While it is up the card takes the board's idle turn, with a line of its own kind.
    EmotionCore* voices = EmotionCore::I();
    ASSERT_NE(voices, nullptr);
    ASSERT_EQ(voices->newCardTile, card->tile);
    // The kind is pinned and both timers are set as already run out, so the next frame must speak
    // and the clip can be told by its name.
    card->idleEmote = voices->newCardEmote = EmoteType::INTEREST;
    voices->nextIdle = voices->nextVoice = -1;
    Frames(1);
    std::vector<std::string> said;
    for (const auto& t : KaAudio::tracks)
        if (t.source->isPlaying()) said.push_back(KaAudio::ClipName(t.source->clip));
    // Any other track still playing would be counted here, so exactly one also means that no board
    // card speaks at the same time.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Voices/0048_interest_", 0), 0u) << said[0];
    Press(Key::Escape);
    EXPECT_TRUE(card->leaving()) << "Escape dismisses it";
    EXPECT_FALSE(SimpleButton::disableAllButtons);
    Frames(40);
    EXPECT_TRUE(Pellix::canMove) << "moves come back after the fade-out";
    Frames(200);
    EXPECT_FALSE(card->activated) << "gone once the sparkles have died out";
    EXPECT_EQ(voices->newCardTile, nullptr) << "and the board's cards speak again";
}

TEST_F(PostGameScreensTest, TheVeilDimsThePageByNightInsteadOfGreyingIt) {
    NewCardMenu* card = NewCardMenu::Load();
    ASSERT_NE(card, nullptr);
    Pellix::I()->StartGame(true);
    Frames(30);
    const auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // By day, then by night in the same run: the veil takes the palette of each showing.
    for (const PaletteType palette : {PaletteType::Normal, PaletteType::Night}) {
        const bool night = palette == PaletteType::Night;
        SCOPED_TRACE(night ? "night" : "day");
        // The screen was loaded before either palette was set, so a veil coloured once at loading
        // would fail one of the two passes.
        PaletteSwapper::SetPalette(palette, false);
        NewCardMenu::ShowNewCard(5);
        Frames(130);
        ASSERT_TRUE(card->ready());
        ASSERT_NE(card->whiteness, nullptr);
        const Color v = card->whiteness->color;
        const Color page = PaletteColors::GetColor(PellixColor::COLOR_BG);
        // What the eye gets: the page moved towards the veil's colour by the veil's alpha. A black
        // veil at 0.5 over a page of 0.2 gives 0.1.
        const Color seen = Color::Lerp(page, {v.r, v.g, v.b, 1}, v.a);
        if (night) {
            EXPECT_LT(luma(seen), luma(page)) << "the dark page is dimmed";
            EXPECT_GT(v.a, 0.3f) << "enough to set the card apart";
        } else {
            EXPECT_GT(luma(seen), luma(page)) << "the light page is veiled in white";
        }
        Press(Key::Escape);
        Frames(240);
        ASSERT_FALSE(card->activated);
        EXPECT_EQ(card->whiteness->color.a, 0.0f) << "the veil has gone with the card";
    }
}

TEST_F(PostGameScreensTest, TheNameStartsFromTheTranslationAndReturnTwiceRecordsOnce) {
    CountedGame();
    const size_t before = ScoreCount();
    Pellix::I()->ExitGame(false);  // the tap after the count
    NameMenu* name = NameMenu::Load();
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->activated) << "no name stored: the name entry comes";
    EXPECT_EQ(name->text(), Localizer::I()->GetTranslation("GameOver_PreFilledName"));
    Frames(70);
    for (int i = 0; i < 8; ++i) Press(Key::Backspace);
    Type("Ada;");
    Type("Lovelace and more letters");
    // "Ada" without its semicolon leaves thirteen of the sixteen units, which "Lovelace and "
    // fills exactly; the trailing space is kept.
    EXPECT_EQ(name->text(), "AdaLovelace and ");
    ASSERT_NE(Pellix::curScore(), nullptr);
    ASSERT_FALSE(Pellix::arranged);
    Press(Key::Return);
    // This press reaches an entry that has already been signed and must not record the score
    // again.
    Press(Key::Return);
    EXPECT_TRUE(name->gone());
    ASSERT_EQ(ScoreCount(), before + 1) << "committed once";
    EXPECT_EQ(Pellix::GetLeaderboard()->GetScores().back().name, "AdaLovelace and ");
    EXPECT_EQ(KaRemember::String("Name" + KaDevices::localId), "AdaLovelace and ");
    EXPECT_EQ(KaRemember::String("NameRecent"), "AdaLovelace and ");
    Frames(150);
    EXPECT_FALSE(name->activated);
    MoreMasterMenu* more = MoreMasterMenu::Load();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->activated) << "the carousel follows the plaque";
    EXPECT_EQ(more->onIndex(), -1) << "on the game just signed";
}

TEST_F(PostGameScreensTest, AutosignWithAStoredNameRecordsAtOnceUnlessTheScoreIsARecord) {
    KaRemember::String("Name" + KaDevices::localId, "Grace");
    {
        LocalSave local;
        KaRemember::Bool("Autosign", true);
    }
    CountedGame();
    // Set by hand after the count, so that the path taken does not depend on what the game
    // happened to score.
    Pellix::scoreRecord = false;
    const size_t before = ScoreCount();
    Pellix::I()->ExitGame(false);  // the tap after the count
    NameMenu* name = NameMenu::Load();
    EXPECT_FALSE(name && name->activated);
    ASSERT_EQ(ScoreCount(), before + 1);
    EXPECT_EQ(Pellix::GetLeaderboard()->GetScores().back().name, "Grace");

    CountedGame();
    Pellix::scoreRecord = true;
    Pellix::I()->ExitGame(false);  // the tap after the count
    ASSERT_NE(NameMenu::Load(), nullptr);
    EXPECT_TRUE(NameMenu::Load()->activated) << "a record is always signed by hand";
    EXPECT_EQ(NameMenu::Load()->text(), "Grace");
}

TEST_F(PostGameScreensTest, PausingTheApplicationCommitsTheName) {
    CountedGame();
    Pellix::I()->ExitGame(false);  // the tap after the count
    NameMenu* name = NameMenu::Load();
    ASSERT_TRUE(name && name->activated);
    Frames(10);
    name->OnApplicationPause(true);
    EXPECT_TRUE(name->gone());
    EXPECT_EQ(KaRemember::String("NameRecent"), name->text());
}

TEST_F(PostGameScreensTest, TheCursorEndsTheTextEitherWayAndTheGameHintMakesWayForThePlaque) {
    const struct {
        Language language;
        float side;  // +1: the cursor right of the text, -1: left of it
    } cases[] = {{Language::English, 1}, {Language::Arabic, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        Localizer::I()->SetLanguage(c.language);
        CountedGame();
        Pellix* p = Pellix::I();
        p->DoHint("GameOver_SwipeSign");
        Frames(40);
        // The hint must first be seen, or the zero alpha checked later would prove nothing.
        ASSERT_GT(p->ui.swipeText->GetAlpha(), 0.9f);
        p->ExitGame(false);  // the tap after the count
        NameMenu* name = NameMenu::Load();
        ASSERT_TRUE(name && name->activated);
        Frames(70);
        EXPECT_EQ(p->ui.swipeText->GetAlpha(), 0) << "no hint under the veil";
        const float fieldX = name->field->transform().position().x;
        const float cursorX = name->cursor->transform().position().x;
        const float half = name->field->width / 2 * name->field->transform().lossyScale().x;
        ASSERT_GT(half, 1);
        // Multiplying by the side mirrors the Arabic case onto the English one. With a half of 50,
        // a cursor at +55 in English or -55 in Arabic gives 55, inside the 50 to 70 allowed.
        EXPECT_GE(c.side * (cursorX - fieldX), half) << "beside the text, on its end";
        EXPECT_LT(c.side * (cursorX - fieldX), half + 20) << "and close to it";
        name->Done();
        Frames(150);
    }
}

}  // namespace
}  // namespace pellix::test
