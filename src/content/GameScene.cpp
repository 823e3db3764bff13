#include "content/GameScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/AudioScene.h"
#include "content/EndingScene.h"
#include "content/FaceLayoutTable.h"
#include "content/FontTables.h"
#include "content/GameModes.h"
#include "content/MenuScene.h"
#include "content/PaletteTables.h"
#include "ending/FinalStamp.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "input/MenuNavigation.h"
#include "presentation/AnimTile.h"
#include "presentation/Confetti.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeManager.h"
#include "presentation/TwoDeeSprite.h"
#include "startup/Initialize.h"
#include "text/FontStyle.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {
namespace {
// ---- Layout, in board units (one cell is 84 x 120) ----
constexpr float kBoardWidth = 4 * 84, kBoardHeight = 4 * 120;
constexpr float kBoardMargin = 12;        // board backing beyond the cells
constexpr float kViewFill = 0.86f;        // of the view's width the board may take
constexpr float kViewFillHeight = 0.62f;  // and of its height
constexpr float kBoardCentreY = -0.04f;   // of the view height, below the middle
constexpr float kPreviewY = kBoardHeight / 2 + 150;
constexpr float kTitleY = kBoardHeight / 2 + 235;
constexpr float kScoreY = -kBoardHeight / 2 - 62;
constexpr float kHintY = -kBoardHeight / 2 - 118;
constexpr float kTitleSize = 4.6f, kScoreSize = 4.0f, kHintSize = 2.3f;
constexpr int kTitleChars = 32, kScoreChars = 24, kHintChars = 140;
constexpr int kFontPreloaderChars = 16;
constexpr const char* kFontPreloaderText = "0123456789";
constexpr float kHintWidth = 420;
// Landscape: a column beside the board for the title, score and hint.
constexpr float kLandscapeAspect = 1.05f;  // wider than this is landscape
constexpr float kLandscapeFill = 0.9f;     // of the view height for the board and its tab
constexpr float kSideColumn = 340;
constexpr float kSideX = kBoardWidth / 2 + kBoardMargin + kSideColumn / 2;
constexpr float kSideTitleY = 150, kSideScoreY = 20, kSideHintY = -90;
constexpr float kPreviewHalfHeight = 80;
constexpr float kLetterSpacingPerSize = 0.8f;
constexpr float kSpaceSize = 3;

// Depths: the board backing and cells lie behind the cards, texts in front.
constexpr float kBackingDepth = 60;
constexpr float kPreviewDepth = 20;
constexpr float kTextDepth = -120;

constexpr const char* kAtlas = "PellixAtlas";

TwoDeeSprite* AddSprite(GameObject* parent, const std::string& name, const std::string& texture,
                        Vec3 at, Vec2 scale = {1, 1}, Color color = Color::White()) {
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

// Text that stands on the page (not on a card): dark by day, light by night.
Color PageTextColor() {
    return PaletteColors::GetColor(PaletteSwapper::isNightMode() ? PellixColor::TEXT_LIGHT
                                                                 : PellixColor::TEXT_DARK);
}

Language CurrentLanguage() {
    Localizer* l = Localizer::I();
    return l ? l->GetCurrentLanguage() : Language::English;
}

LetterSpacer* AddText(GameObject* parent, const std::string& name, Vec3 at, float size,
                      int maxCharacters, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = at;
    auto* t = go->AddComponent<LetterSpacer>();
    const Language language = CurrentLanguage();
    FontTables::ApplyGameStyle(*t, language);
    t->characterSize = size;
    t->letterSpacing = kLetterSpacingPerSize * size;
    t->spaceSize = kSpaceSize;
    t->maxCharacters = maxCharacters;
    t->offset = 0;
    t->centeredVertically = true;
    t->originalColor = color;
    t->colors.assign(size_t(maxCharacters), color);
    t->SetText("");
    return t;
}

// The board's backing in the palette in force: a night switch during play repaints it.
class BackingPaint : public Component {
public:
    SolidRect* panel = nullptr;
    void Awake() override {
        palette_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Paint(); });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(palette_); }
    void Paint() {
        if (!panel) return;
        panel->color = Color::Lerp(PaletteColors::GetColor(PellixColor::COLOR_BOARD),
                                   Color::White(), PaletteTables::kBoardBackingWhiten);
        panel->Commit();
    }

private:
    int palette_ = 0;
};

// Keeps the board filling the view whatever the window's shape. Portrait (phones, the default
// window): the title above the next card, the score and hint lines below the board. Landscape
// (a maximised desktop window): those lines stand in a column beside the board, so the board
// can take the height. The board stands in the middle of the view, and moves aside for the
// column only when the view is too narrow for both and the column has something to show.
class BoardFitter : public Component {
public:
    GameObject* board = nullptr;
    Pellix* controller = nullptr;
    LetterSpacer *title = nullptr, *scoreLine = nullptr, *hint = nullptr;
    void Start() override { Fit(); }
    void LateUpdate() override {
        const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
        if (w != width_ || h != height_) Fit();
        if (!board || !landscape_) return;
        const float target = ColumnShows() ? asideX_ : centreX_;
        Vec3 at = board->transform.localPosition;
        if (at.x == target) return;
        at.x += (target - at.x) * Clamp01(kSlideRate * Time::deltaTime);
        if (std::fabs(target - at.x) < 0.5f) at.x = target;
        board->transform.localPosition = at;
    }

private:
    static constexpr float kSlideRate = 8;  // of the way to its place per second, about
    static constexpr float kTextMargin = 40;

    bool ColumnShows() const {
        auto shows = [](const LetterSpacer* t) {
            return t && !t->text.empty() && t->GetAlpha() > 0;
        };
        return shows(title) || shows(scoreLine) || shows(hint);
    }
    void Fit() {
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (!board || width_ <= 0 || height_ <= 0) return;
        // The board stands where the camera rests at home, also when the window changes its
        // size while the camera shows a screen elsewhere (the carousel, the statistics).
        const Vec3 cam = GameCamera::I() ? GameCamera::I()->GetStartPosition() : Vec3();
        landscape_ = width_ > height_ * kLandscapeAspect;
        float k = 1, x = cam.x, y = cam.y;
        if (landscape_) {
            const float spanW = kBoardWidth + 2 * kBoardMargin + kSideColumn;
            const float top = kPreviewY + kPreviewHalfHeight,
                        bottom = -kBoardHeight / 2 - kBoardMargin;
            k = std::min(kViewFill * width_ / spanW, kLandscapeFill * height_ / (top - bottom));
            centreX_ = cam.x;
            // A board in the middle leaves the column room enough on wide views.
            const bool roomBeside = (kSideX + kSideColumn / 2) * k <= kViewFill * width_ / 2;
            asideX_ = roomBeside ? cam.x : cam.x - kSideColumn / 2 * k;
            x = ColumnShows() ? asideX_ : centreX_;
            y -= (top + bottom) / 2 * k;
            Place(title, {kSideX, kSideTitleY, kTextDepth}, kSideColumn - kTextMargin);
            Place(scoreLine, {kSideX, kSideScoreY, kTextDepth}, kSideColumn - kTextMargin);
            Place(hint, {kSideX, kSideHintY, kTextDepth}, kSideColumn - kTextMargin);
        } else {
            // The board and what sits above and below it: preview, title, score and hint lines.
            const float spanH = kTitleY + 40 - (kHintY - 60);
            k = std::min({kViewFill * width_ / (kBoardWidth + 2 * kBoardMargin),
                          kViewFillHeight * height_ / kBoardHeight, height_ * 0.96f / spanH});
            const float centre = (kTitleY + 40 + kHintY - 60) / 2 * k;
            y += kBoardCentreY * height_ - centre * 0.35f;
            // Titles and scores shrink to the view's width; the hint wraps.
            const float across = width_ / k - kTextMargin;
            Place(title, {0, kTitleY, kTextDepth}, across);
            Place(scoreLine, {0, kScoreY, kTextDepth}, across);
            Place(hint, {0, kHintY, kTextDepth}, kHintWidth);
        }
        board->transform.localScale = {k, k, 1};
        board->transform.localPosition = {x, y, 0};
        if (controller && hint) controller->SetHintHome(hint->transform().localPosition);
    }
    // Puts a line in its place; `fitWidth` is where it wraps (the hint) or shrinks (the rest).
    static void Place(LetterSpacer* t, Vec3 at, float fitWidth) {
        if (!t) return;
        t->transform().localPosition = at;
        if (fitWidth > 0 && t->maxWidth != fitWidth) {
            t->maxWidth = fitWidth;
            t->ManualUpdate();
        }
    }
    float width_ = -1, height_ = -1;
    bool landscape_ = false;
    float centreX_ = 0, asideX_ = 0;  // the board's x in the middle and beside the column
};

}  // namespace

GameObject* BuildGameScene(const std::string& palette) {
    GameObject* root = GameObject::Create("Game");

    // The services before anything that reads the store, the palettes or the translations.
    AddPaletteColors(root);
    Initialize* init = Initialize::StartServices(root, palette);
    // The first frame's atlases decode on worker threads while the scene is built (the
    // application may have started them already); every other picture when first needed.
    TwoDeeManager::Prefetch(
        TwoDeeManager::FirstFramePaths(TwoDeeManager::ScaleInUse(), TwoDeeManager::usingPalette));

    GameObject* camObject = GameObject::Create("GameCamera", root);
    camObject->transform.localPosition = {0, 0, GameCamera::kDepth};
    camObject->AddComponent<Camera>()->backgroundColor =
        PaletteColors::GetColor(PellixColor::COLOR_BG);
    auto* gameCamera = camObject->AddComponent<GameCamera>();
    // The view starts one screen below the board; start-up glides it up.
    gameCamera->BeginAtFirstScene();
    MenuNavigation::cameraMoving = [] { return GameCamera::moving; };
    AddFaceLayout(root);
    AddAudio(root);
    AddEnding(root);
    RegisterMusicScene();  // start-up loads it in the background

    GameObject* board = GameObject::Create("Board", root);
    auto* fitter = root->AddComponent<BoardFitter>();
    fitter->board = board;

    // The board's backing: a plain panel behind the cells, a filled shape at any window size.
    GameObject* outline = GameObject::Create("Outline", board);
    GameObject* backing = GameObject::Create("Backing", outline);
    backing->transform.localPosition = {0, 0, kBackingDepth};
    auto* panel = backing->AddComponent<SolidRect>();
    panel->size = {kBoardWidth + 2 * kBoardMargin, kBoardHeight + 2 * kBoardMargin};
    auto* paint = backing->AddComponent<BackingPaint>();
    paint->panel = panel;
    paint->Paint();

    // Templates the controller copies: a cell background, a card view, a score stamp.
    GameObject* templates = GameObject::Create("Templates", root);
    templates->SetActive(false);
    GameObject* slotTemplate = GameObject::Create("SlotTemplate", templates);
    slotTemplate->AddComponent<TwoDeeSprite>()->SetTexture(kAtlas, "pellix_bg_slot");
    AnimTile* tileTemplate = BuildCardView(templates, "TileTemplate", true);
    GameObject* stampTemplate = GameObject::Create("StampTemplate", templates);
    stampTemplate->AddComponent<FinalStamp>();
    GameObject* stampPicture = GameObject::Create("Picture", stampTemplate);
    stampPicture->AddComponent<TwoDeeSprite>()->SetTexture(kAtlas, "pellix_scorenum_rank1");

    // The next card above the board; the mid-game bar takes it into the tab it hangs there.
    GameObject* next = GameObject::Create("Next", board);
    next->transform.localPosition = {0, kPreviewY, kPreviewDepth};
    Pellix::UI ui;
    for (int k = 0; k < 3; ++k) {
        GameObject* slot = GameObject::Create("Future" + std::to_string(k), next);
        ui.futureCards[k] = &slot->transform;
        ui.futureSprite[k] = AddSprite(slot, "Card", "pellix_pre_3", {0, 0, 0});
        GameObject* numberObj = GameObject::Create("Number", slot);
        numberObj->transform.localPosition = {0, 0, -1};
        auto* number = numberObj->AddComponent<TwoDeeSprite>();
        number->SetTexture("pellixAtlasCards", "pellix_rank2_num");
        number->scaleX = number->scaleY = 0.6f;
        number->color = PaletteColors::GetColor(PellixColor::TEXT_DARK);
        number->Commit();
        ui.futureNumber[k] = number;
    }

    // Lines of text: the game-over title, the score, the hint.
    ui.done =
        AddText(board, "Title", {0, kTitleY, kTextDepth}, kTitleSize, kTitleChars, PageTextColor());
    ui.info = AddText(board, "Score", {0, kScoreY, kTextDepth}, kScoreSize, kScoreChars,
                      PaletteColors::GetColor(PellixColor::TEXT_SCORE));
    ui.swipeText =
        AddText(board, "Hint", {0, kHintY, kTextDepth}, kHintSize, kHintChars, PageTextColor());
    ui.swipeText->wrap = true;
    ui.swipeText->maxWidth = kHintWidth;
    ui.swipeTrans = &ui.swipeText->transform();

    GameObject* confettiObj = GameObject::Create("Confetti", board);
    auto* confetti = confettiObj->AddComponent<Confetti>();
    confetti->colors = {PaletteColors::GetColor(PellixColor::COLOR_ONE),
                        PaletteColors::GetColor(PellixColor::COLOR_TWO),
                        PaletteColors::GetColor(PellixColor::COLOR_GOLD),
                        PaletteColors::GetColor(PellixColor::COLOR_HIGHLIGHT)};
    confetti->top = kBoardHeight / 2 + 120;
    ui.confetti = confetti;
    ui.board = board;
    ui.outline = outline;

    // The controller.
    GameObject* controllerObj = GameObject::Create("Pellix", root);
    controllerObj->SetActive(false);
    auto* controller = controllerObj->AddComponent<Pellix>();
    controller->modes = content::BuildGameModes();
    controller->ui = ui;
    controller->templates.slotTemplate = slotTemplate;
    controller->templates.tileTemplate = tileTemplate->gameObject();
    controller->templates.stampTemplate = stampTemplate;
    controller->hints = {"Hint_OneTwo", "Hint_Equal",  "Hint_OneStep", "Hint_Edge", "Hint_Next",
                         "Hint_Bonus",  "Hint_Corner", "Hint_Score",   "Hint_Stuck"};
    controllerObj->SetActive(true);
    fitter->controller = controller;
    fitter->title = ui.done;
    fitter->scoreLine = ui.info;
    fitter->hint = ui.swipeText;
    BuildMenus(root, controller);
    // Faint lines in the game's font, so its glyphs are ready before the first real text.
    // Behind the board and its cells, which hide most of it: nearly invisible is still a faint
    // line of digits on a flat cell.
    init->fontPreloaders.push_back(AddText(root, "FontPreloader", {0, 0, kBackingDepth + 10},
                                           kScoreSize, kFontPreloaderChars, PageTextColor()));
    init->fontPreloaders.back()->SetText(kFontPreloaderText);
    init->gameCamera = gameCamera;
    init->mainMenu = controller->ui.mainMenu;
    init->controller = controller;
    return root;
}

}  // namespace pellix
