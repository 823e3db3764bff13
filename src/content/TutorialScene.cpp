// The tutorial's pages and texts, and where they stand around the board.
#include "content/TutorialScene.h"

#include <algorithm>
#include <string>

#include "content/FontTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "game/Pellix.h"
#include "menus/MenuPaths.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/Localizer.h"
#include "tutorial/Tutorial.h"

namespace pellix {
namespace {
// In the board's units (the board is 336 × 480 with a 12-unit backing; the game scene fits it to
// the view and scales its children with it). Portrait: the top text stands above the next card's
// tab, its last line a little above the tab, growing upwards; the bottom text hangs below the
// board, growing downwards; both shrink when the window has no room for them. Landscape: both
// stand in the column beside the board.
constexpr float kBoardHalfWidth = 168, kBoardHalfHeight = 240, kBoardMargin = 12;
constexpr float kTabTop = 414;  // the next card's tab: its centre 350, 128 units tall
constexpr float kGap = 30;   // between a text and the tab or the board (room for descenders)
constexpr float kEdge = 12;  // between a text and the window's edge
constexpr float kPortraitWidth = 500;  // at most; narrower windows wrap narrower
constexpr float kLandscapeAspect = 1.05f;  // the game scene's switch to the side column
// Landscape: the column starts a margin from the board, which keeps the walls and the longest
// lines apart, and takes what the window leaves beside it, up to a comfortable line length.
constexpr float kSideLeft = kBoardHalfWidth + kBoardMargin + 30;
constexpr float kSideMinWidth = 280, kSideMaxWidth = 520;
constexpr float kTextDepth = -120;
constexpr float kTextSize = 3.0f, kCongratsSize = 3.8f;
constexpr float kTitleLetterSize = 8.0f, kTitleLetterStep = 56;
constexpr int kMaxCharacters = 160;
constexpr float kWallWidth = 8;

Color Role(PellixColor c) {
    return PaletteColors::GetColor(c);
}
Color PageText() {
    return Role(PaletteSwapper::isNightMode() ? PellixColor::TEXT_LIGHT : PellixColor::TEXT_DARK);
}
Language CurrentLanguage() {
    Localizer* l = Localizer::I();
    return l ? l->GetCurrentLanguage() : Language::English;
}

LetterSpacer* AddText(GameObject* parent, const std::string& name, const std::string& key,
                      float size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* t = go->AddComponent<LetterSpacer>();
    FontTables::ApplyGameStyle(*t, CurrentLanguage());
    t->characterSize = size;
    t->letterSpacing = 0.8f * size;
    t->spaceSize = 3;
    t->maxCharacters = kMaxCharacters;
    t->maxWidth = kPortraitWidth;
    t->wrap = true;
    t->centeredVertically = true;
    const Color c = PageText();
    t->originalColor = c;
    t->colors.assign(size_t(kMaxCharacters), c);
    t->alpha = 0;
    auto* l = go->AddComponent<LocalizedText>();
    l->fontStyle = &FontTables::GameStyle();
    l->localizationKey = key;
    return t;
}

// The game's name in card colours, as on the title screen.
GameObject* AddTitle(GameObject* page) {
    GameObject* top = GameObject::Create("TextTop", page);
    static constexpr const char* kLetters[] = {"P", "E", "L", "L", "I", "X"};
    const PellixColor colours[] = {PellixColor::COLOR_ONE,  PellixColor::COLOR_TWO,
                                   PellixColor::COLOR_GOLD, PellixColor::COLOR_ONE,
                                   PellixColor::COLOR_TWO,  PellixColor::COLOR_GOLD};
    const int n = int(std::size(kLetters));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create(std::string("Letter") + kLetters[i], top);
        go->transform.localPosition = {(float(i) - (n - 1) / 2.0f) * kTitleLetterStep, 0, 0};
        auto* t = go->AddComponent<LetterSpacer>();
        FontTables::ApplyGameStyle(*t, Language::English);  // the name is never translated
        t->characterSize = kTitleLetterSize;
        t->maxCharacters = 1;
        t->centeredVertically = true;
        const Color c = Role(colours[i]);
        t->originalColor = c;
        t->colors.assign(1, c);
        t->alpha = 0;
        t->SetText(kLetters[i]);
    }
    return top;
}

// Which texts each page shows; their keys are "Tutorial_" + page + "_Top", "_Bottom", "_Congrats".
struct PageTexts {
    const char* name;
    bool top, bottom, congrats;
};
constexpr PageTexts kPages[] = {
    {"010Welcome", false, true, false},    {"020OneTwo", true, true, false},
    {"030Swiping", true, true, false},     {"040Rearrange", true, false, false},
    {"050Add", true, true, false},         {"060Auspicious", false, false, true},
    {"070Spawn", true, true, false},       {"080Make6", true, true, false},
    {"085Grow", false, false, true},       {"090Twins", true, true, false},
    {"095Twins", true, true, false},       {"100Fantastic", false, false, true},
    {"110Ones", true, true, false},        {"120Twos", true, true, false},
    {"125Make24", true, true, false},      {"140Pellix", true, true, false},
    {"145Goal", true, true, false},        {"150Next", true, true, false},
};

// Keeps every page's texts above and below the board in portrait and beside it in landscape.
class TutorialLayout : public Component {
public:
    GameObject* pages = nullptr;
    Tutorial* tutorial = nullptr;
    void LateUpdate() override {
        if (!pages) return;
        // Every frame: a translation arriving later brings its own wrap width, which this undoes.
        const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
        const bool landscape = w > h * kLandscapeAspect;
        float viewLeft = 0, viewRight = 0;
        ViewSides(viewLeft, viewRight);
        const float width =
            landscape ? std::clamp(viewRight - kEdge - kSideLeft, kSideMinWidth, kSideMaxWidth)
                      : std::min(kPortraitWidth, viewRight - viewLeft - 2 * kEdge);
        for (GameObject* page : pages->children()) {
            GameObject *top = nullptr, *bottom = nullptr;
            for (GameObject* c : page->children()) {
                if (c->name == "TextTop" || c->name == "congrats") top = c;
                if (c->name == "TextBottom") bottom = c;
                if (c->name == "congrats") Fit(c->GetComponent<LetterSpacer>(), width);
                for (GameObject* line : c->children()) Fit(line->GetComponent<LetterSpacer>(), width);
            }
            if (landscape) {
                StackBeside(top, bottom, kSideLeft + width / 2, width);
            } else {
                StackPortrait(page, top, bottom, width);
            }
        }
    }

private:
    // The window's left and right edges in the board's units.
    void ViewSides(float& left, float& right) const {
        const Transform* board = transform().parent();
        const float k = board ? board->localScale.x : 1;
        const float x = board ? board->localPosition.x : 0;
        const Vec3 cam = Camera::main() ? Camera::main()->transform().position() : Vec3();
        const float w = GameCamera::GetWidth();
        left = (cam.x - w / 2 - x) / k;
        right = (cam.x + w / 2 - x) / k;
    }
    // Landscape: the top text over the bottom text, the pair centred on the board's height.
    static void StackBeside(GameObject* top, GameObject* bottom, float x, float width) {
        const float kt = WidthFit(top, width), kb = WidthFit(bottom, width);
        const float gap = top && bottom ? 2 * kGap : 0;
        float y = (Height(top) * kt + gap + Height(bottom) * kb) / 2;
        if (top) {
            Put(top, {x, y - Above(top) * kt, kTextDepth}, kt);
            y -= Height(top) * kt + gap;
        }
        if (bottom) Put(bottom, {x, y - Above(bottom) * kb, kTextDepth}, kb);
    }
    // The window's top and bottom edges in the board's units.
    void ViewEdges(float& top, float& bottom) const {
        const Transform* board = transform().parent();
        const float k = board ? board->localScale.x : 1;
        const float y = board ? board->localPosition.y : 0;
        const Vec3 cam = Camera::main() ? Camera::main()->transform().position() : Vec3();
        const float h = GameCamera::GetHeight();
        top = (cam.y + h / 2 - y) / k;
        bottom = (cam.y - h / 2 - y) / k;
    }
    void StackPortrait(GameObject* page, GameObject* top, GameObject* bottom, float width) const {
        float viewTop = 0, viewBottom = 0;
        ViewEdges(viewTop, viewBottom);
        // The bar comes down over the space above the tab on the page that shows it: that
        // page's top text goes below the board too, above its bottom text.
        const bool barDown =
            tutorial && tutorial->barShown() && tutorial->pageName() == page->name;
        float below = -kBoardHalfHeight - kBoardMargin - kGap;  // the next text's top edge
        const float room = below - (viewBottom + kEdge);
        const float wanted = (barDown ? Height(top) + kGap : 0) + Height(bottom);
        const float shrinkBelow = wanted > room && wanted > 0 ? std::max(room, 0.f) / wanted : 1;
        if (top && !barDown) {
            // Grows upwards from just above the tab; shrinks where the window ends first.
            const float height = Height(top);
            const float roomAbove = viewTop - kEdge - (kTabTop + kGap);
            float k = height > roomAbove && height > 0 ? std::max(roomAbove, 0.f) / height : 1;
            k = std::min(k, WidthFit(top, width));
            Put(top, {0, kTabTop + kGap + Below(top) * k, kTextDepth}, k);
        } else if (top) {
            const float k = std::min(shrinkBelow, WidthFit(top, width));
            Put(top, {0, below - Above(top) * k, kTextDepth}, k);
            below -= Height(top) * k + kGap * shrinkBelow;
        }
        if (bottom) {
            const float k = std::min(shrinkBelow, WidthFit(bottom, width));
            Put(bottom, {0, below - Above(bottom) * k, kTextDepth}, k);
        }
    }
    // Lines that cannot wrap (no spaces to break at) narrow to the width by shrinking.
    static float WidthFit(const GameObject* holder, float width) {
        const LetterSpacer* t = TextOf(holder);
        return t && t->width > width ? width / t->width : 1;
    }
    // A holder's text: the congratulation itself, or the one text under "TextTop"/"TextBottom".
    static const LetterSpacer* TextOf(const GameObject* holder) {
        if (!holder) return nullptr;
        if (const auto* t = holder->GetComponent<LetterSpacer>()) return t;
        for (const GameObject* c : holder->children())
            if (const auto* t = c->GetComponent<LetterSpacer>()) return t;
        return nullptr;
    }
    // How far a vertically centred text reaches above and below its position: its lines stand
    // one step apart, each hanging a step down from where it is placed.
    static float Step(const LetterSpacer* t) {
        return t->fitScale() * t->lineHeight() * (t->baseLineSpacing + t->lineSpacing / t->sizeMod);
    }
    static float Base(const LetterSpacer* t) {
        return (t->baseYOffset + t->yOffset / t->sizeMod) * t->characterSize * t->fitScale();
    }
    static float Above(const GameObject* holder) {
        const LetterSpacer* t = TextOf(holder);
        if (!t || t->lineCount() == 0) return 0;
        return Base(t) + Step(t) * float(t->lineCount()) / 2;
    }
    static float Below(const GameObject* holder) {
        const LetterSpacer* t = TextOf(holder);
        if (!t || t->lineCount() == 0) return 0;
        return -Base(t) + Step(t) * float(t->lineCount()) / 2;
    }
    static float Height(const GameObject* holder) { return Above(holder) + Below(holder); }
    static void Put(GameObject* holder, Vec3 at, float scale) {
        holder->transform.localPosition = at;
        holder->transform.localScale = {scale, scale, 1};
    }
    static void Fit(LetterSpacer* t, float width) {
        if (!t || t->maxCharacters <= 1 || t->maxWidth == width) return;
        t->maxWidth = width;
        t->ManualUpdate();
    }
};
}  // namespace

GameObject* BuildTutorial() {
    Pellix* controller = Pellix::I();
    GameObject* board = controller ? controller->ui.board : nullptr;
    GameObject* root = GameObject::Create("Tutorial", board);
    GameObject* pages = GameObject::Create("Pages", root);
    GameObject* defaultTitle = nullptr;
    for (const PageTexts& p : kPages) {
        const std::string name = p.name, key = "Tutorial_" + name;
        GameObject* page = GameObject::Create(name, pages);
        if (name == "010Welcome") defaultTitle = AddTitle(page);
        if (p.top) AddText(GameObject::Create("TextTop", page), "Text", key + "_Top", kTextSize);
        if (p.bottom)
            AddText(GameObject::Create("TextBottom", page), "Text", key + "_Bottom", kTextSize);
        if (p.congrats) AddText(page, "congrats", key + "_Congrats", kCongratsSize);
    }
    // The side walls the cards stop against, drawn while the swiping page explains them.
    GameObject* walls = GameObject::Create("Walls", root);
    for (int side : {-1, 1}) {
        GameObject* go = GameObject::Create(side < 0 ? "Left" : "Right", walls);
        go->transform.localPosition = {side * (kBoardHalfWidth + kBoardMargin + kWallWidth / 2), 0,
                                       kTextDepth};
        auto* s = go->AddComponent<TwoDeeSprite>();
        s->SetTexture("PellixAtlas", "pellix_white");
        s->scaleX = kWallWidth / 34;
        s->scaleY = (2 * (kBoardHalfHeight + kBoardMargin)) / 34;
        s->color = Role(PellixColor::COLOR_HIGHLIGHT);
        s->Commit();
    }
    walls->SetActive(false);
    auto* layout = root->AddComponent<TutorialLayout>();
    layout->pages = pages;
    auto* tutorial = root->AddComponent<Tutorial>();
    layout->tutorial = tutorial;
    tutorial->tutorials = pages;
    tutorial->walls = walls;
    tutorial->defaultTitle = defaultTitle;
    return root;
}

void RegisterTutorialScene() {
    Resources::RegisterBuilder(MenuPaths::kTutorial, [] { return BuildTutorial(); });
    Tutorial::RegisterState();
}

}  // namespace pellix
