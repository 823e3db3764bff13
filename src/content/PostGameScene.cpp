/*
 * Builds the new-card screen, the end-game screen and the name plaque, and hands their menu
 * components the pieces they work with. BuildPostGameMenus makes the layout component first and
 * then the two card screens; for the name menu it registers a builder with Resources. Each of the
 * three has a parent for movement and a child body that holds the panel and the texts. The bodies
 * are listed with the layout through g_layout, and the layout sets the scale of the listed bodies
 * from the size of the view.
 */
#include "content/PostGameScene.h"

#include <algorithm>
#include <string>

#include "content/FontTables.h"
#include "content/MenuParts.h"
#include "content/RoundPanel.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/StateRegistry.h"
#include "game/Pellix.h"
#include "menus/EndGameMenu.h"
#include "menus/MenuPaths.h"
#include "menus/NameMenu.h"
#include "menus/NewCardMenu.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/Sparkles.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"
#include "text/Localizer.h"

#include <nlohmann/json.hpp>

namespace pellix {
namespace {
using namespace MenuParts;

// In front of the bars (-200) and the board's cards.
constexpr float kCardDepth = -320;
constexpr float kNameDepth = -330;
// The end-game card comes over the finale's white, rays and big card (down to about -500).
constexpr float kEndGameDepth = -600;
constexpr float kVeilSize = 8000;  // wider than any view
// The card: a panel with gold corners, the title, the character, its name and biography.
constexpr float kPanelWidth = 580, kPanelHeight = 860;
constexpr float kCornerInset = 52;
constexpr float kTitleY = 340, kCardY = 120, kNameY = -80, kBioY = -190, kHintY = -340;
constexpr float kEndTitleY = 250, kEndDescY = 100, kTimeTitleY = -50, kTimeY = -120;
constexpr float kCardScale = 1.6f;
// Fitted to views smaller than this (world units), never enlarged.
constexpr float kFitWidth = 640, kFitHeight = 960;
// The name plaque: a rounded panel with the title above the field.
constexpr float kPlaqueWidth = 560, kPlaqueHeight = 280;
constexpr float kPlaqueY = 120;
constexpr float kFieldWidth = 440;
constexpr float kArabicFieldRise = 5;  // in units of the field's character size

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
Color PanelColor() {
    return Color::Lerp(Role(PellixColor::COLOR_BOARD), Role(PellixColor::COLOR_BG), 0.55f);
}
Color EdgeColor() {
    return Color::Lerp(Role(PellixColor::COLOR_BOARD), Role(PellixColor::TEXT_DARK), 0.15f);
}

// A line or a block of the screen's writing, `width` wide; `wrap` breaks it into lines.
LetterSpacer* AddBodyText(GameObject* parent, const std::string& name, Vec3 at, float size,
                          float width, Color color, bool wrap, int maxCharacters = 200) {
    LetterSpacer* t = AddText(parent, name, at, size, color, maxCharacters, width);
    t->wrap = wrap;
    return t;
}

LocalizedText* Localize(LetterSpacer* t, const std::string& key) {
    auto* l = t->gameObject()->AddComponent<LocalizedText>();
    l->fontStyle = &FontTables::GameStyle();
    l->localizationKey = key;
    return l;
}

// A panel in the cards' manner: rounded, with their thickness below and a fine inner line.
void AddFramedPanel(GameObject* body, Vec2 size, float z, Color line) {
    RoundPanel::AddFramed(body, size, z, PanelColor(), EdgeColor(), line);
}

// The swipe-away cards' panel with gold corners.
void AddCardPanel(GameObject* body) {
    AddFramedPanel(body, {kPanelWidth, kPanelHeight}, 28, WithAlpha(Role(PellixColor::COLOR_GOLD), 0.45f));
    // The corners' centres lie 52 inside the panel's edges: x = 290 - 52 = 238 and y = 430 - 52 =
    // 378. Their depth of 26 puts them in front of the panel at 28.
    const float x = kPanelWidth / 2 - kCornerInset, y = kPanelHeight / 2 - kCornerInset;
    // The corner picture is the top-left one; the others are the same turned.
    const struct {
        float x, y, rot;
    } corners[] = {{-x, y, 0}, {x, y, -90}, {x, -y, 180}, {-x, -y, 90}};
    for (const auto& c : corners) {
        TwoDeeSprite* s = AddSprite(body, "Corner", "pellix_bg_newcard_corner", {c.x, c.y, 26});
        // Negative turns are clockwise: -90 suits the top-left picture to the top right, 180 to
        // the bottom right and 90 to the bottom left.
        s->transform().localRotation = c.rot;
    }
}

// Fits the cards and the plaque into small views.
class PostGameLayout;
// Stays set after the build, because the name menu's builder can run later than
// BuildPostGameMenus. Those who use it test for null first.
PostGameLayout* g_layout = nullptr;

class PostGameLayout : public Component {
public:
    std::vector<Transform*> bodies;
    void OnDestroy() override {
        // Cleared only if it still points here, so the end of an old layout leaves a newer one's
        // pointer alone.
        if (g_layout == this) g_layout = nullptr;
    }
    void LateUpdate() override {
        const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
        if (w == width_ && h == height_) return;
        width_ = w;
        height_ = h;
        if (w <= 0 || h <= 0) return;
        // One factor for both directions keeps the proportions, and the tighter side decides: a
        // view of 480 by 960 gives 480 / 640 = 0.75, and one of 1280 by 800 gives 800 / 960, about
        // 0.83.
        const float k = std::min({1.0f, w / kFitWidth, h / kFitHeight});
        for (Transform* t : bodies)
            if (t) t->localScale = {k, k, 1};
    }

private:
    float width_ = -1, height_ = -1;
};

// Returns the slider's transform for the menu and passes the body back through `body`, which must
// not be null. The slider is there to be moved and the body takes the fitting scale, so neither
// overwrites the other. Without a layout the body is made but not listed.
Transform* AddSlider(GameObject* menu, GameObject** body) {
    GameObject* slider = GameObject::Create("Slider", menu);
    *body = GameObject::Create("Body", slider);
    if (g_layout) g_layout->bodies.push_back(&(*body)->transform);
    return &slider->transform;
}

void BuildNewCard(GameObject* root, Pellix* controller) {
    GameObject* go = GameObject::Create("NewCard", root);
    go->transform.localPosition = {0, 0, kCardDepth};
    go->SetActive(false);
    auto* menu = go->AddComponent<NewCardMenu>();
    menu->controller = controller;
    // Lies 60 behind the card's origin, at -320 + 60 = -260: still in front of the bars, but
    // behind the panel and the sparkles. With an alpha of 0 it starts unseen.
    menu->whiteness = AddFill(go, "Whiteness", {0, 0, 60}, {kVeilSize, kVeilSize},
                              Color{1, 1, 1, 0});
    // Hangs on the screen and not on the body, so neither the slider's movement nor the fitting
    // scale touches it.
    GameObject* sparkles = GameObject::Create("Sparkles", go);
    sparkles->transform.localPosition = {0, kCardY, 15};  // over the panel, under the texts
    menu->fx = sparkles->AddComponent<Sparkles>();
    menu->fx->color = Role(PellixColor::COLOR_GOLD);
    GameObject* body = nullptr;
    menu->slider = AddSlider(go, &body);
    AddCardPanel(body);
    Localize(AddBodyText(body, "Title", {0, kTitleY, 0}, 5.5f, kPanelWidth - 80, PageText(), false),
             "NewCard_Title");
    // An empty object that marks the character card's place. Being under the body, it takes part
    // in the slide and the scale.
    GameObject* cardAt = GameObject::Create("CardPosition", body);
    cardAt->transform.localPosition = {0, kCardY, 0};
    menu->cardPosition = &cardAt->transform;
    menu->cardScale = kCardScale;
    menu->nameText = AddBodyText(body, "Name", {0, kNameY, 0}, 6, kPanelWidth - 80,
                             Role(PellixColor::COLOR_GOLD), false);
    menu->nameLocalizedText = Localize(menu->nameText, "Characters_48_Name");
    menu->explainText =
        AddBodyText(body, "Bio", {0, kBioY, 0}, 3.2f, kPanelWidth - 100, PageText(), true);
    menu->explainLocalizedText = Localize(menu->explainText, "Characters_48_Bio");
    menu->swipeText =
        AddBodyText(body, "Swipe", {0, kHintY, 0}, 3.6f, kPanelWidth - 80, PageText(), false);
    Localize(menu->swipeText, "NewCard_Swipe");
    menu->slideTime = 0.6f;
    menu->fadeTime = 0.5f;
    menu->fadeOutTime = 0.5f;
    go->SetActive(true);  // registers and hides itself
}

void BuildEndGame(GameObject* root) {
    GameObject* go = GameObject::Create("EndGame", root);
    go->transform.localPosition = {0, 0, kEndGameDepth};
    go->SetActive(false);
    auto* menu = go->AddComponent<EndGameMenu>();
    GameObject* body = nullptr;
    menu->slider = AddSlider(go, &body);
    AddCardPanel(body);
    Localize(AddBodyText(body, "Title", {0, kEndTitleY, 0}, 6, kPanelWidth - 80,
                     Role(PellixColor::COLOR_GOLD), false),
             "EndGame_Title");
    Localize(AddBodyText(body, "Desc", {0, kEndDescY, 0}, 3.4f, kPanelWidth - 110, PageText(), true),
             "EndGame_Desc");
    menu->timeTitle =
        AddBodyText(body, "TimeTitle", {0, kTimeTitleY, 0}, 3.6f, kPanelWidth - 80, PageText(), false);
    Localize(menu->timeTitle, "EndGame_TimeTitle");
    menu->timeText = AddBodyText(body, "Time", {0, kTimeY, 0}, 6, kPanelWidth - 80,
                             Role(PellixColor::COLOR_GOLD), false, 32);
    menu->swipeText =
        AddBodyText(body, "Swipe", {0, kHintY, 0}, 3.6f, kPanelWidth - 80, PageText(), false);
    Localize(menu->swipeText, "EndGame_Swipe");
    menu->slideTime = 0.6f;
    menu->fadeTime = 1;
    go->SetActive(true);
}

// Called through the builder registered with Resources, so it makes an object with no parent and
// returns it to the caller.
GameObject* BuildNameMenu() {
    GameObject* go = GameObject::Create("NameMenu");
    go->transform.localPosition = {0, 0, kNameDepth};
    go->SetActive(false);
    auto* menu = go->AddComponent<NameMenu>();
    menu->blackness = AddFill(go, "Blackness", {0, 0, 60}, {kVeilSize, kVeilSize},
                              Color{0.02f, 0.03f, 0.08f, 0});
    // This mark and the exit below are siblings of the plaque, so they stay put when the plaque
    // moves; as its children they would move along with it.
    GameObject* target = GameObject::Create("PlaqueTarget", go);
    target->transform.localPosition = {0, kPlaqueY, 0};
    menu->plaqueTarget = &target->transform;
    GameObject* exit = GameObject::Create("PlaqueExit", go);
    exit->transform.localPosition = {0, 1600, -360};
    menu->plaqueExit = &exit->transform;
    GameObject* plaque = GameObject::Create("Plaque", go);
    menu->plaque = &plaque->transform;
    GameObject* body = GameObject::Create("Body", plaque);
    if (g_layout) g_layout->bodies.push_back(&body->transform);
    // A panel with the cards' thickness, the question and the field.
    AddFramedPanel(body, {kPlaqueWidth, kPlaqueHeight}, 5,
                   WithAlpha(Role(PellixColor::COLOR_BOARD), 0.9f));
    Localize(AddBodyText(body, "Title", {0, 75, 0}, 4.2f, kPlaqueWidth - 80, PageText(), false),
             "Name_Title");
    RoundPanel::Add(body, "FieldBack", {0, -30, 3}, {kFieldWidth + 40, 90}, 26,
                  Color::Lerp(PanelColor(), Role(PellixColor::COLOR_BOARD), 0.6f));
    menu->field =
        AddBodyText(body, "Field", {0, -30, 0}, 5.5f, kFieldWidth, PageText(), false, 64);
    // Has the field's anchor and size and, in Arabic, the same rise, so the bar stands on the line
    // of the typed text.
    menu->cursor = AddBodyText(body, "Cursor", {0, -30, 0}, 5.5f, 0, Role(PellixColor::COLOR_TWO), false, 1);
    // Arabic letters sit low in the game's line: the typed name and its cursor rise to the
    // field's middle.
    if (CurrentLanguage() == Language::Arabic)
        menu->field->yOffset = menu->cursor->yOffset = kArabicFieldRise;
    menu->cursor->SetText("|");
    menu->cursor->SetAlpha(0);
    go->SetActive(true);  // registers and hides itself
    return go;
}

std::string NameStateJson() {
    NameMenu* m = nullptr;
    // The assignment inside the test leaves null in m after each menu that is not a NameMenu, so
    // the loop ends with the first match or with null.
    for (Menu* candidate : Menu::All())
        if ((m = dynamic_cast<NameMenu*>(candidate))) break;
    // No name menu, one not activated and one that is gone all give the JSON value null, so a
    // reader must accept that as well as an object.
    if (!m || !m->activated || m->gone()) return "null";
    // dump escapes the typed text, so a quote or a backslash in a name still gives valid JSON.
    return nlohmann::json{{"text", m->text()}, {"cursor", m->cursorShown()}}.dump();
}
}  // namespace

void BuildPostGameMenus(GameObject* root, Pellix* controller) {
    GameObject* go = GameObject::Create("PostGame", root);
    // Comes before the two builders, as AddSlider lists a body only when g_layout is set.
    g_layout = go->AddComponent<PostGameLayout>();
    BuildNewCard(go, controller);
    BuildEndGame(go);
    Resources::RegisterBuilder(MenuPaths::kNameMenu, [] { return BuildNameMenu(); });
    StateRegistry::Register("name", [] { return NameStateJson(); });
}

}  // namespace pellix
