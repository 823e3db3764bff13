// The next card's tab hanging from the mid-game bar: its pieces, their layout for the window's
// shape and the number of preview cards, and its place over the board.
#include "content/PreviewTab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/MenuParts.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/Pellix.h"
#include "menus/MidgameMenu.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
using namespace MenuParts;

// ---- The pocket, in board units around the preview's place (cards sit 50 below it) ----
constexpr float kPocketTop = 16, kPocketBottom = -116;
constexpr float kPocketWidth = 132;      // around one card
constexpr float kPocketWidthStep = 70;   // and wider for each further card of a bonus range
constexpr float kPocketRadius = 22;
constexpr float kNeckWidth = 60;         // the short layout's neck up to the bar
constexpr float kNeckFillet = 10;        // where the neck leaves the pocket
// ---- The join with the bar, in the bar's units ----
constexpr float kBarFillet = 16;   // the inside curve where the tab leaves the bar
constexpr float kLip = 6;          // the tab's edge below it, as thick as the bar's line
constexpr float kShadowStep = 4;   // two faint steps of shadow below the edge
constexpr float kFleeMargin = 24;  // past the window's top when the tab rises away
constexpr float kMinFleeHeight = 350;
constexpr float kWidenRate = 12;   // of the way to a new width per second, about
// The white pieces: 64 pixels of the atlas, 32 units across at scale 1.
constexpr float kPiece = 32;
// The stretchable middle's own height (its scale stretches it to the join).
constexpr float kMiddleHeight = MidgameMenu::kPreviewMiddleHeight;
// Depths inside a layout: shadow, edge, face; the cards lie in front of them all.
constexpr float kShadeZ = 2.6f, kLipZ = 1.5f, kFaceZ = 0.5f, kCardsZ = -2;

// The bar's shadow as it looks on the page, `by` of its strength: flat and opaque, so the
// pieces of one shadow can overlap without darkening where they meet.
Color ShadeOnPage(float by) {
    const Color ink = BarShadeColor();
    Color c = Color::Lerp(Role(PellixColor::COLOR_BG), ink, ink.a * by);
    c.a = 1;
    return c;
}

void Place(SolidRect* r, float left, float bottom, float right, float top) {
    Transform& t = r->transform();
    t.localPosition = {(left + right) / 2, (bottom + top) / 2, t.localPosition.z};
    r->size = {std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    r->Commit();
}

void Put(TwoDeeSprite* s, Vec2 at, Vec2 scale) {
    Transform& t = s->transform();
    t.localPosition = {at.x, at.y, t.localPosition.z};
    s->scaleX = scale.x;
    s->scaleY = scale.y;
    s->Commit();
}

// A box with rounded corners where asked: two filled rectangles and the atlas's corner pieces.
struct Box {
    SolidRect *across = nullptr, *down = nullptr;
    std::array<TwoDeeSprite*, 4> corners{};
    bool roundTop = false;

    static Box Make(GameObject* parent, const char* name, float z, Color c, bool roundTop) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform.localPosition = {0, 0, z};
        Box b;
        b.roundTop = roundTop;
        b.across = AddFill(go, "Across", {}, {}, c);
        b.down = AddFill(go, "Down", {}, {}, c);
        for (TwoDeeSprite*& s : b.corners)
            s = AddSprite(go, "Corner", "pellix_bg_roundCorner", {}, {1, 1}, c);
        return b;
    }
    void Paint(Color c) const {
        for (SolidRect* r : {across, down}) {
            r->color = c;
            r->Commit();
        }
        for (TwoDeeSprite* s : corners) {
            s->color = c;
            s->Commit();
        }
    }
    // The bottom corners are always round; the top ones when `roundTop`.
    void Layout(float left, float bottom, float right, float top, float radius) const {
        const float r = std::min({radius, (right - left) / 2, (top - bottom) / 2});
        const float rTop = roundTop ? r : 0;
        // The fills reach a unit under the corners, so no seam shows where they meet.
        Place(across, left, bottom + r - 1, right, top - (roundTop ? rTop - 1 : 0));
        Place(down, left + r - 1, bottom, right - r + 1, top);
        int i = 0;
        for (const float sx : {-1.f, 1.f})
            for (const float sy : {-1.f, 1.f}) {
                TwoDeeSprite* s = corners[size_t(i++)];
                const bool round = sy < 0 || roundTop;
                s->gameObject()->SetActive(round);
                if (!round) continue;
                const float x = sx < 0 ? left + r / 2 : right - r / 2;
                const float y = sy < 0 ? bottom + r / 2 : top - r / 2;
                Put(s, {x, y}, {-sx * r / kPiece, sy * r / kPiece});
            }
    }
};

// The inside curves on both sides of a piece `width` across: at the bar (hugging the line above)
// or, `upward`, where a neck rises from the pocket (hugging the line below).
struct Fillets {
    std::array<TwoDeeSprite*, 2> face{}, lip{};

    static Fillets Make(GameObject* parent, Color faceColor, Color lipColor, bool withLip) {
        Fillets f;
        for (size_t i = 0; i < 2; ++i) {
            f.face[i] = AddSprite(parent, "Fillet", "pellix_bg_roundFillet", {0, 0, kFaceZ}, {1, 1},
                                  faceColor);
            if (withLip)
                f.lip[i] = AddSprite(parent, "FilletEdge", "pellix_bg_roundFillet", {0, 0, kLipZ},
                                     {1, 1}, lipColor);
        }
        return f;
    }
    void Paint(Color faceColor, Color lipColor) const {
        for (size_t i = 0; i < 2; ++i) {
            face[i]->color = faceColor;
            face[i]->Commit();
            if (!lip[i]) continue;
            lip[i]->color = lipColor;
            lip[i]->Commit();
        }
    }
    void Layout(float width, float radius, bool upward) const {
        const float k = radius / kPiece;
        for (size_t i = 0; i < 2; ++i) {
            const float side = i == 0 ? -1.f : 1.f;
            const float x = side * (width / 2 + radius / 2);
            const float y = upward ? radius / 2 : -radius / 2;
            Put(face[i], {x, y}, {side * k, upward ? -k : k});
            // The edge below the curve: the same curve, its edge's thickness lower.
            if (lip[i]) Put(lip[i], {x, y - kLip}, {side * k, k});
        }
    }
};

// One layout: a pocket round the cards, a middle that stretches up to the bar and the join
// (the cap) where it meets the bar. The layout's origin is the pocket's top edge.
struct TabLayout {
    GameObject* root = nullptr;
    Box face, lip, shadeNear, shadeFar;
    Transform* middle = nullptr;
    SolidRect* middleFace = nullptr;
    Transform* cap = nullptr;
    Fillets capFillets, neckFillets;
    bool compact = false;  // the short layout: a narrow neck on a pocket rounded all round

    static TabLayout Make(GameObject* parent, const char* name, bool compact) {
        TabLayout l;
        l.compact = compact;
        l.root = GameObject::Create(name, parent);
        const Color face = BarColor(), line = BarLineColor();
        l.shadeFar = Box::Make(l.root, "ShadowFar", kShadeZ + 0.1f, ShadeOnPage(0.5f), compact);
        l.shadeNear = Box::Make(l.root, "ShadowNear", kShadeZ, ShadeOnPage(1), compact);
        l.lip = Box::Make(l.root, "Edge", kLipZ, line, compact);
        l.face = Box::Make(l.root, "Pocket", kFaceZ, face, compact);
        GameObject* middle = GameObject::Create(compact ? "Neck" : "Middle", l.root);
        l.middle = &middle->transform;
        l.middleFace = AddFill(middle, "Face", {0, 0, kFaceZ}, {}, face);
        GameObject* cap = GameObject::Create("Join", l.root);
        l.cap = &cap->transform;
        l.capFillets = Fillets::Make(cap, face, line, true);
        if (compact) l.neckFillets = Fillets::Make(l.root, face, line, false);
        return l;
    }
    // In the bar's colours of the palette in force.
    void Paint() const {
        const Color faceColor = BarColor(), lineColor = BarLineColor();
        shadeFar.Paint(ShadeOnPage(0.5f));
        shadeNear.Paint(ShadeOnPage(1));
        lip.Paint(lineColor);
        face.Paint(faceColor);
        middleFace->color = faceColor;
        middleFace->Commit();
        capFillets.Paint(faceColor, lineColor);
        if (compact) neckFillets.Paint(faceColor, lineColor);
    }
    // `width` and `height` of the pocket, its corner `radius`, the neck's width, in the bar's
    // units; `joined` when there is a bar to join.
    void Layout(float width, float height, float radius, float neck, float neckFillet,
                bool joined) const {
        const float l = -width / 2, r = width / 2, b = -height;
        face.Layout(l, b, r, 0, radius);
        lip.Layout(l, b - kLip, r, -kLip, radius);
        shadeNear.Layout(l, b - kLip - kShadowStep, r, -kLip - kShadowStep, radius);
        shadeFar.Layout(l, b - kLip - 2 * kShadowStep, r, -kLip - 2 * kShadowStep, radius);
        const float across = compact ? neck : width;
        // Anchored at its foot (the pocket's top) and scaled up to the join.
        Place(middleFace, -across / 2, 0, across / 2, kMiddleHeight);
        capFillets.Layout(across, kBarFillet, false);
        cap->gameObject()->SetActive(joined);
        if (compact) neckFillets.Layout(neck, neckFillet, true);
    }
};

// Places the tab over the board's preview place (it lives in the bar, so it follows the bar's
// every move), sizes it for the board's scale and the cards shown, and tells the bar how far the
// tab reaches to meet it.
class PreviewTab : public Component {
public:
    MidgameMenu* menu = nullptr;
    Transform* board = nullptr;
    Transform* cards = nullptr;
    Vec3 onBoard;  // the preview's place, in board units
    std::array<Transform*, 3> slots{};
    PreviewBar bar;
    TabLayout tall, compact;

    void Awake() override {
        palette_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) {
            tall.Paint();
            compact.Paint();
        });
    }
    void OnDestroy() override { PaletteSwapper::PaletteSwapped.Remove(palette_); }
    void Start() override { Fit(true); }
    void LateUpdate() override { Fit(false); }

private:
    int CardsShown() const {
        int n = 0;
        for (const Transform* s : slots)
            if (s && s->gameObject()->activeSelf()) ++n;
        return std::max(1, n);
    }
    void Fit(bool atOnce) {
        if (!menu || !board || !cards) return;
        const float k = board->lossyScale().x;
        const Vec3 place = board->TransformPoint({onBoard.x, onBoard.y, 0});
        const Vec3 rest = menu->GetTopBarPosition();
        const Vec3 at{place.x - rest.x, place.y - rest.y, 0};
        transform().localPosition = at;
        cards->localScale = {k, k, 1};

        const float target = (kPocketWidth + kPocketWidthStep * float(CardsShown() - 1)) * k;
        if (atOnce || width_ <= 0)
            width_ = target;
        else if (width_ != target) {
            width_ += (target - width_) * Clamp01(kWidenRate * Time::deltaTime);
            if (std::fabs(target - width_) < 0.5f) width_ = target;
        }
        // The bar's lower line, or the window's top edge where a wide view shows no bar.
        const bool joined = bar.panel && bar.panel->activeSelf();
        const float top = joined ? -bar.height / 2 + bar.line : bar.height / 2;
        const float pocketTop = at.y + kPocketTop * k;
        const float stretch = top - pocketTop;
        const float lowest = at.y + kPocketBottom * k - kLip - 2 * kShadowStep;
        menu->SetFleeHeight(std::max(kMinFleeHeight, bar.height / 2 - lowest + kFleeMargin));

        if (!atOnce && k == k_ && width_ == laidWidth_ && joined == joined_ &&
            stretch == menu->previewStretch)
            return;
        k_ = k;
        laidWidth_ = width_;
        joined_ = joined;
        menu->previewStretch = stretch;
        const float height = (kPocketTop - kPocketBottom) * k;
        for (const TabLayout* l : {&tall, &compact}) {
            l->root->transform.localPosition = {0, kPocketTop * k, 0};
            l->Layout(width_, height, kPocketRadius * k, kNeckWidth * k, kNeckFillet * k, joined);
        }
        menu->SetShortLength(menu->usingShortLayout());
    }
    float width_ = 0, laidWidth_ = -1, k_ = -1;
    bool joined_ = false;
    int palette_ = 0;
};

}  // namespace

void BuildPreviewTab(GameObject* middle, const PreviewBar& bar, MidgameMenu* menu,
                     Pellix* controller) {
    Transform* first = controller ? controller->ui.futureCards[0] : nullptr;
    if (!middle || !menu || !first || !first->parent() || !controller->ui.board) return;
    GameObject* root = GameObject::Create("Preview", middle);
    auto* tab = root->AddComponent<PreviewTab>();
    tab->menu = menu;
    tab->bar = bar;
    tab->board = &controller->ui.board->transform;
    GameObject* cards = first->parent()->gameObject();
    tab->onBoard = cards->transform.localPosition;
    tab->cards = &cards->transform;
    tab->slots = controller->ui.futureCards;
    tab->tall = TabLayout::Make(root, "NextTall", false);
    tab->compact = TabLayout::Make(root, "NextShort", true);
    // The cards move from the board into the tab, in front of it.
    cards->SetParent(root, false);
    cards->transform.localPosition = {0, 0, kCardsZ};
    menu->nextTall = tab->tall.root;
    menu->nextShort = tab->compact.root;
    menu->tallMiddle = tab->tall.middle;
    menu->tallCap = tab->tall.cap;
    menu->shortMiddle = tab->compact.middle;
    menu->shortCap = tab->compact.cap;
    tab->compact.root->SetActive(false);
}

}  // namespace pellix
