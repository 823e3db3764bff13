// The game's own menus in the real main scene: the title screen's keys and tutorial seam, the
// decorative board, resuming a saved game with or without the bar, the next card's tab in its
// layouts at every window shape and through the bar's moves, the clearing's undo, and the
// dialogs' back keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/MenuScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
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
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"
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

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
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
    void TearDown() override {
        CloseScene();
        Platform::Install(nullptr);
    }
    // A fresh device with a screen of this shape.
    void OpenAt(int width, int height) {
        CloseScene();
        shape = {width, height};
        ++device;
        Open();
    }
    void Open() {
        screen = std::make_unique<FolderScreen>(dir.path(), "menu-screens", shape.x, shape.y);
        Platform::Install(screen.get());
        // These screens are those of a player past the tutorial (tutorial tests start it).
        BuildScene(dir.File("prefs" + std::to_string(device) + ".db"), true, shape.x, shape.y);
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

    // The visible world.
    static Box Window() {
        const Vec3 cam = Camera::main()->transform().position();
        const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
        return {cam.x - w / 2, cam.y - h / 2, cam.x + w / 2, cam.y + h / 2};
    }
    // Everything the next card's tab draws in its shown layout, as one box in the world.
    Box Tab() const {
        GameObject* layout = mid->usingShortLayout() ? mid->nextShort : mid->nextTall;
        Box u{1e9f, 1e9f, -1e9f, -1e9f};
        std::vector<GameObject*> todo = {layout};
        while (!todo.empty()) {
            GameObject* go = todo.back();
            todo.pop_back();
            for (GameObject* c : go->children())
                if (c->activeSelf()) todo.push_back(c);
            const auto* r = go->GetComponent<SolidRect>();
            if (!r || r->size.x <= 0 || r->size.y <= 0) continue;
            const Vec3 a = go->transform.TransformPoint({-r->size.x / 2, -r->size.y / 2, 0});
            const Vec3 b = go->transform.TransformPoint({r->size.x / 2, r->size.y / 2, 0});
            u = {std::min({u.left, a.x, b.x}), std::min({u.bottom, a.y, b.y}),
                 std::max({u.right, a.x, b.x}), std::max({u.top, a.y, b.y})};
        }
        return u;
    }
    // The bar's lower line, where the tab joins it.
    float BarLine() const {
        for (GameObject* c : mid->midTrans->gameObject()->children())
            if (c->name == "Panel") {
                const auto* r = c->GetComponent<SolidRect>();
                return c->transform.position().y - r->size.y / 2;
            }
        return 0;
    }

    TempDir dir;
    struct {
        int x = 720, y = 1280;
    } shape;
    std::unique_ptr<FolderScreen> screen;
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

TEST_F(MenuScreensTest, TheNextCardsTabHangsFromTheBarAtEveryWindowShape) {
    struct Case {
        int w, h;
        bool shortLayout, barShown;
    };
    for (const Case c :
         {Case{720, 1280, false, true}, Case{1080, 1944, false, true},
          Case{1080, 1920, false, true}, Case{1080, 2160, true, true}, Case{1080, 2400, true, true},
          Case{480, 640, false, true}, Case{1920, 1080, false, false}}) {
        for (const int next : {2, 48}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " next " +
                         std::to_string(next));
            OpenAt(c.w, c.h);
            Press(Key::Return);
            Frames(60);
            ASSERT_TRUE(mid->activated);
            Pellix* p = Pellix::I();
            p->PredictFuture(next);  // a bonus card shows its range of three
            Frames(60);              // the tab widens for them
            EXPECT_EQ(mid->usingShortLayout(), c.shortLayout);
            EXPECT_EQ(mid->nextTall->activeSelf(), !c.shortLayout);
            const Box tab = Tab(), window = Window();
            const float lineLength = tab.top - tab.bottom;
            // Joined to the bar's lower line, or reaching the window's top where no bar shows.
            Transform* cap = c.shortLayout ? mid->shortCap : mid->tallCap;
            EXPECT_EQ(cap->gameObject()->activeSelf(), c.barShown);
            if (c.barShown) {
                EXPECT_NEAR(cap->position().y, BarLine() + 6, 0.01f);
                EXPECT_GE(tab.top, BarLine() + 6);
            } else {
                EXPECT_GE(tab.top, window.top);
            }
            EXPECT_GT(lineLength, 100);
            // Inside the window, above the board and clear of the bar's buttons.
            EXPECT_GE(tab.left, window.left);
            EXPECT_LE(tab.right, window.right);
            EXPECT_LE(tab.top, window.top + 3);
            const Transform& board = p->ui.board->transform;
            EXPECT_GT(tab.bottom, board.TransformPoint({0, 252, 0}).y)
                << "the tab covers the board";
            for (const char* name : {"Pause", "Stats"}) {
                const SimpleButton::Area a = ButtonNamed(mid, name)->WorldArea();
                EXPECT_FALSE(tab.Overlaps({a.left, a.bottom, a.right, a.top})) << name;
            }
            // Every card shown lies in the pocket, the pocket's middle under the board's.
            int shown = 0;
            for (Transform* card : p->ui.futureCards) {
                if (!card->gameObject()->activeSelf()) continue;
                ++shown;
                const Vec3 at = card->position();
                const float k = board.lossyScale().x;
                EXPECT_GE(at.x - 30 * k, tab.left);
                EXPECT_LE(at.x + 30 * k, tab.right);
                EXPECT_GE(at.y - 41 * k, tab.bottom);
                EXPECT_LE(at.y + 41 * k, tab.top);
            }
            EXPECT_EQ(shown, next == 2 ? 1 : 3);
            EXPECT_NEAR((tab.left + tab.right) / 2, board.position().x, 0.5f);
        }
    }
}

// Where the tab and its cards stand against where they stand with the bar at rest.
// At the switch from the title to a game the game's bar follows the title bar in: their
// shadows meet edge to edge, neither lying over the other (a darker strip) nor leaving a gap.
TEST_F(MenuScreensTest, TheGameBarsShadowTakesOverFromTheTitleBarsEdgeToEdge) {
    auto shade = [](Transform* under) -> const MeshRenderer* {
        for (GameObject* c : under->gameObject()->children())
            if (c->name == "Shade")
                if (const auto* s = c->GetComponent<TwoDeeSprite>()) return s->renderer();
        return nullptr;
    };
    struct Span {
        float left = 1e9f, right = -1e9f;
    };
    auto span = [](const MeshRenderer* r) {
        Span x;
        const Affine world = r->transform().LocalToWorldMatrix();
        for (const Vec3& v : r->mesh->vertices) {
            x.left = std::min(x.left, world.Apply(v).x);
            x.right = std::max(x.right, world.Apply(v).x);
        }
        return x;
    };
    for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2160}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        OpenAt(w, h);
        const MeshRenderer *title = shade(main->topBar), *game = shade(mid->midTrans);
        ASSERT_TRUE(title && game && title->mesh && game->mesh);
        Press(Key::Return);
        int together = 0;
        for (int f = 0; f < 60 && main->activated; ++f, Frames(1)) {
            const Box view = Window();
            const Span a = span(title), b = span(game);
            if (a.left >= view.right || b.right <= view.left) continue;  // one is out of sight
            ++together;
            EXPECT_NEAR(a.left, b.right, 0.5f) << "frame " << f;
        }
        EXPECT_GT(together, 20) << "both in sight through the slide";
    }
}

TEST_F(MenuScreensTest, TheNextCardFollowsEveryMoveOfTheBar) {
    Press(Key::Return);
    Frames(60);
    Pellix* p = Pellix::I();
    Transform* card = p->ui.futureCards[0];
    const Vec3 cardRest = card->position();
    const Box tabRest = Tab();
    // The bar's middle piece, against its place at rest.
    auto barMoved = [&] { return mid->midTrans->position() - mid->GetTopBarPosition(); };
    auto follows = [&](const char* when) {
        SCOPED_TRACE(when);
        const Vec3 moved = barMoved(), cardMoved = card->position() - cardRest;
        EXPECT_NEAR(cardMoved.x, moved.x, 0.01f);
        EXPECT_NEAR(cardMoved.y, moved.y, 0.01f);
        const Box tab = Tab();
        EXPECT_NEAR(tab.left - tabRest.left, moved.x, 0.01f);
        EXPECT_NEAR(tab.bottom - tabRest.bottom, moved.y, 0.01f);
        return moved;
    };
    struct Step {
        const char* name;
        std::function<void()> start;
        bool middleMoves;  // the middle piece is still on its way half-way through
        enum { AtRest, AboveWindow, LeftOfWindow } end;
    };
    const Step steps[] = {
        {"ShowBarCo",
         [&] {
             mid->QuickHide();
             mid->Activate(nullptr);
             mid->ShowBar();
         },
         true, Step::AtRest},
        {"Flee", [&] { mid->Flee(); }, true, Step::AboveWindow},
        {"QuickShow", [&] { mid->QuickShow(); }, false, Step::AtRest},
        {"QuickFlee", [&] { mid->QuickFlee(); }, false, Step::AboveWindow},
        {"Appear1",
         [&] {
             mid->QuickShow();
             mid->Appear1();
         },
         true, Step::AtRest},
        {"Appear2",
         [&] {
             mid->QuickFlee();
             mid->Appear2();
         },
         false, Step::AboveWindow},
        {"QuickHide",
         [&] {
             mid->QuickShow();
             mid->QuickHide();
         },
         false, Step::LeftOfWindow},
        {"HideBar",
         [&] {
             mid->QuickShow();
             mid->HideBar();
         },
         false, Step::LeftOfWindow},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.start();
        Frames(22);  // half of the frame's 0.75 s moves
        const Vec3 half = follows("half-way");
        Frames(40);
        EXPECT_EQ((follows("after") - half).Magnitude() > 1, s.middleMoves);
        const Box tab = Tab(), window = Window();
        switch (s.end) {
            case Step::AtRest:
                EXPECT_NEAR(barMoved().Magnitude(), 0, 0.01f);
                break;
            case Step::AboveWindow:
                EXPECT_GT(tab.bottom - 14, window.top) << "the tab's shadow still shows";
                EXPECT_GT(card->position().y, window.top + 50);
                break;
            case Step::LeftOfWindow:
                EXPECT_LT(tab.right, window.left);
                break;
        }
    }
}

TEST_F(MenuScreensTest, TheTabItsBarAndTheBoardTakeThePaletteChosenInPlay) {
    Press(Key::Return);
    Frames(60);
    auto colorOf = [](GameObject* holder, const char* name) {
        GameObject* go = holder->FindChild(name);
        if (go && !go->GetComponent<SolidRect>()) go = go->FindChild("Across");
        return go ? go->GetComponent<SolidRect>()->color : Color{};
    };
    GameObject* tab = mid->nextTall;
    GameObject* bar = mid->midTrans->gameObject();
    Transform* top = &mid->transform();
    while (top->parent()) top = top->parent();
    GameObject* backing = top->gameObject()->FindDescendant("Backing");
    ASSERT_NE(backing, nullptr);
    const Color dayBacking = backing->GetComponent<SolidRect>()->color;
    const Color dayBar = colorOf(bar, "Panel"), dayShadow = colorOf(tab, "ShadowNear");
    EXPECT_EQ(colorOf(tab, "Pocket"), dayBar);
    PaletteSwapper::SetPalette(PaletteType::Night, false);
    Frames(1);
    const Color nightBar = colorOf(bar, "Panel");
    EXPECT_NE(nightBar, dayBar);
    EXPECT_EQ(colorOf(tab, "Pocket"), nightBar);
    EXPECT_EQ(colorOf(tab, "Edge"), colorOf(bar, "Edge"));
    EXPECT_NE(colorOf(tab, "ShadowNear"), dayShadow) << "the day's shadow rims the tab at night";
    EXPECT_NE(backing->GetComponent<SolidRect>()->color, dayBacking) << "the board's backing";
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
