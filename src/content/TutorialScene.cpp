// The tutorial's pages and texts, and where they stand around the board.
#include "content/TutorialScene.h"

#include <string>

#include "content/FontTables.h"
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
// the view and scales its children with it). Portrait: the top text stands where the game-over
// title goes, above the next card; the bottom text where the score and hint lines go, both
// empty during the tutorial. Landscape: both stand in the column beside the board.
constexpr float kBoardHalfWidth = 168, kBoardHalfHeight = 240, kBoardMargin = 12;
constexpr float kTopY = kBoardHalfHeight + 232, kBottomY = -kBoardHalfHeight - 88;
constexpr float kPortraitWidth = 440;
constexpr float kLandscapeAspect = 1.05f;  // the game scene's switch to the side column
constexpr float kSideColumn = 340;
// A margin from the board keeps the walls and the longest lines apart.
constexpr float kSideX = kBoardHalfWidth + kBoardMargin + kSideColumn / 2 + 30;
constexpr float kSideTopY = 150, kSideBottomY = -40;
constexpr float kSideWidth = kSideColumn - 60;
constexpr float kTextDepth = -120;
constexpr float kTextSize = 3.0f, kCongratsSize = 4.2f;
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
    void LateUpdate() override {
        // Every frame: a translation arriving later brings its own wrap width, which this undoes.
        const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
        const bool landscape = w > h * kLandscapeAspect;
        const float x = landscape ? kSideX : 0;
        const float top = landscape ? kSideTopY : kTopY;
        const float bottom = landscape ? kSideBottomY : kBottomY;
        const float width = landscape ? kSideWidth : kPortraitWidth;
        if (!pages) return;
        for (GameObject* page : pages->children())
            for (GameObject* c : page->children()) {
                const bool isTop = c->name == "TextTop" || c->name == "congrats";
                c->transform.localPosition = {x, isTop ? top : bottom, kTextDepth};
                if (c->name == "congrats") Fit(c->GetComponent<LetterSpacer>(), width);
                for (GameObject* line : c->children()) Fit(line->GetComponent<LetterSpacer>(), width);
            }
    }

private:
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
    root->AddComponent<TutorialLayout>()->pages = pages;
    auto* tutorial = root->AddComponent<Tutorial>();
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
