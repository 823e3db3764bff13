// The menu framework through the real touch and action layers: which press sequences complete
// a press, the single touch claim, flicks swallowed by buttons, dispatch priority, instant
// activation, keyboard focus between buttons, and the loader's lookups and scene waits.
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/GameSeams.h"
#include "game/Pellix.h"
#include "input/InputRig.h"
#include "input/MenuNavigation.h"
#include "menus/Menu.h"
#include "menus/MenuState.h"
#include "menus/OptionToggle.h"
#include "menus/SimpleButton.h"
#include "menus/SimpleSlider.h"
#include "presentation/GameCamera.h"
#include "startup/Loader.h"

namespace pellix::test {
namespace {

class RecordingMenu : public Menu {
public:
    std::vector<std::string> presses;
    void OnPress(const std::string& b) override { presses.push_back(b); }
    const char* MenuName() const override { return "RecordingMenu"; }
};

// Counts the flicks left for the board after the buttons had their look.
class FlickProbe : public Component {
public:
    int seen = 0;
    void Update() override { seen += KaInput::GetFlicks().Count(); }
};

class RecordingSounds : public ButtonSounds {
public:
    int clicks = 0, deepClicks = 0;
    void Click(float) override { ++clicks; }
    void DeepClick(float) override { ++deepClicks; }
};

// Window 1000 x 600 showing 500 x 300 world units: two pixels per unit, world origin at the
// window's centre. Button A is 80 x 40 units at x = -100 (window pixels 220..380 x 260..340),
// B at x = +100 (620..780), C below A at y = -80 (420..500 down).
class MenuFrameworkTest : public InputRig {
protected:
    void SetUp() override {
        InputRig::SetUp();
        GameObject* camObj = GameObject::Create("cam");
        camObj->transform.localPosition = {0, 0, GameCamera::kDepth};
        camObj->AddComponent<Camera>()->orthographicSize = kHeight / 4.0f;
        GameCamera::moving = false;
        GameCamera::goBackward = false;
        Pellix::ResetStatics();  // no moves taken: the menus have the input
        GameSeams::Reset();
        SimpleButton::currentButton = nullptr;
        SimpleButton::sounds = &sounds;
        menu = MakeMenu("Menu", {{"A", {-100, 0}}, {"B", {100, 0}}, {"C", {-100, -80}}});
        probe = GameObject::Create("probe")->AddComponent<FlickProbe>();
        menu->Activate(nullptr);
    }
    void TearDown() override {
        SimpleButton::sounds = nullptr;
        Pellix::canMove = false;
        InputRig::TearDown();
    }
    struct ButtonLayout {
        std::string name;
        Vec2 at;
    };
    RecordingMenu* MakeMenu(const std::string& name, const std::vector<ButtonLayout>& layouts) {
        GameObject* o = GameObject::Create(name);
        auto* m = o->AddComponent<RecordingMenu>();
        m->moveDir = {0, 0, 2};  // shown at once
        for (const auto& s : layouts) {
            GameObject* b = GameObject::Create(s.name, o);
            b->transform.localPosition = {s.at.x, s.at.y, 0};
            auto* button = b->AddComponent<SimpleButton>();
            button->touchRect = {0, 0, 80, 40};
            button->upTexture = "up";
            m->buttons.push_back(button);
        }
        return m;
    }
    SimpleButton* Button(int i) const { return menu->buttons[size_t(i)]; }

    RecordingSounds sounds;
    RecordingMenu* menu = nullptr;
    FlickProbe* probe = nullptr;
};

// One finger's stroke, in window pixels: down at the first point, moved through the rest a
// frame each, lifted at the last.
struct Stroke {
    const char* what;
    bool boardTakesMoves;
    std::vector<Vec2> points;
    std::vector<std::string> presses;
};

TEST_F(MenuFrameworkTest, OnlyATouchThatStartsInsideAndLiftsInsideCompletesAPress) {
    const Stroke cases[] = {
        {"tap inside", false, {{300, 300}, {300, 300}}, {"A"}},
        {"tap inside, board live", true, {{300, 300}, {300, 300}}, {"A"}},
        {"slow slide within the button",
         false,
         {{296, 300}, {297, 300}, {298, 301}, {299, 301}},
         {"A"}},
        {"slide onto it", false, {{300, 400}, {300, 360}, {300, 300}, {300, 300}}, {}},
        {"slide onto it, board live", true, {{300, 400}, {300, 360}, {300, 300}, {300, 300}}, {}},
        {"leave and lift outside", false, {{300, 300}, {300, 360}, {300, 420}}, {}},
        {"leave and lift outside, board live", true, {{300, 300}, {300, 360}, {300, 420}}, {}},
        {"leave and come back", true, {{300, 300}, {300, 400}, {300, 300}, {300, 300}}, {"A"}},
        {"from A to B", false, {{300, 300}, {500, 300}, {700, 300}}, {}},
        {"tap between", false, {{500, 300}, {500, 300}}, {}},
    };
    for (const Stroke& c : cases) {
        SCOPED_TRACE(c.what);
        Pellix::canMove = c.boardTakesMoves;
        menu->presses.clear();
        in().TouchDown(7, c.points.front());
        Frame();
        for (size_t i = 1; i + 1 < c.points.size(); ++i) {
            in().TouchMove(7, c.points[i]);
            Frame();
        }
        in().TouchUp(7, c.points.back());
        Frame(3);
        EXPECT_EQ(menu->presses, c.presses);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Button(i)->touched) << i;
        EXPECT_EQ(SimpleButton::currentButton, nullptr);
    }
}

TEST_F(MenuFrameworkTest, AHeldButtonOwnsTheClaimAndShowsItsLookWithOneDeepClick) {
    Button(0)->downTexture = "down";
    in().TouchDown(1, {300, 300});
    Frame();
    EXPECT_TRUE(Button(0)->touched);
    EXPECT_EQ(SimpleButton::currentButton, Button(0));
    EXPECT_EQ(sounds.deepClicks, 1);
    // A second finger on B is refused while A holds the claim.
    in().TouchDown(2, {700, 300});
    Frame();
    in().TouchUp(2, {700, 300});
    Frame();
    EXPECT_FALSE(Button(1)->touched);
    EXPECT_TRUE(menu->presses.empty());
    in().TouchUp(1, {300, 300});
    Frame();
    EXPECT_EQ(menu->presses, std::vector<std::string>{"A"});
    EXPECT_EQ(sounds.deepClicks, 1);
    EXPECT_EQ(sounds.clicks, 1);
    // Soundless buttons stay quiet.
    Button(0)->soundless = true;
    in().TouchDown(3, {300, 300});
    Frame();
    in().TouchUp(3, {300, 300});
    Frame();
    EXPECT_EQ(sounds.clicks, 1);
    EXPECT_EQ(menu->presses.size(), 2u);
}

TEST_F(MenuFrameworkTest, AFlickFromAButtonNeverReachesTheBoardWhileItTakesMoves) {
    for (bool live : {true, false}) {
        SCOPED_TRACE(live ? "board live" : "board still");
        Pellix::canMove = live;
        probe->seen = 0;
        in().TouchDown(4, {300, 300});
        Frame();
        in().TouchMove(4, {420, 300});
        Frame();
        in().TouchUp(4, {560, 300});
        Frame(2);
        EXPECT_EQ(probe->seen > 0, !live);
        EXPECT_TRUE(menu->presses.empty());
        // The same flick from open space reaches the board either way.
        probe->seen = 0;
        in().TouchDown(5, {500, 450});
        Frame();
        in().TouchMove(5, {620, 450});
        Frame();
        in().TouchUp(5, {760, 450});
        Frame(2);
        EXPECT_GT(probe->seen, 0);
    }
}

TEST_F(MenuFrameworkTest, OnlyTheFirstHeldButtonOfTheListCanComplete) {
    struct Case {
        const char* what;
        bool heldA, selectedB, selectedC;
        std::vector<std::string> presses;
        bool disabledB;
    };
    const Case cases[] = {
        {"B completes alone", false, true, false, {"B"}, false},
        {"A held: B waits", true, true, false, {}, true},
        {"A held: C waits too", true, false, true, {}, true},
        {"B and C: both go, in order", false, true, true, {"B", "C"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->presses.clear();
        for (int i = 0; i < 3; ++i) Button(i)->touchable = false;  // no touches this frame
        Button(0)->touched = c.heldA;
        Button(1)->selected = c.selectedB;
        Button(2)->selected = c.selectedC;
        Frame();
        EXPECT_EQ(menu->presses, c.presses);
        EXPECT_EQ(Button(1)->disabled, c.disabledB);
        Button(0)->touched = false;
        Button(1)->selected = Button(2)->selected = false;
    }
}

TEST_F(MenuFrameworkTest, APressWhileTheCameraMovesOrTheMenuIsLeftIsLost) {
    struct Case {
        const char* what;
        bool cameraMoving, disable, activated;
    };
    for (const Case c :
         {Case{"camera moving", true, false, true}, Case{"being left", false, true, true},
          Case{"not activated", false, false, false}}) {
        SCOPED_TRACE(c.what);
        GameCamera::moving = c.cameraMoving;
        menu->disableButtons = c.disable;
        menu->activated = c.activated;
        Button(1)->selected = true;
        Frame();
        EXPECT_TRUE(menu->presses.empty());
        GameCamera::moving = false;
        menu->disableButtons = false;
        menu->activated = true;
        Frame();
        EXPECT_TRUE(menu->presses.empty()) << "not kept for later either";
        Button(1)->selected = true;
        Frame();
        EXPECT_EQ(menu->presses, std::vector<std::string>{"B"});
        menu->presses.clear();
    }
}

TEST_F(MenuFrameworkTest, AnInstantActivationHidesThePreviousMenuInTheSameCall) {
    RecordingMenu* other = MakeMenu("Other", {{"X", {0, 0}}});
    other->gameObject()->SetActive(false);
    other->Activate(menu);
    EXPECT_TRUE(other->activated);
    EXPECT_FALSE(menu->activated);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(other->previousMenu(), menu);
    EXPECT_EQ(Menu::Latest(), other);
    EXPECT_EQ(MenuState::MenuJson(), "\"RecordingMenu\"");
    // Going back brings the first one again.
    other->GoBack();
    EXPECT_TRUE(menu->activated);
    EXPECT_FALSE(other->activated);
    EXPECT_FALSE(GameCamera::goBackward);
}

TEST_F(MenuFrameworkTest, TheStateListsButtonRectanglesInWindowPixels) {
    Frame();
    const std::string j = MenuState::ButtonsJson();
    EXPECT_NE(j.find("{\"disabled\":false,\"focused\":false,\"menu\":\"RecordingMenu\",\"name\":"
                     "\"A\",\"rect\":[220.0,260.0,160.0,80.0],\"touchable\":true}"),
              std::string::npos)
        << j;
    EXPECT_EQ(MenuState::MenusJson(), "[\"RecordingMenu\"]");
    menu->Deactivate();
    EXPECT_EQ(MenuState::ButtonsJson(), "[]");
    EXPECT_EQ(MenuState::MenuJson(), "null");
}

TEST_F(MenuFrameworkTest, KeysMoveTheFocusBetweenSelectableButtonsAndSelectPresses) {
    menu->focusNavigation = true;
    Button(1)->selectable = true;
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::string focused;
        std::vector<std::string> presses;
    };
    const Case cases[] = {
        {"first push focuses the first button", {Key::Right}, "A", {}},
        {"right goes to B", {Key::Right, Key::Right}, "B", {}},
        {"down from A goes to C", {Key::Down, Key::Down}, "C", {}},
        {"nothing right of B", {Key::Right, Key::Right, Key::Right}, "B", {}},
        {"back left", {Key::Right, Key::Right, Key::Left}, "A", {}},
        {"enter presses the focus", {Key::Right, Key::Right, Key::Return}, "B", {"B"}},
        {"enter first only focuses", {Key::Return}, "A", {}},
        {"enter twice presses A", {Key::Return, Key::Return}, "A", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->Deactivate();
        menu->presses.clear();
        MenuNavigation::I()->usedGamepadOrKeyboard = false;
        in().lastDeviceKind = 2;  // the mouse was used last: no focus until a key is pushed
        menu->Activate(nullptr);
        for (Key k : c.keys) {  // held for two frames, as a quick finger does
            in().KeyDown(k);
            Frame();
            Frame();
            in().KeyUp(k);
            Frame(2);
        }
        ASSERT_NE(menu->focusedButton(), nullptr);
        EXPECT_EQ(menu->focusedButton()->gameObject()->name, c.focused);
        EXPECT_EQ(menu->presses, c.presses);
    }
    // Buttons that are not selectable are passed over.
    Button(2)->selectable = false;
    menu->Deactivate();
    menu->Activate(nullptr);  // keys were used: focus starts on the first button
    ASSERT_NE(menu->focusedButton(), nullptr);
    in().KeyDown(Key::Down);
    Frame();
    EXPECT_EQ(menu->focusedButton()->gameObject()->name, "A");
}

// The arrow points at a button from its left, except by the window's left edge, where it
// would reach out of the window: there it points from the button's right, mirrored.
TEST_F(MenuFrameworkTest, AButtonByTheWindowsLeftEdgeIsPointedAtFromItsRight) {
    GameObject* arrowObj = GameObject::Create("arrow");
    arrowObj->SetActive(false);
    MenuNavigation* nav = MenuNavigation::I();
    nav->arrow = &arrowObj->transform;
    menu->Deactivate();
    // The window shows x from -250 to 250; E's left edge is at -240, M's at -40.
    RecordingMenu* page = MakeMenu("Page", {{"E", {-200, 0}}, {"M", {0, 0}}});
    page->focusNavigation = true;
    nav->usedGamepadOrKeyboard = true;
    in().lastDeviceKind = 1;
    page->Activate(nullptr);
    Frame();
    ASSERT_EQ(page->focusedButton(), page->buttons[0]);
    EXPECT_GT(arrowObj->transform.position().x, -200 + 40) << "right of the edge button";
    EXPECT_EQ(arrowObj->transform.localScale.x, -1) << "pointing back at it";
    in().KeyDown(Key::Right);
    Frame();
    in().KeyUp(Key::Right);
    Frame();
    ASSERT_EQ(page->focusedButton(), page->buttons[1]);
    EXPECT_LT(arrowObj->transform.position().x, -40) << "left of a button with room there";
    EXPECT_EQ(arrowObj->transform.localScale.x, 1);
    nav->arrow = nullptr;
}

// A carousel page is activated beside the page on screen: it takes the focus only once it is in
// view, the arrow follows its button as it slides, and leaves with it.
TEST_F(MenuFrameworkTest, AMenuOffTheScreenWaitsForTheFocusAndTheArrowFollowsItsButton) {
    GameObject* arrowObj = GameObject::Create("arrow");
    arrowObj->SetActive(false);  // as the scene builds it
    MenuNavigation* nav = MenuNavigation::I();
    nav->arrow = &arrowObj->transform;
    menu->Deactivate();
    RecordingMenu* page = MakeMenu("Page", {{"P", {0, 0}}});
    page->focusNavigation = true;
    nav->usedGamepadOrKeyboard = true;
    in().lastDeviceKind = 1;
    page->Activate(nullptr);  // shown at once, in front of the camera: then slid aside
    page->transform().localPosition = {400, 0, 0};  // the window shows x from -250 to 250
    Frame();
    EXPECT_EQ(page->focusedButton(), nullptr) << "beside the screen";
    EXPECT_FALSE(arrowObj->activeSelf());

    page->transform().localPosition = {100, 0, 0};
    Frame();
    ASSERT_NE(page->focusedButton(), nullptr) << "in view: the first button";
    EXPECT_TRUE(arrowObj->activeSelf());
    const float before = arrowObj->transform.position().x;
    EXPECT_LT(before, 100 - 40) << "left of the button";
    page->transform().localPosition = {60, 0, 0};
    Frame();
    EXPECT_FLOAT_EQ(arrowObj->transform.position().x, before - 40) << "follows the slide";

    page->transform().localPosition = {-400, 0, 0};
    Frame();
    EXPECT_EQ(page->focusedButton(), nullptr) << "slid away";
    EXPECT_FALSE(arrowObj->activeSelf());
    nav->arrow = nullptr;
}

TEST_F(MenuFrameworkTest, SmallPartsFollowTheirRules) {
    // An unusable record changes nothing; a usable one replaces both pictures.
    ButtonData half{"", "x"};
    Button(0)->SetData(&half);
    EXPECT_EQ(Button(0)->upTexture, "up");
    ButtonData full{"dn", "upx"};
    Button(0)->SetData(&full);
    EXPECT_EQ(Button(0)->upTexture, "upx");
    EXPECT_EQ(Button(0)->downTexture, "dn");
    // Option pictures: "savescore" has no "Off" picture of its own.
    EXPECT_EQ(OptionToggle::UpTexture("savescore", false), "pellix_btn_savescore");
    EXPECT_EQ(OptionToggle::UpTexture("savescore", true), "pellix_btn_savescoreOn");
    EXPECT_EQ(OptionToggle::UpTexture("night", false), "pellix_btn_nightOff");
    OptionToggle t{"savescore", nullptr, nullptr, Button(0)};
    t.SetState(false);
    EXPECT_EQ(Button(0)->downTexture, "pellix_btn_savescoreDN");
    // A locked button keeps its held look and takes no touches.
    Button(0)->Lock(true);
    EXPECT_FALSE(Button(0)->touchable);
    EXPECT_FALSE(Button(0)->touched);
    in().TouchDown(1, {300, 300});
    Frame();
    in().TouchUp(1, {300, 300});
    Frame();
    EXPECT_TRUE(menu->presses.empty());
    // A menu without its own layout says so.
    Log::ClearRecord();
    menu->Resize();
    EXPECT_EQ(Log::Count("ERROR: RESIZE NOT IMPLEMENTED"), 1);
}

TEST_F(MenuFrameworkTest, ASliderFollowsTheFingerWithinItsTrackAndReportsTheRelease) {
    GameObject* o = GameObject::Create("Slider", menu->gameObject());
    o->transform.localPosition = {0, 100, 0};  // window pixels 500, 100
    auto* s = o->AddComponent<SimpleSlider>();
    s->touchRect = {0, 0, 400, 40};  // wide: the touch must stay on it as it travels
    s->endX = 100;
    // Slowly, as a finger drags a slider (a fast stroke would be a flick).
    auto dragTo = [&](float from, float to) {
        for (float x = from; x < to; x += 1.5f) {
            in().TouchMove(9, {x, 100});
            Frame();
        }
        in().TouchMove(9, {to, 100});
        Frame();
    };
    in().TouchDown(9, {500, 100});
    Frame();
    dragTo(500, 600);  // 50 units right
    EXPECT_TRUE(s->sliding);
    EXPECT_NEAR(s->transform().localPosition.x, 50, 0.01f);
    EXPECT_NEAR(s->percentage, 0.5f, 0.001f);
    dragTo(600, 750);  // beyond the end of the track
    EXPECT_NEAR(s->transform().localPosition.x, 100, 0.01f);
    in().TouchUp(9, {750, 100});
    Frame();
    Frame();
    EXPECT_TRUE(s->doneSliding);
    Frame();
    EXPECT_FALSE(s->doneSliding);
}

// ---- The loader ----

class LoaderTest : public InputRig {
protected:
    void SetUp() override {
        InputRig::SetUp();
        Resources::ClearCaches();
        loader = GameObject::Create("Loader")->AddComponent<Loader>();
    }
    Loader* loader = nullptr;
};

TEST_F(LoaderTest, ObjectsComeFromTheRegistrationOrAreBuiltOnce) {
    int builds = 0;
    Resources::RegisterBuilder("Menus/Test", [&] {
        ++builds;
        return GameObject::Create("Built");
    });
    GameObject* mine = GameObject::Create("Mine");
    loader->RegisterGameObject("Menus/Mine", mine);
    EXPECT_EQ(loader->GetGameObject("Menus/Mine"), mine);
    GameObject* built = loader->GetGameObject("Menus/Test");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(loader->GetGameObject("Menus/Test"), built);
    EXPECT_EQ(builds, 1);
    loader->Forget(mine);
    EXPECT_EQ(loader->cachedGameObjects.count("Menus/Mine"), 0u);
}

TEST_F(LoaderTest, ARepeatedWaitForASceneStillLoadingIsDropped) {
    Resources::RegisterBuilder(
        "x2Menus", [] { return GameObject::Create("x2Menus"); }, 4);
    std::vector<int> calls;
    loader->WaitForAsyncLoad("x2Menus", [&] { calls.push_back(1); });
    loader->WaitForAsyncLoad("x2Menus", [&] { calls.push_back(2); });
    EXPECT_TRUE(calls.empty());
    Frame(8);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(loader->IsLoaded("x2Menus"));
    // Once loaded, a wait runs its callback at once.
    loader->WaitForAsyncLoad("x2Menus", [&] { calls.push_back(3); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace pellix::test
