/*
 * Builds scenes that show every card, either looping through its expressions or laid out on
 * boards. BuildCardGallery reads the words and hands over to BuildExpressions or BuildBoards. Both
 * make the scene first, then scale its board with Fit, and only then place cards and report their
 * pixels, because the reported positions go through the board's scale. In the expression scene a
 * CardShow on each card keeps its loop going from the game time.
 */
#include "content/CardGallery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "content/FaceLayoutTable.h"
#include "content/PaletteTables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "presentation/AnimTile.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeAnimation.h"
#include "presentation/TwoDeeSprite.h"

namespace pellix {
namespace {
// The expressions a CardShow can play. Update needs a case for each value.
enum class Show { Blink, Smile, LookRight, LookLeft, Glance, Talk, Dead, Flip };
constexpr std::array<Show, 8> kShows{Show::Blink,  Show::Smile, Show::LookRight, Show::LookLeft,
                                     Show::Glance, Show::Talk,  Show::Dead,      Show::Flip};
// Runs parallel to kShows: the column number indexes both, so an expression added or moved in one
// must be added or moved in the other.
constexpr std::array<const char*, 8> kShowNames{"blink",  "smile", "lookRight", "lookLeft",
                                                "glance", "talk",  "dead",      "flip"};
constexpr float kPeriod = 1.6f;         // seconds of one loop of an expression
constexpr float kPhasePerCard = 0.11f;  // neighbours are caught at different moments
constexpr float kTalkRate = 7;          // syllables a second of the pretend voice
constexpr float kFill = 0.96f;          // of the view
constexpr float kBoardGap = 60;         // board units between boards
constexpr float kSlotDepth = 50;
constexpr const char* kSlotPicture = "pellix_bg_slot";

// The 1, the 2 and one card of every rank 3 to 6144.
std::vector<int> AllValues() {
    // The 1 and the 2 have no rank in the face table, so they are put in by hand ahead of the
    // ranked cards.
    std::vector<int> v{1, 2};
    for (int r = 1; r <= FaceLayout::kRankCount; ++r) v.push_back(Pellix::GetValue(r));
    return v;
}

// Plays one expression of one card in a loop.
class CardShow : public Component {
public:
    AnimTile* tile = nullptr;
    Show show = Show::Blink;
    float phase = 0;
    int value = 0;

    void Update() override {
        if (!tile) return;
        const double t = Time::time + phase;
        // With t = 4.0 and a period of 1.6, loop is 2 and within is (4.0 - 3.2) / 1.6 = 0.5, half
        // way through the third loop.
        const int loop = static_cast<int>(std::floor(t / kPeriod));
        const float within = static_cast<float>(t - loop * kPeriod) / kPeriod;
        // True for one frame per loop, so a start happens once and is not repeated each frame.
        // loop_ begins at -1, which makes the first update count as a new loop too.
        const bool fresh = loop != loop_;
        loop_ = loop;
        switch (show) {
            case Show::Blink:
                // Nothing is played from here: the tile's blink time is moved to now. It is set on
                // the real-time clock, while the loop itself runs on Time::time.
                if (fresh) tile->nextBlink = Time::realtimeSinceStartup();
                break;
            case Show::Smile:
            case Show::Glance:
            case Show::Dead:
                if (fresh)
                    Restart(show == Show::Smile    ? "smile"
                            : show == Show::Glance ? "nextV"
                                                   : "dead");
                break;
            case Show::LookRight:
            case Show::LookLeft: {
                const bool left = show == Show::LookLeft;
                if (fresh) Restart("nextH", 1, left);
                // Held for a while, then back to rest at double speed.
                if (within > 0.6f && !backwards_) {
                    // Comes 0.96 s into the 1.6 s loop. backwards_ limits it to one call per loop,
                    // and Restart clears the flag for the next one.
                    tile->PlayAnimation("nextH", -2, left);
                    backwards_ = true;
                }
                // Runs on every frame of both looks, not just on the first one of a loop, so the
                // pupils get the tile's current facing and progress.
                tile->MovePupil(tile->GetFacing(), tile->GetP());
                break;
            }
            case Show::Talk: {
                // The talking face is not played but placed by hand each frame, so the animation
                // only has to be set up.
                tile->SetupAnimation("noise", false);
                const float s = std::sin(static_cast<float>(t) * kTalkRate * kPi);
                // The absolute sine peaks seven times a second. The factor 1.1 with the clamp
                // holds the peak at 1 for a moment, as any sine above about 0.91 reaches it. From
                // 0.75 of the loop, 1.2 s in, the position stays 0 as a pause.
                tile->GotoAnimationP(within < 0.75f ? Clamp01(std::abs(s) * 1.1f) : 0);
                break;
            }
            case Show::Flip:
                // The card flips to its own value and keeps its dead state, so it is the same card
                // again for the next loop.
                if (fresh) tile->Flip(value, tile->isDead);
                break;
        }
    }

private:
    // Starts an animation from a cleared face, so nothing from the previous loop is carried over,
    // and allows the backward step of the looks again. The tile must be set; Update checks that
    // before it gets here.
    void Restart(const char* name, float timeScale = 1, bool flip = false) {
        if (tile->faceAnim) tile->faceAnim->Clear();
        tile->PlayAnimation(name, timeScale, flip);
        backwards_ = false;
    }
    int loop_ = -1;
    bool backwards_ = false;
};

// What the build steps hand to each other. The pointers belong to the object tree under root; made
// counts the cards and numbers the next one.
struct Scene {
    GameObject* root = nullptr;
    GameObject* board = nullptr;  // the cards' parent, scaled to fit the view
    Camera* camera = nullptr;
    int made = 0;
};

// Sets up all that cards and reports rely on: palette colours, face layout, camera, the chosen
// look, and an empty board. The board is still unscaled when this returns, so Fit has to follow.
Scene MakeScene(bool night) {
    Scene s;
    s.root = GameObject::Create("CardGallery");
    AddPaletteColors(s.root);
    AddFaceLayout(s.root);
    GameObject* camObject = GameObject::Create("GameCamera", s.root);
    camObject->transform.localPosition = {0, 0, GameCamera::kDepth};
    s.camera = camObject->AddComponent<Camera>();
    camObject->AddComponent<GameCamera>();
    PaletteSwapper::Preview(night ? PaletteType::Night : PaletteType::Normal);
    s.board = GameObject::Create("Board", s.root);
    return s;
}

// Scales the board so that a `width` x `height` block (board units, centred) fills the view.
void Fit(Scene& s, float width, float height) {
    // The smaller ratio wins, so the whole block stays visible. For a view of 1000 x 500 and a
    // block of 800 x 1000 the ratios are 1.25 and 0.5, and k is 0.96 x 0.5 = 0.48. Both sizes must
    // be above zero.
    const float k =
        kFill * std::min(GameCamera::GetWidth() / width, GameCamera::GetHeight() / height);
    s.board->transform.localScale = {k, k, 1};
}

// The running number goes into the object's name and into Initialize, and is raised only after
// both have used it. The dead flag is set before SetSlot gives the card its value, and gold comes
// after it. The card gets no slot, since these boards are only pictures.
AnimTile* MakeCard(Scene& s, int value, Vec3 at, bool dead, bool gold) {
    AnimTile* tile = BuildCardView(s.board, "Card " + std::to_string(s.made));
    tile->Initialize(s.made++);
    tile->Reuse();
    tile->isDead = dead;
    tile->SetSlot(nullptr, value, SlotType::NUMBER);
    if (gold) tile->MakeGold(true, true);
    tile->SetPosition(at);
    return tile;
}

// Takes only x and y from the position. The fixed depth of 50 puts the slot behind the cards at 0,
// as smaller depths are nearer.
void AddSlot(Scene& s, Vec3 at) {
    GameObject* go = GameObject::Create("Slot", s.board);
    go->transform.localPosition = {at.x, at.y, kSlotDepth};
    auto* sprite = go->AddComponent<TwoDeeSprite>();
    sprite->SetTexture("PellixAtlas", kSlotPicture);
    sprite->Commit();
}

// Expects the position in board units and applies the board's scale itself, so a call before Fit
// would print the wrong pixels.
void Report(const Scene& s, const std::string& what, int col, int row, Vec3 local) {
    const Vec3 world = s.board->transform.TransformPoint(local);
    const Vec2 px =
        s.camera->WorldToScreen(world, Platform::ScreenWidth(), Platform::ScreenHeight());
    std::fprintf(stderr, "gallery: %s cell %d %d at %d %d\n", what.c_str(), col, row,
                 static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)));
}

// Rows of cards, one column per expression; the fourteen cards in two panels side by side.
void BuildExpressions(bool night) {
    Scene s = MakeScene(night);
    const std::vector<int> values = AllValues();
    // Rounds up, so an odd number of cards leaves the second panel one row short. Fourteen cards
    // make seven rows.
    const int rows = static_cast<int>(values.size() + 1) / 2;
    const int columns = static_cast<int>(kShows.size());
    const float cw = static_cast<float>(Pellix::kSlotWidth);
    const float ch = static_cast<float>(Pellix::kSlotHeight);
    const float panelW = columns * cw, gap = cw;
    // In card widths this is two panels of 8 and a gap of 1, 17 in all.
    const float width = 2 * panelW + gap, height = rows * ch;
    Fit(s, width, height);
    for (size_t i = 0; i < values.size(); ++i) {
        // With seven rows, card 9 lands in panel 1, row 2.
        const int panel = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
        for (int c = 0; c < columns; ++c) {
            // The half cells move from a cell's edge to its centre, and y falls as the row number
            // grows. Panel 1, column 0, row 0 lies at x = -8.5 + 9 + 0.5 = 1 card width and y =
            // 3.5 - 0.5 = 3 card heights.
            const Vec3 at{-width / 2 + panel * (panelW + gap) + (c + 0.5f) * cw,
                          height / 2 - (row + 0.5f) * ch, 0};
            const bool dead = kShows[c] == Show::Dead;
            AnimTile* tile = MakeCard(s, values[i], at, dead, false);
            auto* show = tile->gameObject()->AddComponent<CardShow>();
            show->tile = tile;
            show->show = kShows[c];
            show->value = values[i];
            // All columns of a card share one phase; card 13 runs 1.43 s ahead of card 0.
            show->phase = static_cast<float>(i) * kPhasePerCard;
            // Columns are numbered on through both panels, so the second one starts at 8.
            Report(s, std::to_string(values[i]) + " " + kShowNames[c], panel * columns + c, row,
                   at);
        }
    }
    std::fprintf(stderr, "gallery: cards, %zu cards x %d expressions, %s look\n", values.size(),
                 columns, night ? "night" : "day");
}

// Three boards of every card: as dealt, gold and dead. The last cell holds the final card.
void BuildBoards(bool night) {
    Scene s = MakeScene(night);
    std::vector<int> values = AllValues();
    values.push_back(Pellix::GetValue(FaceLayout::kRankCount + 1));
    const float boardW = Pellix::kMaxGridSize * static_cast<float>(Pellix::kSlotWidth);
    const float boardH = Pellix::kMaxGridSize * static_cast<float>(Pellix::kSlotHeight);
    const float width = 3 * boardW + 2 * kBoardGap;
    Fit(s, width, boardH);
    const char* looks[] = {"normal", "gold", "dead"};
    for (int b = 0; b < 3; ++b) {
        // Centres the three boards around zero: the first lies at -(boardW + 60), the second at 0
        // and the third at boardW + 60.
        const float offset = -width / 2 + boardW / 2 + b * (boardW + kBoardGap);
        for (int i = 0; i < Pellix::kMaxGridLength; ++i) {
            // Read like a book: 1 and 2 at the top left, the final card at the bottom right.
            const int x = i % Pellix::kMaxGridSize;
            // The index counts rows from the top, while y counts from the bottom. On a grid of
            // size 4, i = 5 gives x = 1 and y = 2.
            const int y = Pellix::kMaxGridSize - 1 - i / Pellix::kMaxGridSize;
            const Vec3 at = Pellix::CoordsToWorld(x, y) + Vec3(offset, 0, 0);
            AddSlot(s, at);
            // The slot is already placed, so a cell past the last value shows as an empty one.
            if (i >= static_cast<int>(values.size())) continue;
            // The board number chooses the look and must agree with the order of looks: 1 is gold,
            // 2 is dead.
            MakeCard(s, values[i], at, b == 2, b == 1);
            // The row is turned back to count from the top, as in the expression scene.
            Report(s, std::to_string(values[i]) + " " + looks[b], b * Pellix::kMaxGridSize + x,
                   Pellix::kMaxGridSize - 1 - y, at);
        }
    }
    std::fprintf(stderr, "gallery: card boards (normal, gold, dead), %s look\n",
                 night ? "night" : "day");
}
}  // namespace

// The first word must be "cards"; the others may come in any order, and the later of "day" and
// "night" wins. Every word is checked before anything is built, so a failure leaves no half-made
// scene. The error is written only on failure.
bool BuildCardGallery(const std::vector<std::string>& words, std::string& error) {
    if (words.empty() || words[0] != "cards") {
        error = "no gallery named '" + (words.empty() ? std::string() : words[0]) + "'";
        return false;
    }
    bool night = false, boards = false;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "night") {
            night = true;
        } else if (words[i] == "day") {
            night = false;
        } else if (words[i] == "board") {
            boards = true;
        } else {
            error = "the card gallery knows 'board', 'day' and 'night', not '" + words[i] + "'";
            return false;
        }
    }
    if (boards) {
        BuildBoards(night);
    } else {
        BuildExpressions(night);
    }
    return true;
}

}  // namespace pellix
