// The game's own menus in the real main scene: the title screen's keys and tutorial seam, the
// decorative board, resuming a saved game with or without the bar, the preview layouts, the
// clearing's undo, and the dialogs' back keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MenuScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/RawInput.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "menus/ClearMenu.h"
#include "menus/ConfirmQuitAppMenu.h"
#include "menus/MainMenu.h"
#include "menus/MidgameMenu.h"
#include "menus/MoreMasterMenu.h"
#include "menus/SimpleButton.h"
#include "menus/TutorialEntry.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "persistence/Scoreboard.h"
#include "presentation/GameCamera.h"
#include "startup/Initialize.h"
#include "support/SceneHarness.h"
#include "support/TestSupport.h"

namespace pellix::test {
namespace {

class RecordingTutorial : public Component, public TutorialEntry {
public:
    static inline std::vector<std::string> calls;
    void Prep(bool firstRun) override { calls.push_back(firstRun ? "Prep(true)" : "Prep(false)"); }
    void Begin(Menu* previous) override { calls.push_back(previous ? "Begin(menu)" : "Begin()"); }
};

class MenuScreensTest : public ::testing::Test, protected SceneHarness {
protected:
    static constexpr int kReadyFrames = 112;  // start-up declares the game ready after 1.8 s

    void SetUp() override { Open(); }
    // Each case of a table starts on a fresh device.
    void ReopenFresh() {
        CloseScene();
        ++device;
        Open();
    }
    void TearDown() override { CloseScene(); }
    void Open() {
        // These screens are those of a player past the tutorial (tutorial tests start it).
        BuildScene(dir.File("prefs" + std::to_string(device) + ".db"), true);
        Frames(kReadyFrames);
        main = Pellix::I()->ui.mainMenu;
        mid = Pellix::I()->ui.midMenu;
        ASSERT_TRUE(main && mid);
        ASSERT_TRUE(Initialize::gameReady);
    }
    void Reopen() {
        CloseScene();
        Open();
    }
    // Each key is held a frame and let go a frame before the next, as a person types.
    static void Press(Key k) { SceneHarness::Press(k, 1); }

    TempDir dir;
    int device = 0;
    MainMenu* main = nullptr;
    MidgameMenu* mid = nullptr;
};

TEST_F(MenuScreensTest, AFreshDeviceOpensOnTheTitleAndPlayStartsAGameWithTheBar) {
    EXPECT_TRUE(main->activated);
    EXPECT_FALSE(mid->activated);
    Tap(ButtonNamed(main, "Play"));
    Frames(60);
    EXPECT_FALSE(main->activated) << "the title leaves after its slide";
    EXPECT_TRUE(mid->activated);
    EXPECT_EQ(Pellix::state, GameState::PLAYING);
    EXPECT_EQ(Pellix::I()->CountTiles(), 9);
    EXPECT_FALSE(Pellix::shortBoard);
}

TEST_F(MenuScreensTest, TheTitleKeysReachEveryButton) {
    struct Case {
        const char* what;
        Key key;
        const char* menu;  // the menu showing a second later
    };
    const Case cases[] = {
        {"Enter plays", Key::Return, "MidgameMenu"},
        {"M opens the menu", Key::M, "MoreMasterMenu"},
        {"Escape opens the menu", Key::Escape, "MoreMasterMenu"},
        {"Tab starts the tutorial (no menu: the board and its pages)", Key::Tab, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReopenFresh();
        Press(c.key);
        Frames(70);
        if (!c.menu) {
            EXPECT_EQ(Menu::Latest(), nullptr);
            EXPECT_TRUE(GameSeams::Tutorial().IsActive());
            continue;
        }
        ASSERT_NE(Menu::Latest(), nullptr);
        EXPECT_STREQ(Menu::Latest()->MenuName(), c.menu);
    }
}

TEST_F(MenuScreensTest, TheTutorialButtonBeginsTheTutorialWhenItIsBuilt) {
    Resources::RegisterBuilder("Tutorial", [] {
        GameObject* o = GameObject::Create("TutorialObject");
        o->AddComponent<RecordingTutorial>();
        return o;
    });
    RecordingTutorial::calls.clear();
    Tap(ButtonNamed(main, "Tutorial"));
    Frames(60);
    EXPECT_EQ(RecordingTutorial::calls, (std::vector<std::string>{"Prep(false)", "Begin()"}));
    EXPECT_FALSE(mid->activated) << "the tutorial brings the bar itself";
    Resources::UnregisterBuilder("Tutorial");
}

TEST_F(MenuScreensTest, TheDecorativeBoardHasOneCardPerRankUpToTwelve) {
    struct Case {
        int highest;
        size_t count;
        int last;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 3}, Case{5, 5, 48}, Case{15, 12, 6144}}) {
        SCOPED_TRACE(c.highest);
        const std::vector<int> v = MainMenu::DecorativeValues(c.highest);
        ASSERT_EQ(v.size(), c.count);
        if (c.count) {
            EXPECT_EQ(v.back(), c.last);
            EXPECT_EQ(v.front(), 3);
        }
    }
    // A fresh device: the title's board stays empty and can be slid once it is built.
    Frames(30);
    EXPECT_EQ(Pellix::I()->CountTiles(), 0);
    EXPECT_TRUE(Pellix::canMove);
    EXPECT_TRUE(Pellix::shortBoard);
}

TEST_F(MenuScreensTest, ASavedGameResumesWithTheBarAndAnEndedOneWithout) {
    Tap(ButtonNamed(main, "Play"));
    Frames(60);
    Press(Key::Left);
    Press(Key::Down);
    Frames(20);
    const std::vector<int> board = Pellix::I()->GetBoard();
    Tap(ButtonNamed(mid, "Pause"));  // saves the game
    Frames(5);
    Reopen();
    EXPECT_FALSE(main->activated);
    EXPECT_TRUE(mid->activated);
    EXPECT_EQ(Pellix::I()->GetBoard(), board);
    EXPECT_STREQ(Menu::Latest()->MenuName(), "MidgameMenu");

    // A full board stored as ended (written while the game is closed): resumed without the bar.
    CloseScene();
    Preferences::Open(dir.File("prefs0.db"));
    KaRemember::Reset();
    KaRemember::Load();
    {
        LocalSave local;
        for (int i = 0; i < Pellix::kMaxGridLength; ++i)
            KaRemember::CryptoInt("Grid" + std::to_string(i), 3 << (i % 3));
        KaRemember::Int("EndGameState", 1);
    }
    KaRemember::Flush();
    Preferences::Close();
    Open();
    EXPECT_FALSE(main->activated);
    EXPECT_FALSE(mid->activated);
    EXPECT_EQ(Menu::Latest(), nullptr);
}

TEST_F(MenuScreensTest, TheBarsButtonsWorkOnlyWhileTheBoardTakesMoves) {
    Tap(ButtonNamed(main, "Play"));
    Frames(60);
    Pellix::canMove = false;
    Frames(1);
    EXPECT_FALSE(ButtonNamed(mid, "Pause")->touchable);
    Pellix::canMove = true;
    Frames(1);
    EXPECT_TRUE(ButtonNamed(mid, "Stats")->touchable);
}

TEST_F(MenuScreensTest, EscapeOnTheCloseQuestionQuitsAndBackspaceGoesBack) {
    // Escape on the title opens the "more" menu, and Escape there asks whether to close.
    Press(Key::Escape);
    Frames(70);
    MoreMasterMenu* more = MoreMasterMenu::Load();
    ASSERT_TRUE(more && more->activated);
    Press(Key::Escape);
    Frames(70);
    ConfirmQuitAppMenu* q = ConfirmQuitAppMenu::Load();
    ASSERT_TRUE(q && q->activated);
    Press(Key::Backspace);
    Frames(70);
    EXPECT_TRUE(more->activated);
    EXPECT_FALSE(q->activated);
    EXPECT_FALSE(Engine::quitRequested());
    Press(Key::Escape);
    Frames(70);
    Press(Key::Escape);
    EXPECT_TRUE(Engine::quitRequested());
}

TEST_F(MenuScreensTest, NoButtonTakesAPressWhileTheCameraTravels) {
    Press(Key::Escape);
    Frames(70);
    MoreMasterMenu* more = MoreMasterMenu::Load();
    ASSERT_TRUE(more && more->activated);
    Press(Key::Escape);
    ConfirmQuitAppMenu* q = ConfirmQuitAppMenu::Load();
    ASSERT_TRUE(q && q->activated);
    // On the way up: a tap on "Go back", where it will be once the camera is there, does nothing.
    SimpleButton* goBack = ButtonNamed(q, "GoBack");
    // Presses count again from 70 % of the travel on; until then every tap is lost, and none
    // fires later when the camera has arrived.
    // (Taps of two frames each, for the first 30 of the 36 frames before presses count again.)
    for (int tap = 0; tap < 13; ++tap) {
        ASSERT_TRUE(GameCamera::moving);
        Tap(goBack);
    }
    while (GameCamera::moving) Frames(1);
    Frames(30);
    EXPECT_TRUE(q->activated) << "a tap during the travel went through";
    Tap(goBack);
    Frames(60);
    EXPECT_TRUE(more->activated) << "once the camera rests the press goes through";
    EXPECT_FALSE(q->activated);
}

TEST(MidgameLayout, TheShortPreviewLayoutIsForScreensTallerThanOnePointEight) {
    struct Case {
        int w, h;
        bool shortLayout;
    };
    for (const Case c : {Case{1080, 1944, false}, Case{1080, 2160, true}, Case{720, 1280, false},
                         Case{1920, 1080, false}, Case{0, 100, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(MidgameMenu::UsesShortLayout(c.w, c.h), c.shortLayout);
    }
    struct Length {
        bool stayShort;
        float tallness, heightPixels, dpi, expected;
    };
    const Length lengths[] = {
        {true, 1, 2160, 0, 0},    // no density known, staying short: no stretch
        {false, 1, 2160, 0, 45},  // full tallness
        {false, 0.5f, 2160, 0, 22.5f}, {true, 1, 355, 100, 0},  // a 3.55 inch screen
        {true, 1, 7877, 1000, 20},                              // a 7.9 inch screen
        {true, 1, 200, 100, 0},  // smaller than the smallest phone: never negative
    };
    for (const Length& l : lengths)
        EXPECT_NEAR(MidgameMenu::ShortLength(l.stayShort, l.tallness, l.heightPixels, l.dpi),
                    l.expected, 0.01f);
}

TEST_F(MenuScreensTest, UndoingAClearingRestoresTheDateBeforeTheLastOne) {
    Scoreboard* board = Pellix::GetLeaderboard();
    ASSERT_NE(board, nullptr);
    const DateTime original = Scoreboard::clearDate;
    ClearMenu::undo = false;
    ClearMenu::ClearScores();
    const DateTime first = Scoreboard::clearDate;
    EXPECT_TRUE(ClearMenu::undo);
    EXPECT_NE(first, original);
    ClearMenu::UndoClear();
    EXPECT_EQ(Scoreboard::clearDate, original);
    EXPECT_FALSE(ClearMenu::undo);
    // Two clearings: the undo goes back to the first, not to the date before both.
    ClearMenu::ClearScores();
    const DateTime second = Scoreboard::clearDate;
    ClearMenu::ClearScores();
    ClearMenu::UndoClear();
    EXPECT_EQ(Scoreboard::clearDate, second);
    // The page's look follows the undo state.
    EXPECT_STREQ(ClearMenu::LookFor(true).buttonText, "Score_Delete_Undo");
    EXPECT_STREQ(ClearMenu::LookFor(false).up, "pellix_btn_bigred");
}

}  // namespace
}  // namespace pellix::test
