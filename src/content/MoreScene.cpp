#include "content/MoreScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/FontTables.h"
#include "content/MenuParts.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "input/KaInput.h"
#include "menus/CarouselLayout.h"
#include "menus/ClearMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/LabelRow.h"
#include "menus/MoreMasterMenu.h"
#include "menus/LinkPages.h"
#include "menus/MoreCreditsMenu.h"
#include "menus/MoreOptionsMenu.h"
#include "menus/MoreOptionsMenu2.h"
#include "menus/OutsideLinks.h"
#include "menus/Plaque.h"
#include "menus/PlaqueSupply.h"
#include "menus/SimpleButton.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapListener.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TextTint.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/LocalizedText.h"

namespace pellix {
namespace {
using namespace MenuParts;

constexpr float kTopBarHeight = 112, kBottomBarHeight = 150, kBarDepth = -200;
constexpr float kHeaderSize = 5.5f, kPageTextSize = 3.6f;
constexpr float kBigButtonWidth = 208, kBigButtonHeight = 70;
constexpr float kWhiteSize = 34;
constexpr float kPlaqueScale = 1.5f;  // the plaque pictures are drawn for a smaller plaque
constexpr float kPlaqueDepth = -20;
constexpr float kPlaqueArtWidth = 260, kPlaqueArtHeight = 340;  // the plaque picture, in units
constexpr float kSwipeSize = 3.2f;
constexpr float kShareNoteSize = 2.8f, kSharePathSize = 2.2f;
// The band the pages are laid out for (a 720 x 1280 window) and its middle, in page units.
constexpr float kSwipeRoom = 60, kPageBandHeight = 808, kPageBandMiddle = 49, kMinPageScale = 0.5f;
constexpr float kStatsButtonX = 268;
// A page keeps within this many units of its middle: its neighbours stand 220 units beyond the
// view's edges, and the rest is a margin that keeps them out of sight while the strip settles.
constexpr float kPageHalfRoom = 200;
constexpr float kOptionRowStep = 130, kOptionIconX = -150, kOptionLabelX = 40, kOptionDotX = 200;

// The page writing that follows the palette: dark by day, light by night.
std::vector<TextTint*>& PageInk() {
    static std::vector<TextTint*> texts;
    return texts;
}
LetterSpacer* Inked(LetterSpacer* t) {
    PageInk().push_back(t);
    return t;
}

// Keeps the carousel's bars on the view's top and bottom edges, in the palette's bar colour.
class MoreLayout : public Component {
public:
    MoreMasterMenu* menu = nullptr;
    TwoDeeSprite *topPanel = nullptr, *bottomPanel = nullptr;
    Transform* bottomBar = nullptr;
    Transform* swipe = nullptr;
    Transform *shareNote = nullptr, *sharePath = nullptr;

    void Awake() override {
        palette_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Recolor(); });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(palette_); }
    void Start() override { Fit(); }
    void LateUpdate() override {
        if (GameCamera::GetWidth() != width_ || GameCamera::GetHeight() != height_) Fit();
    }

private:
    void Recolor() {
        for (TwoDeeSprite* s : {topPanel, bottomPanel}) {
            if (!s) continue;
            s->color = BarColor();
            s->Commit();
        }
    }
    void Fit() {
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (width_ <= 0 || height_ <= 0 || !menu) return;
        for (TwoDeeSprite* s : {topPanel, bottomPanel}) {
            if (!s) continue;
            s->scaleX = (width_ + 40) / kWhiteSize;
            s->Commit();
        }
        menu->topBarRestY = height_ / 2 - kTopBarHeight / 2;
        if (menu->topBar && !menu->activated) menu->topBar->localPosition.y = menu->topBarRestY;
        if (bottomBar) bottomBar->localPosition.y = -height_ / 2 + kBottomBarHeight / 2;
        if (swipe) swipe->localPosition.y = -height_ / 2 + kBottomBarHeight + 40;
        // The share note stands just under the header bar, over the page.
        if (shareNote) shareNote->localPosition.y = height_ / 2 - kTopBarHeight - 30;
        if (sharePath) sharePath->localPosition.y = height_ / 2 - kTopBarHeight - 62;
        // The pages and plaques are laid out for the band between the bars of a tall window; a
        // lower window shrinks them about the band's middle, which stays put.
        const float band = height_ - kTopBarHeight - kBottomBarHeight - kSwipeRoom;
        const float scale = std::clamp(band / kPageBandHeight, kMinPageScale, 1.0f);
        std::vector<Transform*> parts;
        for (Menu* m : menu->subMenus)
            if (!dynamic_cast<ControlsMenu*>(m)) parts.push_back(&m->transform());  // fits itself
        if (menu->clearMenu) parts.push_back(&menu->clearMenu->transform());
        if (menu->plaques) {
            for (Plaque* p : menu->plaques->plaques) parts.push_back(&p->transform());
            menu->plaques->restY = kPageBandMiddle * (1 - scale);
        }
        for (Transform* t : parts) {
            t->localScale = {scale, scale, 1};
            t->localPosition.y = kPageBandMiddle * (1 - scale);
        }
    }
    float width_ = -1, height_ = -1;
    int palette_ = 0;
};

LetterSpacer* AddHeader(GameObject* bar, const std::string& name, const std::string& key) {
    LetterSpacer* h = Inked(AddLocalized(bar, name, key, {0, 0, -4}, kHeaderSize, 560, PageText()));
    h->gameObject()->SetActive(false);
    return h;
}

Plaque* BuildPlaque(GameObject* parent, int n) {
    GameObject* go = GameObject::Create("Plaque" + std::to_string(n), parent);
    go->transform.localPosition = {PlaqueSupply::kHidden, PlaqueSupply::kHidden, kPlaqueDepth};
    auto* p = go->AddComponent<Plaque>();
    const float s = kPlaqueScale;
    p->background = AddSprite(go, "Background", "pellix_bg_score_gray", {0, 0, 4}, {s, s});
    p->size = {kPlaqueArtWidth * s, kPlaqueArtHeight * s};
    // The picture's well holds the cells 40 units apart across and 52 down (at its own size).
    for (int i = 0; i < 16; ++i) {
        const int col = i % 4, row = i / 4;
        const Vec3 at{(-60 + 40.f * float(col)) * s, (83 - 52.f * float(row)) * s, 2};
        p->tiles[i] = AddSprite(go, "Cell" + std::to_string(i), "pellix_score_rankC", at, {s, s});
        p->numbers[i] = AddText(p->tiles[i]->gameObject(), "Number", {0, 0, -1}, 2.6f,
                                Color::Black(), 5, 30 * s);
        p->tris[i] = AddSprite(p->tiles[i]->gameObject(), "Marker", "pellix_score_triSymbol",
                               {0, 0, -1}, {0.9f, 0.9f});
    }
    p->nameText = AddText(go, "Name", {0, 141 * s, 0}, 4.0f, Color::Black(), 32, 170 * s);
    // The score band: the score on its left, the game's time on its right, each within its half.
    p->scoreText = AddText(go, "Score", {-46 * s, -130 * s, 0}, 4.2f, Color::Black(), 16, 88 * s);
    p->timeText = AddText(go, "Time", {54 * s, -130 * s, 0}, 3.4f, Color::Black(), 16, 84 * s);
    return p;
}

ClearMenu* BuildClearPage(GameObject* parent) {
    GameObject* go = GameObject::Create("ClearPage", parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<ClearMenu>();
    LetterSpacer* desc = Inked(AddLocalized(go, "Description", "MainMenu_Score_Delete_Desc",
                                            {0, 90, 0}, kPageTextSize, 480, PageText(), true));
    page->fieldLocalizedText = desc->gameObject()->GetComponent<LocalizedText>();
    page->button = AddButton(go, {"Clear",
                                  "pellix_btn_bigred",
                                  {0, -60, -5},
                                  {kBigButtonWidth, kBigButtonHeight},
                                  1.2f,
                                  "MainMenu_Score_Delete_Button"});
    page->buttonLocalizedText =
        page->button->gameObject()->GetComponentInChildren<LocalizedText>(true);
    page->buttons = {page->button};
    return page;
}

OptionToggle AddToggle(GameObject* page, const std::string& button, const std::string& picture,
                       const std::string& labelKey, float y) {
    OptionToggle t;
    t.name = picture;
    GameObject* row = GameObject::Create(button + "Row", page);
    row->transform.localPosition = {0, y, 0};
    t.container = row;
    t.button = AddButton(
        row, {button, OptionToggle::UpTexture(picture, false), {kOptionIconX, 0, -5}, {84, 90}, 1.1f, ""});
    LetterSpacer* label = Inked(AddLocalized(row, "Label", labelKey, {kOptionLabelX, 0, -2},
                                             kPageTextSize, 260, PageText()));
    // The row is as tall as its icon: room for a long name on two lines.
    label->twoLineScale = 0.8f;
    t.circle = AddSprite(row, "State", "pellix_bg_audio_off", {kOptionDotX, 0, -2}, {0.6f, 0.6f});
    return t;
}

MoreOptionsMenu* BuildOptionsPage(GameObject* parent) {
    GameObject* go = GameObject::Create("OptionsPage", parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<MoreOptionsMenu>();
    page->musicButton =
        AddToggle(go, "MusicButton", "audio_music", "Options_Music", kOptionRowStep);
    page->sfxButton = AddToggle(go, "SfxButton", "audio_sfx", "Options_Sfx", 0);
    // The sound switch is its own feedback: one click when sound comes back, none going off.
    page->sfxButton.button->soundless = true;
    page->nightButton = AddToggle(go, "NightButton", "night", "Options_Night", -kOptionRowStep);
    page->buttons = {page->musicButton.button, page->sfxButton.button, page->nightButton.button};
    GameObject* loading = GameObject::Create("PaletteLoading", go);
    loading->transform.localPosition = {0, 0, -60};
    page->whiteness = AddPanel(loading, "Whiteness", {0, 0, 1}, {4000, 4000}, Color::White());
    page->paletteLoadingText =
        AddText(loading, "Text", {0, 0, 0}, kHeaderSize, Role(PellixColor::TEXT_DARK), 48, 600);
    page->paletteLoadingGO = loading;
    loading->SetActive(false);
    return page;
}

MoreOptionsMenu2* BuildOptionsPage2(GameObject* parent) {
    GameObject* go = GameObject::Create("OptionsPage2", parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<MoreOptionsMenu2>();
    const float step = kOptionRowStep;
    page->signButton = AddToggle(go, "SignButton", "savescore", "Options_AutoSign", 1.5f * step);
    page->boostButton = AddToggle(go, "BoostButton", "boost", "Options_Boost", 0.5f * step);
    page->batteryButton = AddToggle(go, "BatteryButton", "battery", "Options_Battery", -0.5f * step);
    page->fullscreenButton =
        AddToggle(go, "FullscreenButton", "fullscreen", "Options_Fullscreen", -1.5f * step);
    // The head start's arrow stands where the on/off circle would, pointing at its corner.
    if (page->boostButton.circle) page->boostButton.circle->gameObject()->SetActive(false);
    page->boostButton.circle = nullptr;
    TwoDeeSprite* arrow = AddSprite(page->boostButton.container, "Arrow", "pellix_btn_boostArrow",
                                    {kOptionDotX, 0, -2}, {0.5f, 0.5f});
    page->boostArrow = &arrow->transform();
    page->buttons = {page->signButton.button, page->boostButton.button,
                     page->batteryButton.button, page->fullscreenButton.button};
    return page;
}

// The credits: this desktop version's makers on top, the four roles below them, and what the game
// is made with, with the licences.
constexpr float kCreditsTop = 385, kCreditsBase = 420;
constexpr float kCreditRoleSize = 2.6f, kCreditNameSize = 3.4f, kMadeWithSize = 2.2f;
constexpr float kCreditButtonX = 215, kCreditButtonStep = 80;
constexpr float kMadeWithTop = -190, kMadeWithStep = 24;
// Names and licence names (SPDX) read the same in every language.
constexpr const char* kMadeWith[] = {
    "Comfortaa, Noto Sans  \u00b7  OFL-1.1",
    "SDL2  \u00b7  Zlib        FreeType  \u00b7  FTL",
    "FriBidi, libsndfile  \u00b7  LGPL-2.1+",
    "nlohmann/json, stb  \u00b7  MIT",
    "MuseScore General  \u00b7  MIT",
};
constexpr const char* kPublicDomain = "SQLite  \u00b7  ";  // then the translated licence word

MoreCreditsMenu* BuildCreditsPage(GameObject* parent) {
    GameObject* go = GameObject::Create("CreditsPage", parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<MoreCreditsMenu>();
    const Color name = Role(PellixColor::TEXT_SCORE);
    GameObject* studio = GameObject::Create("PlatformCredit", go);
    studio->transform.localPosition = {0, kCreditsTop, 0};
    LetterSpacer* role = Inked(AddLocalized(studio, "Role", "Credits_Android", {0, 18, 0},
                                            kCreditRoleSize, 520, PageText()));
    page->platformRole = role->gameObject()->GetComponent<LocalizedText>();
    AddLocalized(studio, "Name", "Credits_Team", {0, -18, 0}, kCreditNameSize, 520, name);
    page->platformCredit = studio;
    GameObject* entries = GameObject::Create("Credits", go);
    entries->transform.localPosition = {0, kCreditsBase, 0};
    const char* roles[MoreCreditsMenu::kEntries] = {"Credits_Design", "Credits_Code",
                                                    "Credits_Art", "Credits_Music"};
    const Vec2 icon{84, 90};
    for (int i = 0; i < MoreCreditsMenu::kEntries; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* e = GameObject::Create("Credit" + n, entries);
        page->credits[i] = &e->transform;
        Inked(AddLocalized(e, "Role", roles[i], {0, 18, 0}, kCreditRoleSize, 400, PageText()));
        AddLocalized(e, "Name", "Credits_Team", {0, -18, 0}, kCreditNameSize, 400, name);
        page->websiteButtons[i] = AddButton(
            e, {n + "Website", "pellix_btn_website", {kCreditButtonX, 0, -5}, icon, 0.6f, ""});
        page->profileButtons[i] =
            AddButton(e, {n + "Twitter", "pellix_btn_twitter",
                          {kCreditButtonX + kCreditButtonStep, 0, -5}, icon, 0.6f, ""});
        page->buttons.push_back(page->websiteButtons[i]);
        page->buttons.push_back(page->profileButtons[i]);
    }
    GameObject* made = GameObject::Create("MadeWith", go);
    made->transform.localPosition = {0, kMadeWithTop, 0};
    Inked(AddLocalized(made, "Title", "Credits_FontsAndLibraries", {0, 0, 0}, kCreditRoleSize, 520,
                       PageText()));
    float y = -1.3f * kMadeWithStep;
    for (const char* line : kMadeWith) {
        Inked(AddText(made, "Line", {0, y, 0}, kMadeWithSize, PageText(), 64, 2 * kPageHalfRoom))
            ->SetText(line);
        y -= kMadeWithStep;
    }
    LetterSpacer* pd = Inked(
        AddText(made, "PublicDomain", {0, y, 0}, kMadeWithSize, PageText(), 64, 2 * kPageHalfRoom));
    page->publicDomainLine = pd;
    page->publicDomainPrefix = kPublicDomain;
    return page;
}

// A one-button page that opens an outside address; `icon` is a picture above its text.
template <typename Page>
Page* BuildLinkPage(GameObject* parent, const std::string& name, const std::string& icon,
                    const std::string& descKey, const std::string& buttonKey,
                    const std::string& address) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<Page>();
    page->address = address;
    AddSprite(go, "Icon", icon, {0, 220, 0}, {1.2f, 1.2f});
    Inked(AddLocalized(go, "Description", descKey, {0, 70, 0}, kPageTextSize, 480, PageText(),
                       true));
    page->linkButton = AddButton(go, {page->ButtonName(),
                                      "pellix_btn_bigblue",
                                      {0, -90, -5},
                                      {kBigButtonWidth, kBigButtonHeight},
                                      1.2f,
                                      buttonKey});
    page->buttons = {page->linkButton};
    return page;
}

// The controls page: a row per control (its name, then its keys and its pad buttons, each a
// button that waits for a new one), the message line and "Reset".
// Its three columns stand centred, wider than the other pages (every window shape shows at
// least 640 units across): before each button column lies the room of the focus arrow, which
// points at a button from its left, so the arrow never covers a label or a binding.
constexpr float kControlRowTop = 400, kControlRowStep = 56;
constexpr float kControlButtonScale = 0.6f, kControlTextSize = 2.6f;
constexpr Vec2 kControlButtonSize{208, 76};
// Two lines of a name still fit their row at this scale, two of a binding their button.
constexpr float kControlTwoLineScale = 0.7f, kBindingTwoLineScale = 0.6f;
constexpr float kControlButtonWidth = kControlButtonSize.x * kControlButtonScale;
// The arrow reaches 52 units left of the button it points at; a little air beyond that.
constexpr float kControlArrowRoom = 58;
constexpr float kControlLabelWidth = 180;
constexpr float kControlRowWidth =
    kControlLabelWidth + 2 * (kControlArrowRoom + kControlButtonWidth);
constexpr float kControlLabelX = -kControlRowWidth / 2 + kControlLabelWidth / 2;
constexpr float kControlKeyX =
    kControlLabelX + kControlLabelWidth / 2 + kControlArrowRoom + kControlButtonWidth / 2;
constexpr float kControlPadX = kControlKeyX + kControlButtonWidth + kControlArrowRoom;
static_assert(kControlRowWidth / 2 <= CarouselLayout::kPageReach,
              "the pages beside the controls would show its edges");

ControlsMenu* BuildControlsPage(GameObject* parent) {
    GameObject* go = GameObject::Create("ControlsPage", parent);
    go->transform.localPosition = {0, 0, -10};
    auto* page = go->AddComponent<ControlsMenu>();
    GameObject* content = GameObject::Create("Content", go);
    page->content = &content->transform;
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        GameObject* row =
            GameObject::Create(std::string(ControlBindings::Name(c)) + "Row", content);
        row->transform.localPosition = {0, kControlRowTop - kControlRowStep * float(i), 0};
        LetterSpacer* label =
            Inked(AddLocalized(row, "Label", ControlsMenu::NameKey(c), {kControlLabelX, 0, -2},
                               kControlTextSize, kControlLabelWidth, PageText()));
        // A long name ("Preview (hold)" in most languages) reads better on two lines than
        // shrunk to half its size on one.
        label->twoLineScale = kControlTwoLineScale;
        ControlsMenu::Row& r = page->rows[size_t(i)];
        auto addBinding = [&](const std::string& name, float x, LetterSpacer*& text) {
            SimpleButton* b = AddButton(row, {name, "pellix_btn_bigblue", {x, 0, -5},
                                              kControlButtonSize, kControlButtonScale, ""});
            // Key and button names are Latin in every language: the Latin face, centred.
            text = AddText(b->gameObject(), "Binding", {0, 3, -2}, kControlTextSize,
                           Color::White(), 40, (kControlButtonSize.x - 30) * kControlButtonScale,
                           Language::English);
            text->twoLineScale = kBindingTwoLineScale;
            return b;
        };
        r.keyButton = addBinding(ControlsMenu::KeyButtonName(c), kControlKeyX, r.keyText);
        r.padButton = addBinding(ControlsMenu::PadButtonName(c), kControlPadX, r.padText);
        page->buttons.push_back(r.keyButton);
        page->buttons.push_back(r.padButton);
    }
    const float below = kControlRowTop - kControlRowStep * float(kControlCount);
    page->message =
        Inked(AddText(content, "Message", {0, below - 5, -2}, 2.8f, PageText(), 96, 640));
    const float resetY = below - 75, resetScale = 0.75f;
    page->resetButton = AddButton(content, {"ResetControls", "pellix_btn_bigorange",
                                            {0, resetY, -5}, {kBigButtonWidth, kBigButtonHeight},
                                            resetScale, "Controls_Reset"});
    page->buttons.push_back(page->resetButton);
    page->contentTop = kControlRowTop + kControlRowStep / 2;
    page->contentBottom = resetY - kBigButtonHeight * resetScale / 2;
    // Under the top bar; over the bottom bar and the swipe hint above it.
    page->reservedTop = kTopBarHeight + 10;
    page->reservedBottom = kBottomBarHeight + 80;
    return page;
}

std::string MoreStateJson() {
    MoreMasterMenu* m = MoreMasterMenu::Load();
    if (!m || !m->activated || !m->gameObject()->activeInHierarchy()) return "null";
    // The plaques in carousel order (index -1 first), as a player reads them.
    auto plaques = nlohmann::json::array();
    if (m->plaques)
        for (const PlaqueSupply::PlaqueInfo& i : m->plaques->info)
            plaques.push_back(
                {{"score", i.score}, {"name", Plaque::ShownName(i.name)}, {"recap", i.isRecap}});
    nlohmann::json j{{"index", m->onIndex()},
                     {"minIndex", m->minIndex()},
                     {"numMenus", m->numMenus()},
                     {"numPlaques", m->numPlaques()},
                     {"plaques", plaques}};
    // What the option switches show, and what they set.
    nlohmann::json options = nlohmann::json::object();
    for (const Menu* page : m->subMenus) {
        auto add = [&](const OptionToggle& t) {
            if (t.button && t.container && t.container->activeSelf())
                options[t.button->gameObject()->name] = t.shown;
        };
        if (auto* o = dynamic_cast<const MoreOptionsMenu*>(page)) {
            for (const OptionToggle* t : {&o->musicButton, &o->sfxButton, &o->nightButton}) add(*t);
        } else if (auto* o2 = dynamic_cast<const MoreOptionsMenu2*>(page)) {
            for (const OptionToggle* t : {&o2->signButton, &o2->boostButton, &o2->batteryButton,
                                          &o2->fullscreenButton})
                add(*t);
            if (o2->boostArrow) options["boostArrow"] = o2->boostArrow->localRotation;
        }
    }
    options["frameRate"] = Time::targetFrameRate;
    j["options"] = options;
    if (!m->sharedMessage().empty())
        j["share"] = {{"picture", m->sharedPicture()},
                      {"message", m->sharedMessage()},
                      {"note", m->shareNote && m->shareNote->gameObject()->activeSelf()
                                   ? m->shareNote->text
                                   : std::string()}};
    // Where the plaque under the strip writes its texts, in window pixels (for contrast checks).
    const Plaque* shown = m->plaques ? m->plaques->CurrentPlaque() : nullptr;
    const Camera* cam = Camera::main();
    if (shown && cam) {
        const Vec2 size = KaInput::ScreenSize();
        auto at = [&](const LetterSpacer* t) {
            const Vec2 p = cam->WorldToScreen(t->transform().position(), int(size.x), int(size.y));
            return nlohmann::json::array({p.x, p.y});
        };
        j["plaqueText"] = {
            {"name", at(shown->nameText)}, {"score", at(shown->scoreText)}, {"time", at(shown->timeText)}};
    }
    return j.dump();
}
}  // namespace

void BuildMoreMenus(GameObject* root) {
    GameObject* go = GameObject::Create("More", root);
    go->SetActive(false);
    auto* menu = go->AddComponent<MoreMasterMenu>();
    menu->moveDir = {0, -1, 0};  // one menu height below the board
    auto* layout = go->AddComponent<MoreLayout>();
    layout->menu = menu;

    GameObject* top = GameObject::Create("TopBar", go);
    top->transform.localPosition = {0, 500, kBarDepth};
    layout->topPanel = AddPanel(top, "Panel", {0, 0, 2}, {700, kTopBarHeight}, BarColor());
    menu->topBar = &top->transform;
    menu->scoreHeader = AddHeader(top, "ScoreHeader", "More_Header_Scores");
    menu->clearHeader = AddHeader(top, "ClearHeader", "More_Header_Clear");

    GameObject* bottom = GameObject::Create("BottomBar", go);
    bottom->transform.localPosition = {0, -500, kBarDepth};
    layout->bottomPanel = AddPanel(bottom, "Panel", {0, 0, 2}, {700, kBottomBarHeight}, BarColor());
    layout->bottomBar = &bottom->transform;
    const Vec2 big{kBigButtonWidth, kBigButtonHeight};
    SimpleButton* back =
        AddButton(bottom, {"Back", "pellix_btn_bigblue", {-120, 0, -5}, big, 0.9f, "Button_Back"});
    SimpleButton* retry = AddButton(
        bottom, {"Retry", "pellix_btn_bigblue", {-120, 0, -5}, big, 0.9f, "Button_Retry"});
    SimpleButton* mainMenu = AddButton(
        bottom, {"MainMenu", "pellix_btn_bigorange", {120, 0, -5}, big, 0.9f, "Button_MainMenu"});
    auto* labels = bottom->AddComponent<LabelRow>();
    for (const SimpleButton* b : {back, retry, mainMenu}) labels->Add(b);
    // The statistics screen, beside the bar's two big buttons.
    SimpleButton* stats = AddButton(
        bottom, {"Stats", "pellix_btn_stats", {kStatsButtonX, 0, -5}, {84, 90}, 0.8f, ""});
    menu->buttonBack = back->gameObject();
    menu->buttonRetry = retry->gameObject();
    SimpleButton* close = AddButton(
        bottom, {"CloseGame", "pellix_btn_quit", {-kStatsButtonX, 0, -5}, {84, 90}, 0.8f, ""});
    SimpleButton* leaderboards = AddButton(
        top, {"GC", "pellix_btn_gamecircle", {-kStatsButtonX, 0, -5}, {84, 90}, 0.8f, ""});
    SimpleButton* share = AddButton(
        top, {"Tweet", "pellix_btn_share", {kStatsButtonX, 0, -5}, {84, 90}, 0.8f, ""});
    menu->shareButton = share->gameObject();
    menu->buttons = {back, retry, mainMenu, stats, close, leaderboards, share};
    menu->shareNote = Inked(AddText(go, "ShareNote", {0, 0, -40}, kShareNoteSize, PageText(), 64, 640));
    menu->sharePath = Inked(AddText(go, "SharePath", {0, 0, -40}, kSharePathSize, PageText(), 160, 660));
    layout->shareNote = &menu->shareNote->transform();
    layout->sharePath = &menu->sharePath->transform();
    menu->shareNote->gameObject()->SetActive(false);
    menu->sharePath->gameObject()->SetActive(false);

    menu->swipe = Inked(AddText(go, "Swipe", {0, -300, -30}, kSwipeSize, PageText(), 48, 600));
    layout->swipe = &menu->swipe->transform();

    GameObject* supplyObj = GameObject::Create("PlaqueSupply", go);
    auto* supply = supplyObj->AddComponent<PlaqueSupply>();
    for (int i = 0; i < 3; ++i) supply->plaques.push_back(BuildPlaque(supplyObj, i));
    menu->plaques = supply;

    menu->clearMenu = BuildClearPage(go);
    menu->subMenus.push_back(BuildOptionsPage(go));
    menu->subHeaders.push_back(AddHeader(top, "OptionsHeader", "More_Header_Options"));
    menu->subMenus.push_back(BuildOptionsPage2(go));
    menu->subHeaders.push_back(AddHeader(top, "Options2Header", "More_Header_Options2"));
    menu->subMenus.push_back(BuildControlsPage(go));
    menu->subHeaders.push_back(AddHeader(top, "ControlsHeader", "More_Header_Controls"));
    menu->subMenus.push_back(BuildCreditsPage(go));
    menu->subHeaders.push_back(AddHeader(top, "CreditsHeader", "More_Header_Credits"));
    const OutsideLinks& links = OutsideLinks::Get();
    menu->subMenus.push_back(BuildLinkPage<SoundtrackMenu>(go, "SoundtrackPage", "pellix_btn_music",
                                                           "Soundtrack_Desc", "Button_Soundtrack",
                                                           links.soundtrack));
    menu->subHeaders.push_back(AddHeader(top, "SoundtrackHeader", "More_Header_Soundtrack"));
    menu->subMenus.push_back(BuildLinkPage<MerchandiseMenu>(
        go, "MerchandisePage", "pellix_btn_icon_appstore", "Merchandise_Desc",
        "Button_Merchandise", links.merchandise));
    menu->subHeaders.push_back(AddHeader(top, "MerchandiseHeader", "More_Header_Merchandise"));
    menu->subMenus.push_back(BuildLinkPage<GlimmerjarMenu>(go, "GlimmerjarPage",
                                                           "pellix_btn_website", "Glimmerjar_Desc",
                                                           "Button_Glimmerjar", links.glimmerjar));
    menu->subHeaders.push_back(AddHeader(top, "GlimmerjarHeader", "More_Header_Glimmerjar"));

    auto* ink = go->AddComponent<PaletteSwapListener>();
    ink->paletteSwapActions = {{PaletteType::Normal, {}, {{PageInk(), PellixColor::TEXT_DARK}}},
                               {PaletteType::Night, {}, {{PageInk(), PellixColor::TEXT_LIGHT}}}};
    PageInk().clear();

    StateRegistry::Register("more", [] { return MoreStateJson(); });
    StateRegistry::Register("controls", [] {
        // While the page is in view (or beside it), not while the carousel is elsewhere.
        const ControlsMenu* page = ControlsMenu::Current();
        return page && page->gameObject()->activeInHierarchy() ? page->StateJson()
                                                               : std::string("null");
    });
    go->SetActive(true);  // wakes, registers with the loader and hides itself
}

}  // namespace pellix
