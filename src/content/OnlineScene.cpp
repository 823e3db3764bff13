/*
 * Builds the sign-in, leaderboard and achievement screens as game objects and hands each menu
 * component the texts, sprites and buttons it works with. A screen is made inactive, gets its
 * backdrop and front object from AddFront, is filled, passes its children to Spread and is then
 * activated. Two file-level pointers are shared during this: g_colors gathers what the current
 * screen must repaint, g_layout what must follow the view. Afterwards OnlineColors answers palette
 * changes and OnlineLayout answers changes of size. The hub is built separately, under the main
 * menus.
 */
#include "content/OnlineScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/FontTables.h"
#include "content/MenuParts.h"
#include "engine/GameObject.h"
#include "engine/StateRegistry.h"
#include "menus/AchievementMenu.h"
#include "menus/LabelRow.h"
#include "menus/LeaderboardMenu.h"
#include "menus/OnlineHub.h"
#include "menus/SignInMenu.h"
#include "menus/SimpleButton.h"
#include "persistence/OnlineNames.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {
using namespace MenuParts;

// ---- Layout, in world units (a 640-unit column; the bars reach past the widest view) ----
constexpr float kBarWidth = 4000, kTopBarHeight = 112, kTopBarY = 552, kBarDepth = -20;
constexpr float kHeaderSize = 5.0f, kTextSize = 3.4f, kSmallSize = 2.5f;
constexpr float kBigButtonWidth = 208, kBigButtonHeight = 70;
constexpr float kIconButtonWidth = 84, kIconButtonHeight = 90;
constexpr float kBackY = -540;
// The backdrop stands in front of the board and its cards, the screen in front of it.
constexpr float kBackdropDepth = -260, kFrontDepth = -300, kBackdropSize = 8000;
constexpr float kHighlightAlpha = 0.45f, kHighlightAlphaNight = 0.3f, kStripeAlpha = 0.5f;
constexpr float kBackMargin = 80;     // the back button's centre above the view's bottom
constexpr float kMiddleHeight = 940;  // what lies between the bar and the back button
// Leaderboard.
constexpr float kSpanY = 430, kSpanX = 212, kSpanScale = 0.72f;
constexpr float kFirstRowY = 340, kRowStep = 58, kRowWidth = 600, kRowHeight = 50;
// Measured from the row's centre and multiplied by -1 for Arabic. The name starts at -205 and the
// value ends at 285, inside the row's half width of 300.
constexpr float kRankX = -262, kNameX = -205, kValueX = 285;
constexpr float kOwnGap = 40;  // the player's own row below the page, past the ellipsis
constexpr float kPagerY = -400, kPagerX = 210, kPagerScale = 0.6f;
constexpr float kBoardArrowX = 262;
// Achievements.
constexpr float kCellWidth = 158, kCellHeight = 188, kGridTop = 372, kGridBelowBar = 140;
constexpr float kPictureScale = 0.86f, kTitleY = -64, kDateY = -86;
constexpr float kPadlockAt = 34, kPadlockScale = 0.7f;  // a small lock on the medallion's rim
// Sign-in.
constexpr float kQuestionY = 448, kFirstProfileY = 350, kProfileStep = 104;
constexpr float kProfileScale = 1.15f;
constexpr float kNewY = -156, kFieldY = -232, kFieldWidth = 440, kFieldHeight = 76;
constexpr float kCreateY = -336, kCancelY = -440;

bool RightToLeft() {
    return CurrentLanguage() == Language::Arabic;
}

// What a colour of the screens is made from, so a palette change can paint it again.
enum class Ink { Page, Bar, BarLine, Backdrop, Highlight, Stripe };

// Looks the colour up at each call, so the builders and OnlineColors::Paint share one rule and a
// repaint gives what a fresh build would give.
Color InkColor(Ink ink) {
    switch (ink) {
        case Ink::Page:
            return PageText();
        case Ink::Bar:
            return BarColor();
        case Ink::BarLine:
            return BarLineColor();
        case Ink::Backdrop:
            return Role(PellixColor::COLOR_BG);
        case Ink::Highlight: {
            Color c = Role(PellixColor::COLOR_HIGHLIGHT);
            c.a = PaletteSwapper::isNightMode() ? kHighlightAlphaNight : kHighlightAlpha;
            return c;
        }
        case Ink::Stripe: {
            Color c = BarColor();
            c.a = kStripeAlpha;
            return c;
        }
    }
    return Color::White();
}

// Paints a screen's texts, panels and backdrop again when the palette changes.
class OnlineColors : public Component {
public:
    std::vector<std::pair<LetterSpacer*, Ink>> texts;
    std::vector<std::pair<TwoDeeSprite*, Ink>> sprites;
    std::vector<std::pair<SolidRect*, Ink>> solids;

    OnlineColors() { frameCalls = false; }
    void Awake() override {
        // The callback holds this component's address, so the number Add returns is kept for
        // OnDestroy to take it off again; otherwise a later palette change would call into a
        // destroyed object.
        listener_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) { Paint(); });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(listener_); }
    void Paint() {
        for (auto& [t, ink] : texts) t->SetColor(InkColor(ink));
        for (auto& [sp, ink] : sprites) {
            sp->color = InkColor(ink);
            sp->Commit();
        }
        for (auto& [r, ink] : solids) {
            r->color = InkColor(ink);
            r->Commit();
        }
    }

private:
    int listener_ = 0;
};

// Set by AddFront and replaced by the next screen's AddFront. A helper called before it would
// enter its text or panel with the previous screen.
OnlineColors* g_colors = nullptr;  // the screen being built

// Enters the sprite for repainting and hands it back, so the call can wrap AddPanel. It does not
// colour the sprite: AddPanel has to be given the colour of the same ink, or the panel would
// change its look at the first repaint.
TwoDeeSprite* Paint(TwoDeeSprite* s, Ink ink) {
    if (g_colors) g_colors->sprites.push_back({s, ink});
    return s;
}

LetterSpacer* AddPageText(GameObject* parent, const std::string& name, const std::string& key,
                          Vec3 at, float size, float fitWidth, Color color, bool wrap = false) {
    LetterSpacer* t = AddLocalized(parent, name, key, at, size, fitWidth, color, wrap);
    if (g_colors) g_colors->texts.push_back({t, Ink::Page});
    return t;
}

// The screen's opaque backdrop in front of the board (a screen may come to rest over it), and
// the object everything else of the screen is built under, in front of the backdrop.
GameObject* AddFront(GameObject* screen) {
    // Comes first because AddPageText, AddScreenText and Paint write into g_colors. One component
    // per screen keeps the lists apart.
    g_colors = screen->AddComponent<OnlineColors>();
    SolidRect* rect = AddFill(screen, "Backdrop", {0, 0, kBackdropDepth},
                              {kBackdropSize, kBackdropSize}, InkColor(Ink::Backdrop));
    g_colors->solids.push_back({rect, Ink::Backdrop});
    GameObject* front = GameObject::Create("Front", screen);
    front->transform.localPosition = {0, 0, kFrontDepth};
    return front;
}

// A text that is not translated (names, numbers): the face of the current language; `align`
// 1 left, 0 centre, -1 right.
LetterSpacer* AddScreenText(GameObject* parent, const std::string& name, Vec3 at, float size,
                            Color c, int maxCharacters, float fitWidth, float align = 0) {
    LetterSpacer* t = AddText(parent, name, at, size, c, maxCharacters, fitWidth);
    t->offset = align;
    if (g_colors && c == PageText()) g_colors->texts.push_back({t, Ink::Page});
    // Arabic and the CJK faces sit lower in their line than the rounded Latin face.
    for (const auto& [language, rise] : kLabelRise)
        if (language == CurrentLanguage()) t->yOffset += rise;
    return t;
}

// The bar across the top with the screen's title on it.
LetterSpacer* AddTopBar(GameObject* go, const std::string& titleKey) {
    GameObject* bar = GameObject::Create("TopBar", go);
    bar->transform.localPosition = {0, kTopBarY, kBarDepth};
    // The line is 6 high, centred on the panel's lower edge and one step behind it, so the panel
    // covers its upper half and 3 units show below.
    Paint(AddPanel(bar, "Line", {0, -kTopBarHeight / 2, 3}, {kBarWidth, 6}, BarLineColor()),
          Ink::BarLine);
    Paint(AddPanel(bar, "Panel", {0, 0, 2}, {kBarWidth, kTopBarHeight}, BarColor()), Ink::Bar);
    // An empty key means the title is not one fixed phrase: it becomes a plain text with room for
    // 48 characters, and the caller gets the pointer to set it through. The leaderboard screen
    // uses this.
    if (titleKey.empty())
        return AddScreenText(bar, "Title", {0, 0, -4}, kHeaderSize, PageText(), 48, 440);
    return AddPageText(bar, "Title", titleKey, {0, 0, -4}, kHeaderSize, 440, PageText());
}

// The object's name matters: Spread picks the button out by "Back", and the layout then replaces
// kBackY with a distance from the view's bottom.
SimpleButton* AddBack(GameObject* go) {
    return AddButton(go, {"Back",
                          "pellix_btn_bigblue",
                          {0, kBackY, -5},
                          {kBigButtonWidth, kBigButtonHeight},
                          1,
                          "Button_Back"});
}

// Keeps the screens' bars on the view's top edge and their back buttons on the bottom edge, and
// spreads (or squeezes) what lies between over the height left; the achievement grid follows
// the view's width.
class OnlineLayout : public Component {
public:
    // Keeps the height the builder chose, since each pass computes the new one from it. Scaling
    // the current height instead would shrink the screen further at each resize.
    struct Placed {
        Transform* t;
        float designY;
    };
    std::vector<Transform*> topBars, backButtons;
    std::vector<Placed> middle;
    AchievementMenu* achievements = nullptr;

    void LateUpdate() override {
        // The stored size starts at -1, so the first call with a real view gets through; later
        // ones stop here until the view changes.
        if (GameCamera::GetWidth() == width_ && GameCamera::GetHeight() == height_) return;
        width_ = GameCamera::GetWidth();
        height_ = GameCamera::GetHeight();
        if (width_ <= 0 || height_ <= 0) return;
        // The bar's centre goes half its height below the top edge. In a view 960 high that is 480
        // - 56 = 424, and the back button goes to -480 + 80 = -400.
        for (Transform* t : topBars) t->localPosition.y = height_ / 2 - kTopBarHeight / 2;
        for (Transform* t : backButtons) t->localPosition.y = -height_ / 2 + kBackMargin;
        // Takes off the bar and twice the back button's margin. At 960 high the room is 960 - 112
        // - 160 = 688 and the squeeze 688 / 940, about 0.73, which brings the span buttons from
        // 430 to about 315. From a height of 1212 up the factor stays 1, so tall views do not
        // stretch the middle.
        const float room = height_ - kTopBarHeight - 2 * kBackMargin;
        const float squeeze = std::min(1.0f, room / kMiddleHeight);
        for (const Placed& p : middle) p.t->localPosition.y = p.designY * squeeze;
        if (achievements) {
            // Cells shrink less than the rest: with a squeeze of 0.73 their height is 188 * 0.83,
            // about 156. The height and limits are set before Place, so that it arranges the cells
            // with the new values.
            achievements->cellHeight = kCellHeight * std::min(1.0f, squeeze + 0.1f);
            achievements->gridTop = height_ / 2 - kTopBarHeight - kGridBelowBar;
            achievements->gridBottom = -height_ / 2 + 2 * kBackMargin;
            achievements->Place(width_);
        }
    }

private:
    float width_ = -1, height_ = -1;
};

OnlineLayout* g_layout = nullptr;  // while the screens are built

// Registers the bar and back button of `go`, and every other child to be spread over the middle
// (unless the screen places them itself).
void Spread(GameObject* go, bool cellsOnly = false) {
    if (!g_layout) return;
    // Looks at direct children only, by name, and takes their heights as they stand, so it has to
    // run after the last one is made and placed. What hangs deeper, such as the board arrows on
    // the bar, moves with its parent.
    for (GameObject* child : go->children()) {
        Transform* t = &child->transform;
        if (child->name == "TopBar")
            g_layout->topBars.push_back(t);
        else if (child->name == "Back")
            g_layout->backButtons.push_back(t);
        else if (!cellsOnly)
            g_layout->middle.push_back({t, t->localPosition.y});
    }
}
void BuildLeaderboards(GameObject* root) {
    GameObject* screen = GameObject::Create("Leaderboards", root);
    screen->SetActive(false);  // woken once built
    auto* menu = screen->AddComponent<LeaderboardMenu>();
    GameObject* go = AddFront(screen);
    menu->title = AddTopBar(go, "");
    const float m = RightToLeft() ? -1.f : 1.f;  // Arabic reads the row from the right
    // Both arrows are children of the bar, so they stay with the title when the layout moves it,
    // and Spread does not meet them.
    SimpleButton* prev = AddButton(menu->title->transform().parent()->gameObject(),
                                   {"PrevBoard", "pellix_btn_back", {-kBoardArrowX * m, 0, -5},
                                    {kIconButtonWidth, kIconButtonHeight}, 0.7f, ""});
    SimpleButton* next = AddButton(menu->title->transform().parent()->gameObject(),
                                   {"NextBoard", "pellix_btn_back", {kBoardArrowX * m, 0, -5},
                                    {kIconButtonWidth, kIconButtonHeight}, 0.7f, ""});
    // The same arrow, mirrored to point forward (Arabic's forward is to the left).
    (RightToLeft() ? prev : next)->sprite->scaleX *= -1;
    prev->sprite->Commit();
    next->sprite->Commit();

    const char* spans[] = {"Today", "Week", "AllTime"};
    const char* spanKeys[] = {"Online_Today", "Online_Week", "Online_AllTime"};
    for (int i = 0; i < 3; ++i)
        menu->spanButtons[i] =
            AddButton(go, {spans[i],
                           i == 2 ? menu->spanOnPicture : menu->spanOffPicture,
                           {(float(i) - 1) * kSpanX * m, kSpanY, -5},
                           {kBigButtonWidth, kBigButtonHeight},
                           kSpanScale,
                           spanKeys[i]});
    auto* spanLabels = go->AddComponent<LabelRow>();
    for (const SimpleButton* b : menu->spanButtons) spanLabels->Add(b);

    // Makes one row more than a page holds: the last is the player's own, which therefore has
    // index kRowsPerPage in menu->rows.
    for (int i = 0; i <= LeaderboardMenu::kRowsPerPage; ++i) {
        const bool own = i == LeaderboardMenu::kRowsPerPage;
        GameObject* row = GameObject::Create(own ? "OwnRow" : "Row" + std::to_string(i), go);
        const float y = kFirstRowY - float(i) * kRowStep - (own ? kOwnGap : 0);
        row->transform.localPosition = {0, y, 0};
        LeaderboardMenu::Row r;
        r.root = row;
        r.highlight = Paint(AddPanel(row, "Highlight", {0, 0, 4}, {kRowWidth, kRowHeight},
                                     InkColor(Ink::Highlight)),
                            Ink::Highlight);
        // The stripe lies one step behind the highlight, so a marked row shows the highlight over
        // it. The own row has none, whatever its index.
        if (i % 2 == 1 && !own)
            Paint(AddPanel(row, "Stripe", {0, 0, 5}, {kRowWidth, kRowHeight},
                           InkColor(Ink::Stripe)),
                  Ink::Stripe);
        r.rank = AddScreenText(row, "Rank", {kRankX * m, 0, 0}, kTextSize, PageText(), 6, 60);
        // `m` serves twice: it mirrors the anchor and sets the alignment. In Arabic the name has
        // its right end at 205 and the value its left end at -285.
        r.name = AddScreenText(row, "Name", {kNameX * m, 0, 0}, kTextSize, PageText(), 24, 330, m);
        r.value = AddScreenText(row, "Value", {kValueX * m, 0, 0}, kTextSize, PageText(), 20, 180, -m);
        menu->rows.push_back(r);
    }
    // Halfway between the page's last row and the own row, raised by 6. With N rows those stand at
    // 398 - 58N and 300 - 58N, so the middle is 349 - 58N and the dots go to 355 - 58N.
    menu->ellipsis = AddScreenText(go, "Ellipsis",
                             {0, kFirstRowY - float(LeaderboardMenu::kRowsPerPage) * kRowStep +
                                     kRowStep / 2 - kOwnGap / 2 + 6, 0},
                             kTextSize, PageText(), 4, 0)
                         ->gameObject();
    menu->ellipsis->GetComponent<LetterSpacer>()->SetText("...");
    menu->emptyText = AddScreenText(go, "Empty", {0, kFirstRowY - 2 * kRowStep, 0}, kTextSize,
                              PageText(), 64, 560);
    menu->pageUp = AddButton(go, {"PageUp", "pellix_btn_bigblue", {-kPagerX * m, kPagerY, -5},
                                  {kBigButtonWidth, kBigButtonHeight}, kPagerScale,
                                  "Online_PrevPage"});
    menu->pageDown = AddButton(go, {"PageDown", "pellix_btn_bigblue", {kPagerX * m, kPagerY, -5},
                                    {kBigButtonWidth, kBigButtonHeight}, kPagerScale,
                                    "Online_NextPage"});
    auto* pagerLabels = go->AddComponent<LabelRow>();
    for (const SimpleButton* b : {menu->pageUp, menu->pageDown}) pagerLabels->Add(b);
    menu->pageText = AddScreenText(go, "Page", {0, kPagerY, 0}, kSmallSize + 0.5f, PageText(), 12, 140);
    SimpleButton* back = AddBack(go);
    menu->buttons = {menu->spanButtons[0], menu->spanButtons[1], menu->spanButtons[2], prev,
                     next, menu->pageUp, menu->pageDown, back};
    Spread(go);
    screen->SetActive(true);  // wakes, registers with the loader and hides itself
}

// Makes one cell per entry of OnlineNames::Achievements(), in that order, so an index into
// menu->cells is also an index into that list.
void BuildAchievements(GameObject* root) {
    GameObject* screen = GameObject::Create("Achievements", root);
    screen->SetActive(false);  // woken once built
    auto* menu = screen->AddComponent<AchievementMenu>();
    GameObject* go = AddFront(screen);
    AddTopBar(go, "Online_Achievements_Title");
    menu->countText = AddScreenText(go, "Count", {0, kTopBarY - kTopBarHeight / 2 - 40, 0}, kTextSize,
                              PageText(), 12, 200);
    menu->cellWidth = kCellWidth;
    menu->cellHeight = kCellHeight;
    menu->gridTop = kGridTop;
    menu->rightToLeft = RightToLeft();
    for (const auto& a : OnlineNames::Achievements()) {
        GameObject* cell = GameObject::Create(a.name, go);
        AchievementMenu::Cell c;
        c.root = cell;
        GameObject* pic = GameObject::Create("Picture", cell);
        c.picture = pic->AddComponent<TwoDeeSprite>();
        c.picture->SetSingleImage(a.picture);
        c.picture->scaleX = c.picture->scaleY = kPictureScale;
        c.picture->Commit();
        c.padlock = AddSprite(cell, "Padlock", "pellix_white", {kPadlockAt, -kPadlockAt, -1},
                              {kPadlockScale, kPadlockScale});
        c.padlock->SetSingleImage("pellix_ach_padlock");
        c.padlock->Commit();
        c.title = AddScreenText(cell, "Title", {0, kTitleY, 0}, kSmallSize - 0.2f, PageText(), 40,
                          kCellWidth - 24);
        c.date = AddScreenText(cell, "Date", {0, kDateY, 0}, kSmallSize - 0.5f, PageText(), 24,
                         kCellWidth - 28);
        menu->cells.push_back(c);
    }
    // Needs the cells, their size and the reading direction set above. This is a first
    // arrangement; the layout calls Place again with limits taken from the view.
    menu->Place(GameCamera::GetWidth());
    menu->buttons = {AddBack(go)};
    // `true` keeps the cells out of the layout's middle list, since it and Place would otherwise
    // both set their heights. The count is a child of the same object and is left out with them,
    // so it is added by hand below.
    Spread(go, true);
    if (g_layout) {
        g_layout->achievements = menu;
        g_layout->middle.push_back({&menu->countText->transform(),
                                    menu->countText->transform().localPosition.y});
    }
    screen->SetActive(true);
}

// Makes a fixed set of kSlots profile buttons with page arrows beside them, and below them a field
// and a button for a new name. Entry i of profileButtons and of profileLabels belongs to the same
// slot.
void BuildSignIn(GameObject* root) {
    GameObject* screen = GameObject::Create("SignIn", root);
    screen->SetActive(false);  // woken once built
    auto* menu = screen->AddComponent<SignInMenu>();
    GameObject* go = AddFront(screen);
    AddTopBar(go, "Online_SignIn_Title");
    AddPageText(go, "Question", "Online_SignIn_Pick", {0, kQuestionY, 0}, kTextSize, 560,
                 PageText());
    for (int i = 0; i < SignInMenu::kSlots; ++i) {
        SimpleButton* b = AddButton(
            go, {"Profile" + std::to_string(i), "pellix_btn_bigblue",
                 {0, kFirstProfileY - float(i) * kProfileStep, -5},
                 {kBigButtonWidth, kBigButtonHeight}, kProfileScale, ""});
        // A player's name is not a phrase to translate, so the button is made with an empty key
        // and gets its own label, fitted to (208 - 64) * 1.15 = 165.6 units.
        LetterSpacer* label = AddScreenText(b->gameObject(), "Label", {0, 0, -2}, 4.2f,
                                      Color::White(), 24, (kBigButtonWidth - 64) * kProfileScale);
        b->text = &label->transform();
        b->textDisplace = -4;
        menu->profileButtons.push_back(b);
        menu->profileLabels.push_back(label);
    }
    // Stands at the second slot's height, 350 - 104 = 246, so it and a full list of profile
    // buttons cannot be shown together.
    menu->noPlayers = AddPageText(go, "NoPlayers", "Online_SignIn_None",
                                   {0, kFirstProfileY - kProfileStep, 0}, kTextSize, 540,
                                   PageText(), true);
    // Halfway between the first slot at 350 and the last at 350 - (kSlots - 1) * 104, so the
    // arrows stay centred if the number of slots changes.
    const float pagerY = kFirstProfileY - float(SignInMenu::kSlots - 1) * kProfileStep / 2;
    menu->prevPage = AddButton(go, {"PrevPage", "pellix_btn_back", {-250, pagerY, -5},
                                    {kIconButtonWidth, kIconButtonHeight}, 0.7f, ""});
    menu->nextPage = AddButton(go, {"NextPage", "pellix_btn_back", {250, pagerY, -5},
                                    {kIconButtonWidth, kIconButtonHeight}, 0.7f, ""});
    menu->nextPage->sprite->scaleX *= -1;
    menu->nextPage->sprite->Commit();
    AddPageText(go, "New", "Online_SignIn_New", {0, kNewY, 0}, kTextSize, 560, PageText());
    // The same size as the field, 5 lower and one step behind, so a rim of 5 units shows under it.
    // The edge follows the palette; the field itself is not entered and stays white.
    Paint(AddPanel(go, "FieldEdge", {0, kFieldY - 5, 2}, {kFieldWidth, kFieldHeight},
                   BarLineColor()),
          Ink::BarLine);
    AddPanel(go, "Field", {0, kFieldY, 1}, {kFieldWidth, kFieldHeight}, Color::White());
    menu->field = AddScreenText(go, "Name", {0, kFieldY, 0}, 4.4f, Role(PellixColor::TEXT_DARK), 40,
                          kFieldWidth - 40);
    menu->field->forceRightToLeft = RightToLeft();
    menu->create = AddButton(go, {"Create", "pellix_btn_bigorange", {0, kCreateY, -5},
                                  {kBigButtonWidth, kBigButtonHeight}, 1.1f,
                                  "Online_SignIn_Create"});
    // Named "Back" so that Spread sends it to the view's bottom edge like the other screens' back
    // buttons.
    SimpleButton* cancel = AddButton(go, {"Back", "pellix_btn_bigblue", {0, kCancelY, -5},
                                          {kBigButtonWidth, kBigButtonHeight}, 1,
                                          "Button_GoBack"});
    menu->buttons = menu->profileButtons;
    menu->buttons.insert(menu->buttons.end(),
                         {menu->prevPage, menu->nextPage, menu->create, cancel});
    Spread(go);
    screen->SetActive(true);
}

}  // namespace

void BuildOnlineMenus(GameObject* root) {
    // Has to exist before the screens are built, because Spread and BuildAchievements enter their
    // parts into it as they go.
    g_layout = GameObject::Create("OnlineLayout", root)->AddComponent<OnlineLayout>();
    BuildSignIn(root);
    BuildLeaderboards(root);
    BuildAchievements(root);
    // The components live on in the scene; just the build-time pointers are dropped, so a later
    // helper call cannot add to a finished screen.
    g_layout = nullptr;
    g_colors = nullptr;
}

void BuildOnlineHub(GameObject* menus) {
    GameObject* go = GameObject::Create("OnlineHub", menus);
    go->AddComponent<OnlineHub>();
    // Registered as a function and not as a value, so the text is made anew at each call. It
    // captures nothing and uses the hub's static StateJson, so no pointer to the object above is
    // kept.
    StateRegistry::Register("online", [] { return OnlineHub::StateJson(); });
}

}  // namespace pellix
