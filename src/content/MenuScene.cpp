#include "content/MenuScene.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/FontTables.h"
#include "content/MenuParts.h"
#include "content/RoundPanel.h"
#include "content/MoreScene.h"
#include "content/OnlineScene.h"
#include "content/PreviewTab.h"
#include "content/StatsScene.h"
#include "content/PostGameScene.h"
#include "content/TutorialScene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/Pellix.h"
#include "input/MenuNavigation.h"
#include "menus/ConfirmDeleteMenu.h"
#include "menus/ConfirmMenu.h"
#include "menus/ConfirmQuitAppMenu.h"
#include "menus/LabelRow.h"
#include "menus/MainMenu.h"
#include "menus/MenuHub.h"
#include "menus/MenuState.h"
#include "menus/MidgameMenu.h"
#include "menus/SimpleButton.h"
#include "menus/Triangulous.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"
#include "startup/Loader.h"
#include "text/FontStyle.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/LocalizedTextSettings.h"
#include "text/Localizer.h"
#include "tutorial/TutorialSkipMenu.h"

namespace pellix {
namespace {
constexpr const char* kAtlas = "PellixAtlas";
constexpr float kWhiteSize = 34;  // the white square picture's side

// ---- Layout, in world units ----
constexpr float kTopBarHeight = 112;
constexpr float kBottomBarHeight = 150;
constexpr float kBarDepth = -200;  // bars in front of the board and its cards
constexpr float kBarEdgeLine = 6;  // the darker line along a bar's inner edge
constexpr float kBarShadeHeight = 14;          // the shadow a bar casts on the page
constexpr Vec2 kBarShadePiece{8, 16};          // the shadow picture at scale 1
constexpr float kTitleLetterSize = 9.5f, kTitleLetterStep = 64;
constexpr float kLabelSize = 4.2f;
constexpr float kLabelDisplace = -4;  // a held button's label sinks with it
constexpr float kBigButtonWidth = 208, kBigButtonHeight = 70;
constexpr float kIconButtonWidth = 84, kIconButtonHeight = 90;
constexpr float kLabelPadding = 64;  // the pill's rounded ends and a margin
constexpr float kMoreScale = 0.72f;
constexpr float kPlayX = 0, kMoreX = 212, kTutorialX = -212;
constexpr float kSideButtonInset = 64;  // Pause and Stats from the view's sides
constexpr float kLandscapeAspect = 1.05f;
constexpr float kLandscapeButtonSpread = 1.5f;  // the title's buttons spread on wide views
constexpr float kDialogWidth = 540, kDialogHeight = 400;
constexpr float kDialogButtonY = -110, kDialogButtonX = 130;
// A question stands on a page of its own, one menu height from the page it was asked from, which
// is where the board lies when it is asked from the carousel. Its backdrop hides whatever lies
// there (the board, its cards and texts, the title's decorative board), and the question sorts
// in front of all of them and of the bars.
constexpr float kDialogBackdropDepth = -360, kDialogFrontDepth = -400;
constexpr float kDialogPanelDepth = 29;  // the panel's three layers, behind the question
constexpr float kArrowScale = 0.8f;

}  // namespace

// The pieces every menu page is made of; MenuParts.h lists them for the other menu scenes.
namespace MenuParts {

Color Role(PellixColor c) {
    return PaletteColors::GetColor(c);
}
// Bars are a lighter shade of the board's colour, so the frame reads as one with the board.
Color BarColor() {
    return Color::Lerp(Role(PellixColor::COLOR_BOARD), Role(PellixColor::COLOR_BG), 0.35f);
}
Color BarLineColor() {
    return Color::Lerp(Role(PellixColor::COLOR_BOARD), Role(PellixColor::TEXT_DARK), 0.12f);
}
Color PageText() {
    return Role(PaletteSwapper::isNightMode() ? PellixColor::TEXT_LIGHT : PellixColor::TEXT_DARK);
}
// The page's ink, faint by day, deeper at night.
Color BarShadeColor() {
    Color c = PaletteSwapper::isNightMode() ? Color::Black() : Role(PellixColor::TEXT_DARK);
    c.a = PaletteSwapper::isNightMode() ? 0.3f : 0.12f;
    return c;
}

TwoDeeSprite* AddSprite(GameObject* parent, const std::string& name, const std::string& texture,
                        Vec3 at, Vec2 scale, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    auto* s = go->AddComponent<TwoDeeSprite>();
    s->SetTexture(kAtlas, texture);
    s->scaleX = scale.x;
    s->scaleY = scale.y;
    s->color = color;
    s->Commit();
    return s;
}

// A flat panel of the given size, made from the white picture.
TwoDeeSprite* AddPanel(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color c) {
    return AddSprite(parent, name, "pellix_white", at, {size.x / kWhiteSize, size.y / kWhiteSize},
                     c);
}

Language CurrentLanguage() {
    Localizer* l = Localizer::I();
    return l ? l->GetCurrentLanguage() : Language::English;
}

SolidRect* AddFill(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color c) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    auto* r = go->AddComponent<SolidRect>();
    r->size = size;
    r->color = c;
    r->Commit();
    return r;
}

LetterSpacer* AddText(GameObject* parent, const std::string& name, Vec3 at, float size, Color c,
                      int maxCharacters, float fitWidth, Language face) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    auto* t = go->AddComponent<LetterSpacer>();
    FontTables::ApplyGameStyle(*t, face);
    t->characterSize = size;
    t->letterSpacing = 0.8f * size;
    t->spaceSize = 3;
    t->maxCharacters = maxCharacters;
    t->maxWidth = fitWidth;
    t->centeredVertically = true;
    t->originalColor = c;
    t->colors.assign(size_t(maxCharacters), c);
    return t;
}

// A text in the game's font that follows the language; `fitWidth` shrinks a long translation
// to fit (or wraps it when `wrap`).
LetterSpacer* AddLocalized(GameObject* parent, const std::string& name, const std::string& key,
                           Vec3 at, float size, float fitWidth, Color color, bool wrap) {
    LetterSpacer* t = AddText(parent, name, at, size, color, 64, fitWidth);
    t->wrap = wrap;
    auto* l = t->gameObject()->AddComponent<LocalizedText>();
    l->fontStyle = &FontTables::GameStyle();
    l->localizationKey = key;
    // Arabic and the CJK faces sit lower in their line than the rounded Latin face: their
    // labels rise a little so they stay centred on the button.
    for (const auto& [language, rise] : kLabelRise) {
        LocalizedTextSettings settings;
        settings.SaveFrom(*t);
        settings.yOffset += rise;
        l->overrideLanguages.push_back(language);
        l->overrides.push_back(settings);
    }
    return t;
}

SimpleButton* AddButton(GameObject* parent, const ButtonLayout& layout) {
    TwoDeeSprite* s = AddSprite(parent, layout.name, layout.picture, layout.at, {layout.scale, layout.scale});
    // The label first: the button takes its offset from the label when it wakes.
    Transform* labelTrans = nullptr;
    if (!layout.labelKey.empty()) {
        LetterSpacer* label =
            AddLocalized(s->gameObject(), "Label", layout.labelKey, {0, 3, -2},
                         kLabelSize * std::min(1.0f, layout.scale + 0.15f),
                         (layout.size.x - kLabelPadding) * layout.scale, layout.labelColor);
        labelTrans = &label->transform();
    }
    GameObject* go = s->gameObject();
    go->SetActive(false);
    auto* b = go->AddComponent<SimpleButton>();
    b->upTexture = layout.picture;
    b->downTexture = layout.picture + "DN";
    b->touchRect = {0, 0, layout.size.x * layout.scale, layout.size.y * layout.scale};
    b->sprite = s;
    b->text = labelTrans;
    b->textDisplace = labelTrans ? kLabelDisplace : 0;
    go->SetActive(true);
    return b;
}

}  // namespace MenuParts

namespace {
using namespace MenuParts;

// Places the bars on the view's top and bottom edges and spreads the buttons over its width,
// whenever the view changes size.
class MenuLayout : public Component {
public:
    MainMenu* mainMenu = nullptr;
    MidgameMenu* midMenu = nullptr;
    SolidRect *titlePanel = nullptr, *titleLine = nullptr;
    SolidRect *buttonPanel = nullptr, *buttonLine = nullptr;
    SolidRect *midPanel = nullptr, *midLine = nullptr;
    TwoDeeSprite *titleShade = nullptr, *buttonShade = nullptr, *midShade = nullptr;
    SimpleButton *play = nullptr, *more = nullptr, *tutorial = nullptr;
    SimpleButton *pause = nullptr, *stats = nullptr;

    void Awake() override {
        palette_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Paint(); });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(palette_); }
    void Start() override { Fit(); }
    void LateUpdate() override {
        if (GameCamera::GetWidth() != width_ || GameCamera::GetHeight() != height_) Fit();
    }

private:
    // The bars take the palette chosen during play (the night switch of the options page).
    void Paint() {
        for (SolidRect* panel : {titlePanel, buttonPanel, midPanel})
            if (panel) {
                panel->color = BarColor();
                panel->Commit();
            }
        for (SolidRect* line : {titleLine, buttonLine, midLine})
            if (line) {
                line->color = BarLineColor();
                line->Commit();
            }
        for (TwoDeeSprite* shade : {titleShade, buttonShade, midShade})
            if (shade) {
                shade->color = BarShadeColor();
                shade->Commit();
            }
    }
    void Fit() {
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (width_ <= 0 || height_ <= 0) return;
        const float wide = width_ + MidgameMenu::kBarOverreach;
        Stretch(titlePanel, wide, kTopBarHeight);
        Stretch(buttonPanel, wide, kBottomBarHeight);
        Stretch(midPanel, wide, kTopBarHeight);
        Stretch(titleLine, wide, kBarEdgeLine);
        Stretch(buttonLine, wide, kBarEdgeLine);
        Stretch(midLine, wide, kBarEdgeLine);
        for (TwoDeeSprite* shade : {titleShade, buttonShade, midShade}) {
            if (!shade) continue;
            shade->scaleX = wide / kBarShadePiece.x;
            shade->Commit();
        }
        if (midMenu) midMenu->topBarRest = {0, height_ / 2 - kTopBarHeight / 2, kBarDepth};
        if (mainMenu) {
            mainMenu->topBarRest = {0, height_ / 2 - kTopBarHeight / 2, kBarDepth};
            mainMenu->bottomBarRest = {0, -height_ / 2 + kBottomBarHeight / 2, kBarDepth};
            if (mainMenu->activated && !mainMenu->starting()) {
                if (mainMenu->topBar) mainMenu->topBar->localPosition = mainMenu->topBarRest;
                if (mainMenu->bottomBar)
                    mainMenu->bottomBar->localPosition = mainMenu->bottomBarRest;
            }
        }
        const bool landscape = width_ > height_ * kLandscapeAspect;
        const float spread = landscape ? kLandscapeButtonSpread : 1.0f;
        // A wide view puts the next card at the top of the view: the bar keeps only its buttons
        // in the corners, so it never covers the preview.
        if (midPanel) midPanel->gameObject()->SetActive(!landscape);
        if (midLine) midLine->gameObject()->SetActive(!landscape);
        if (midShade) midShade->gameObject()->SetActive(!landscape);
        SetX(more, kMoreX * spread);
        SetX(tutorial, kTutorialX * spread);
        SetX(play, kPlayX);
        SetX(pause, -width_ / 2 + kSideButtonInset);
        SetX(stats, width_ / 2 - kSideButtonInset);
        if (midMenu && midMenu->topBar) {
            if (midMenu->activated)
                midMenu->topBar->SetPosition(midMenu->GetTopBarPosition());
            else
                midMenu->topBar->SetPosition(midMenu->GetTopBarOffscreenPosition());
        }
    }
    static void Stretch(SolidRect* s, float w, float h) {
        if (!s) return;
        s->size = {w, h};
        s->Commit();
    }
    static void SetX(SimpleButton* b, float x) {
        if (!b) return;
        Transform& t = b->transform();
        t.localPosition.x = x;
        b->Refresh();  // the label follows
    }
    float width_ = -1, height_ = -1;
    int palette_ = 0;
};

// A bar: a panel with a thin line along its edge facing the board (`lineUp` for a bottom bar)
// and its shadow on the page.
GameObject* AddBar(GameObject* parent, const std::string& name, float height, bool lineUp,
                   SolidRect** panel, SolidRect** line, TwoDeeSprite** shade) {
    GameObject* bar = GameObject::Create(name, parent);
    bar->transform.localPosition = {0, 0, kBarDepth};
    *panel = AddFill(bar, "Panel", {0, 0, 2}, {700, height}, BarColor());
    const float edge = (lineUp ? 1.f : -1.f) * (height / 2 - kBarEdgeLine / 2);
    *line = AddFill(bar, "Edge", {0, edge, 1}, {700, kBarEdgeLine}, BarLineColor());
    // The bar's soft shadow on the page, below a top bar and above a bottom one.
    const float side = lineUp ? 1.f : -1.f;
    *shade = AddSprite(bar, "Shade", "pellix_bg_barShade",
                       {0, side * (height / 2 + kBarShadeHeight / 2), 3},
                       {700 / kBarShadePiece.x, -side * kBarShadeHeight / kBarShadePiece.y},
                       BarShadeColor());
    return bar;
}

void BuildTitle(GameObject* topBar, MainMenu* menu) {
    GameObject* title = GameObject::Create("Title", topBar);
    menu->defaultTitle = title;
    // One letter per card colour, like a row of cards.
    static constexpr const char* kLetters[] = {"P", "E", "L", "L", "I", "X"};
    const PellixColor colours[] = {PellixColor::COLOR_ONE,  PellixColor::COLOR_TWO,
                                   PellixColor::COLOR_GOLD, PellixColor::COLOR_ONE,
                                   PellixColor::COLOR_TWO,  PellixColor::COLOR_GOLD};
    const int n = int(std::size(kLetters));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create(std::string("Letter") + kLetters[i], title);
        go->transform.localPosition = {(float(i) - (n - 1) / 2.0f) * kTitleLetterStep, 0, -2};
        auto* t = go->AddComponent<LetterSpacer>();
        FontTables::ApplyGameStyle(*t, Language::English);  // the name is never translated
        t->characterSize = kTitleLetterSize;
        t->maxCharacters = 1;
        t->centeredVertically = true;
        const Color c = Role(colours[i]);
        t->originalColor = c;
        t->colors.assign(1, c);
        t->SetText(kLetters[i]);
        menu->title.push_back(t);
    }
}

GameObject* BuildTriangulous(GameObject* parent) {
    GameObject* go = GameObject::Create("Triangulous", parent);
    go->transform.localPosition = {0, 0, kBarDepth + 20};
    auto* decor = go->AddComponent<Triangulous>();
    // Two on each side of the title letters.
    const Vec3 places[] = {{-250, 18, 0}, {-232, -22, 0}, {236, 20, 0}, {254, -18, 0}};
    const PellixColor colours[] = {PellixColor::COLOR_ONE, PellixColor::COLOR_GOLD,
                                   PellixColor::COLOR_TWO, PellixColor::COLOR_HIGHLIGHT};
    for (int i = 0; i < 4; ++i) {
        TwoDeeSprite* s = AddSprite(go, "Piece" + std::to_string(i), "pellix_score_triSymbol",
                                    places[i], {1.2f, 1.2f}, Role(colours[i]));
        decor->pieces.push_back(&s->transform());
    }
    go->SetActive(false);
    return go;
}

void BuildFocusArrow(GameObject* root) {
    MenuNavigation* nav = MenuNavigation::I();
    if (!nav) return;
    GameObject* arrow = GameObject::Create("FocusArrow", root);
    TwoDeeSprite* side = AddSprite(arrow, "PointSide", "pellix_btn_boostArrow", {-20, 0, 0},
                                   {kArrowScale, kArrowScale});
    side->transform().localRotation = -90;  // the picture points up; this way it points right
    TwoDeeSprite* down = AddSprite(arrow, "PointDown", "pellix_btn_boostArrow", {0, 20, 0},
                                   {kArrowScale, kArrowScale});
    down->transform().localRotation = 180;
    nav->arrow = &arrow->transform;
    nav->pointSide = side->gameObject();
    nav->pointDown = down->gameObject();
    arrow->SetActive(false);
}

// A question's page: keeps its backdrop as large as the view (no taller than the distance
// between stacked menus, so it never reaches over the page the camera comes from), and paints
// it in the palette in force each time it shows, since the palette may have changed after the
// dialog was built.
class DialogPage : public Component {
public:
    SolidRect* backdrop = nullptr;
    GameObject* front = nullptr;  // the panel's layers and the texts
    std::vector<LetterSpacer*> texts;

    void OnEnable() override {
        Paint();
        Fit();
    }
    void LateUpdate() override {
        if (GameCamera::GetWidth() != width_ || GameCamera::GetHeight() != height_) Fit();
    }

private:
    void Fit() {
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (!backdrop || width_ <= 0 || height_ <= 0) return;
        backdrop->size = {width_ + 40, std::min(height_, GameCamera::GetMenuHeight())};
        backdrop->Commit();
    }
    void Paint() {
        if (backdrop) {
            backdrop->color = Role(PellixColor::COLOR_BG);
            backdrop->Commit();
        }
        if (!front) return;
        // The panel in the bars' colour, its thickness and inner line in their edge colour.
        for (const char* part : {"Thickness", "Panel", "Border"}) {
            GameObject* go = front->FindChild(part);
            if (!go) continue;
            const Color c = std::string_view(part) == "Panel" ? BarColor() : BarLineColor();
            rects_.clear();
            go->GetComponentsInChildren(rects_, true);
            for (SolidRect* r : rects_) {
                r->color = c;
                r->Commit();
            }
            sprites_.clear();
            go->GetComponentsInChildren(sprites_, true);
            for (TwoDeeSprite* s : sprites_) {
                s->color = c;
                s->Commit();
            }
        }
        for (LetterSpacer* t : texts) t->SetColor(PageText());
    }
    float width_ = -1, height_ = -1;
    std::vector<SolidRect*> rects_;
    std::vector<TwoDeeSprite*> sprites_;
};

// A confirmation dialog: a panel with a question, an optional explanation and two buttons.
template <class DialogMenu>
void AddDialog(GameObject* root, const std::string& name, const char* titleKey, const char* descKey,
               const ButtonLayout& left, const ButtonLayout& right) {
    GameObject* go = GameObject::Create(name, root);
    auto* menu = go->AddComponent<DialogMenu>();
    menu->moveDir = {0, 1, 0};  // the camera rises to a question
    auto* page = go->AddComponent<DialogPage>();
    page->backdrop = AddFill(go, "Backdrop", {0, 0, kDialogBackdropDepth},
                             {kDialogWidth, kDialogHeight}, Role(PellixColor::COLOR_BG));
    GameObject* front = GameObject::Create("Front", go);
    front->transform.localPosition = {0, 0, kDialogFrontDepth};
    page->front = front;
    // Rounded, with the cards' thickness below and a fine line inside the edge.
    RoundPanel::AddFramed(front, {kDialogWidth, kDialogHeight}, kDialogPanelDepth, BarColor(),
                          BarLineColor(), BarLineColor());
    page->texts.push_back(AddLocalized(front, "Question", titleKey,
                                       {0, descKey ? 110.f : 60.f, 0}, 5.0f, kDialogWidth - 60,
                                       PageText()));
    if (descKey)
        page->texts.push_back(AddLocalized(front, "Explanation", descKey, {0, 30, 0}, 3.0f,
                                           kDialogWidth - 80, PageText(), true));
    // "Go back" comes first: a player on keys finds the focus on the safe answer.
    menu->buttons.push_back(AddButton(front, left));
    menu->buttons.push_back(AddButton(front, right));
    auto* labels = front->AddComponent<LabelRow>();
    for (const SimpleButton* b : menu->buttons) labels->Add(b);
}
}  // namespace

GameObject* BuildSecondaryMenus() {
    GameObject* root = GameObject::Create("x2Menus");
    const float y = kDialogButtonY, x = kDialogButtonX;
    const Vec2 big{kBigButtonWidth, kBigButtonHeight};
    const ButtonLayout goBack{"GoBack", "pellix_btn_bigblue", {-x, y, -5}, big,
                            0.8f,     "Button_GoBack"};
    AddDialog<ConfirmMenu>(root, "ConfirmQuit", "Confirm_Quit_Title", "Confirm_Quit_Desc", goBack,
                           {"Quit", "pellix_btn_bigred", {x, y, -5}, big, 0.8f, "Button_Quit"});
    AddDialog<ConfirmQuitAppMenu>(
        root, "ConfirmQuitApp", "Confirm_QuitApp_Title", nullptr, goBack,
        {"Quit", "pellix_btn_bigred", {x, y, -5}, big, 0.8f, "Button_Quit"});
    AddDialog<TutorialSkipMenu>(
        root, "ConfirmSkipTutorial", "Confirm_SkipTutorial_Title", "Confirm_SkipTutorial_Desc",
        goBack, {"Skip", "pellix_btn_bigred", {x, y, -5}, big, 0.8f, "Button_Skip"});
    AddDialog<ConfirmDeleteMenu>(
        root, "ConfirmDelete", "Confirm_Delete_Title", "Confirm_Delete_Desc", goBack,
        {"Delete", "pellix_btn_bigred", {x, y, -5}, big, 0.8f, "Button_Delete"});
    BuildMoreMenus(root);
    BuildStatsMenus(root);
    BuildOnlineMenus(root);
    return root;
}

void BuildMenus(GameObject* root, Pellix* controller) {
    GameObject* loaderObj = GameObject::Create("Loader", root);
    loaderObj->AddComponent<Loader>();
    Resources::RegisterBuilder(Loader::kMenuScene, [] { return BuildSecondaryMenus(); });
    RegisterTutorialScene();
    MenuState::Register();
    BuildFocusArrow(root);

    GameObject* menus = GameObject::Create("Menus", root);
    auto* layout = menus->AddComponent<MenuLayout>();
    const Vec2 big{kBigButtonWidth, kBigButtonHeight}, icon{kIconButtonWidth, kIconButtonHeight};

    // The mid-game bar first: the title screen wakes it when it wakes.
    GameObject* midObj = GameObject::Create("MidgameMenu", menus);
    midObj->SetActive(false);
    auto* mid = midObj->AddComponent<MidgameMenu>();
    GameObject* midBar =
        AddBar(midObj, "TopBar", kTopBarHeight, false, &layout->midPanel, &layout->midLine,
               &layout->midShade);
    mid->topBar = &midBar->transform;
    // The middle piece rises away at a game's end: the panel with its line and shadow, and the
    // next card's tab hanging from it.
    GameObject* middle = GameObject::Create("Middle", midBar);
    for (Component* piece : {static_cast<Component*>(layout->midPanel),
                             static_cast<Component*>(layout->midLine),
                             static_cast<Component*>(layout->midShade)})
        piece->gameObject()->SetParent(middle, false);
    mid->midTrans = &middle->transform;
    BuildPreviewTab(middle, {kTopBarHeight, kBarEdgeLine, layout->midPanel->gameObject()}, mid,
                    controller);
    GameObject* left = GameObject::Create("Left", midBar);
    GameObject* right = GameObject::Create("Right", midBar);
    mid->leftTrans = &left->transform;
    mid->rightTrans = &right->transform;
    layout->pause = AddButton(left, {"Pause", "pellix_btn_menu", {0, 0, -5}, icon, 0.85f, ""});
    layout->stats = AddButton(right, {"Stats", "pellix_btn_stats", {0, 0, -5}, icon, 0.85f, ""});
    mid->buttons = {layout->pause, layout->stats};

    // The title screen.
    GameObject* mainObj = GameObject::Create("MainMenu", menus);
    mainObj->SetActive(false);  // it wakes once its parts are in place
    auto* main = mainObj->AddComponent<MainMenu>();
    main->controller = controller;
    main->midMenu = mid;
    GameObject* topBar =
        AddBar(mainObj, "TopBar", kTopBarHeight, false, &layout->titlePanel, &layout->titleLine,
               &layout->titleShade);
    GameObject* bottomBar = AddBar(mainObj, "BottomBar", kBottomBarHeight, true,
                                   &layout->buttonPanel, &layout->buttonLine, &layout->buttonShade);
    main->topBar = &topBar->transform;
    main->bottomBar = &bottomBar->transform;
    mid->mainMenuTopBar = main->topBar;
    BuildTitle(topBar, main);
    main->triangulous = BuildTriangulous(topBar);
    layout->play = AddButton(
        bottomBar, {"Play", "pellix_btn_bigblue", {kPlayX, 0, -5}, big, 1, "Button_Play"});
    layout->more = AddButton(
        bottomBar,
        {"More", "pellix_btn_bigorange", {kMoreX, 0, -5}, big, kMoreScale, "Button_More"});
    layout->tutorial =
        AddButton(bottomBar, {"Tutorial", "pellix_btn_tut", {kTutorialX, 0, -5}, icon, 0.85f, ""});
    main->buttons = {layout->play, layout->more, layout->tutorial};
    if (controller && controller->ui.futureCards[0] && controller->ui.futureCards[0]->parent())
        main->previewRoot = controller->ui.futureCards[0]->parent()->gameObject();
    layout->mainMenu = main;
    layout->midMenu = mid;

    BuildOnlineHub(menus);
    auto* hub = menus->AddComponent<MenuHub>();
    hub->mainMenu = main;
    hub->midMenu = mid;
    BuildPostGameMenus(root, controller);
    mainObj->SetActive(true);
}

}  // namespace pellix
