/*
 * Runs one card's view: its place and depth on the board, its slides, squishes, merges and exits,
 * and the short routines that pop, spawn, shrink and bounce it. Moves enter through Shift. An
 * uncommitted one goes straight to Move, which poses the card at fraction p; a committed one sets
 * the target and a clock, and Update feeds Move until the clock runs out. Awake or Initialize must
 * set trans before the card is placed. Hide clears inUse, which stops the move clock and the loops
 * of the running routines.
 */
#include "presentation/Tile.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlatformServices.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/BoardGeometry.h"
#include "game/Pellix.h"  // the session: the view pool, the board, the highest card
#include "game/Slot.h"
#include "presentation/FaceLayout.h"
#include "presentation/TileHooks.h"
#include "presentation/TileShadow.h"
#include "presentation/TwoDeeSprite.h"
#include "util/KaHelp.h"
#include "util/MagicNumbers.h"

namespace pellix {
namespace {
constexpr float kMergeLeanH = 0.075f;  // of a cell width
constexpr float kMergeStopH = 0.95f;
constexpr float kMergeLeanV = 12.5f;  // units, plain cards
constexpr float kMergeStopV = 0.925f;
constexpr float kEndingDepth = 450;
constexpr float kFinalMergeRank = 12;
constexpr float kShrinkTime = 0.1f;
constexpr float kSpawnDropAt = 0.92f;
constexpr float kViewportMargin = 0.1f;
constexpr int kMaxSpawnSteps = 64;  // a start this far out is off any screen
constexpr float kBounceHeight = 20;
constexpr float kBounceStart = 10;
constexpr float kBounceUpTime = 0.15f;
constexpr float kBounceSnap = 10;
constexpr float kBounceDownTime = 0.05f;
constexpr float kMinBounceWait = 0.1f, kMaxBounceWait = 0.3f;
constexpr int kBounceHops = 2;
// A committed move whose clock is this close to its end has ended (frame times add up with
// rounding, and a move must land exactly on its cell).
constexpr float kMoveEpsilon = 1e-5f;

bool IsMerge(MoveResult m) {
    return m == MoveResult::MERGE_SHIFT || m == MoveResult::MERGE_SQUISH;
}

// Not clamped: callers clamp t themselves where it could leave 0 to 1.
Vec3 LerpV(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// The arm pose curves: a ramp from lo to hi, and the arm width that grows with it.
float Ramp(float a, float lo, float hi) {
    return Clamp01((a - lo) / (hi - lo));
}
// Grows from 0.8 to 1.001 as a passes from lo to hi.
float Width(float a, float lo, float hi) {
    return 0.8f + 0.201f * Ramp(a, lo, hi);
}

void Pose(TwoDeeSprite* s, const std::string& texture, TwoDeeAlign ax, TwoDeeAlign ay, Vec3 pos,
          float sx, float sy) {
    // A card without this part is simply left without it.
    if (!s) return;
    s->SetTexture(texture);
    s->SetVisible(true);
    s->alignX = ax;
    s->alignY = ay;
    s->transform().localPosition = pos;
    s->scaleX = sx;
    s->scaleY = sy;
    // Last, so the texture, alignment and scale set above go out together.
    s->Commit();
}

TwoDeeSprite* FindSprite(GameObject* root, const char* name) {
    GameObject* o = root->FindDescendant(name);
    return o ? o->GetComponent<TwoDeeSprite>() : nullptr;
}
}  // namespace

void Tile::Awake() {
    trans = &transform();
    texThreeHSide = "pellix_threeMergeHSide";
    texThreeHMiddle = "pellix_threeMergeHMiddle";
    texThreeVTop = "pellix_threeMergeVTop";
    texThreeVMiddle = "pellix_threeMergeVMiddle";
    texThreeVBottom = "pellix_threeMergeVBottom";
    FindParts();
}

void Tile::FindParts() {
    container = FindSprite(gameObject(), kContainerName);
    containerTrans = container ? &container->transform() : nullptr;
    hugArmB = FindSprite(gameObject(), kHugArmBName);
    hugHandB = FindSprite(gameObject(), kHugHandBName);
    hugArmF = FindSprite(gameObject(), kHugArmFName);
    hugHandF = FindSprite(gameObject(), kHugHandFName);
}

// ---- Pool and placement ----

void Tile::Initialize(int newId) {
    slot = nullptr;
    id = newId;
    trans = &transform();
    FaceLayout* layout = FaceLayout::I();
    // Made once per card and kept for later calls. It is a sibling, not a child, so squishing the
    // card's container does not touch it.
    if (!shadow && layout && layout->shadowPrefab) {
        GameObject* copy =
            GameObject::Instantiate(layout->shadowPrefab->gameObject(), gameObject()->parent());
        copy->name = "Shadow " + std::to_string(newId);
        copy->SetActive(true);
        shadow = copy->GetComponent<TileShadow>();
    }
    if (shadow) {
        // The card may have a new parent since the shadow was made, and the shadow's local
        // position only matches the card's under the same parent.
        shadow->gameObject()->SetParent(gameObject()->parent());
        shadow->transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
    }
}

void Tile::Reuse() {
    inUse = true;
    // A bounce cut short by Hide can leave the container raised, so it is put back before the card
    // is used again.
    if (containerTrans) containerTrans->localPosition = {};
    SetContainerScale({1, 1});
}

float Tile::GetDepth(Vec3 position) const {
    const Vec3 bottomLeft = BoardGeometry::CoordsToWorld(0, 0);
    const Vec3 topRight = BoardGeometry::CoordsToWorld(BoardGeometry::kMaxGridSize - 1,
                                                       BoardGeometry::kMaxGridSize - 1);
    const float dx = KaHelp::Delerp(bottomLeft.x, topRight.x, position.x);
    const float dy = KaHelp::Delerp(bottomLeft.y, topRight.y, position.y);
    // Smaller values are nearer the viewer. Height on the board counts 20 times as much as
    // sideways position, so lower rows cover higher ones: with equal rank and no slot, the
    // top-right cell is 21 deeper than the bottom-left one.
    float depth = dx + kDepth + 20 * dy - static_cast<float>(rank);
    if (slot) depth += static_cast<float>(BoardGeometry::OneDeeMax(slot->coords));
    // Lifts a card in the final merge in front of the rest.
    if (endingPiece) depth -= kEndingDepth;
    return depth;
}

void Tile::SetPosition(Vec3 p) {
    const float depth = GetDepth(p);
    trans->localPosition = {p.x, p.y, depth};
    if (shadow) {
        // Shadows lie flat on the board behind every card; the final card's shadow stays with it.
        const float z = endingPiece ? depth + kShadowDepth : kFarthestCardDepth + kShadowDepth;
        shadow->transform().localPosition = {p.x, p.y, z};
    }
}

void Tile::SetPosition() {
    // Same place, but depth and shadow are worked out again, which is needed after rank, slot or
    // endingPiece changes.
    SetPosition(trans->localPosition);
}

void Tile::GotoCoords(Vec3 coords) {
    SetPosition(BoardGeometry::CoordsToWorld(coords.xy()));
}

void Tile::Refresh() {
    if (slot) SetSlot(slot, 0, SlotType::EMPTY);
}

Vec3 Tile::CellPosition(Vec2 coords) {
    if (Pellix* p = Pellix::I(); p && BoardGeometry::InBounds(coords)) {
        // The cell's own background is preferred, so cards line up with what is drawn; the
        // computed position serves when there is no session, cell or background.
        if (const Transform* bg = p->GetSlot(coords).sprite) return bg->localPosition;
    }
    return BoardGeometry::CoordsToWorld(coords);
}

Vec2 Tile::ContainerScale() const {
    return container ? Vec2{container->scaleX, container->scaleY} : Vec2{1, 1};
}

void Tile::SetContainerScale(Vec2 s) {
    if (!container) return;
    // Skips the Commit when nothing changed, as moves set the scale on each frame.
    if (container->scaleX == s.x && container->scaleY == s.y) return;
    container->scaleX = s.x;
    container->scaleY = s.y;
    container->Commit();
}

void Tile::HideArms() {
    for (TwoDeeSprite* s : {hugArmB, hugHandB, hugArmF, hugHandF})
        if (s) s->SetVisible(false);
}

// ---- Moves ----

void Tile::Shift(Vec2 dir, MoveResult move, float p, bool complete) {
    moveDir = dir;
    // A card without a slot works out its cell from where it stands.
    const Vec2 own = slot ? slot->coords : BoardGeometry::WorldToCoords(trans->localPosition.xy());
    // These keep their own cell as the target; an exit is measured from it and a squish returns to
    // it.
    const bool stays = move == MoveResult::SQUISH || move == MoveResult::MERGE_SQUISH ||
                       move == MoveResult::EXIT || move == MoveResult::SHRINK;
    const Vec2 target = stays ? own : BoardGeometry::Wrap(own, dir);
    if (!complete) {
        const bool survive = move == MoveResult::SHIFT || move == MoveResult::SQUISH ||
                             move == MoveResult::MERGE_SHIFT;
        Move(move, p, own, target, survive, true);
        return;
    }
    // From here on p is not used: the clock starts at its full time, and Update carries on from
    // wherever the card now stands.
    moveType = move;
    moveTimeLeft = tweaks.moveTime;
    moveTo = target;
    // Another card moving in the same turn may have claimed the old cell already, so it is only
    // emptied if it still points here.
    if (slot && slot->tile == this) slot->tile = nullptr;
    slot = nullptr;
    // Only these moves survive. The others keep a null slot, which Update passes on as survive =
    // false, so the card is hidden when its move ends.
    if (move == MoveResult::SHIFT || move == MoveResult::SQUISH ||
        move == MoveResult::MERGE_SHIFT) {
        Pellix* controller = Pellix::I();
        if (controller && BoardGeometry::InBounds(target)) {
            Slot& cell = controller->GetSlot(target);
            cell.tile = this;
            slot = &cell;
            // For a merge the face must not change yet; Update does that with Flip when it closes
            // the merge early.
            if (move != MoveResult::MERGE_SHIFT) SetSlot(&cell, 0, SlotType::EMPTY);
        }
    }
}

void Tile::Update() {
    if (!inUse || moveTimeLeft <= 0) return;
    const float half = tweaks.moveTime / 2;
    auto halfway = [&] {
        // A merge closes once less than half of its time is left. With a move time of 0.2 s and
        // frames of 0.04 s, 0.08 s remain after the third frame, and the merge ends there.
        if (moveTimeLeft <= 0 || moveTimeLeft >= half) return false;
        if (moveType == MoveResult::MERGE_SQUISH) {
            Hide();
            moveTimeLeft = 0;
            return true;
        }
        if (moveType == MoveResult::MERGE_SHIFT) {
            // Fraction 1 puts the card exactly on its cell before the face changes.
            Move(MoveResult::MERGE_SHIFT, 1, kNonCoord, moveTo, slot != nullptr, false);
            if (slot) Flip(slot->value, false);
            moveTimeLeft = 0;
            return true;
        }
        return false;
    };
    if (halfway()) return;
    moveTimeLeft -= Time::deltaTime;
    if (moveTimeLeft < kMoveEpsilon) moveTimeLeft = 0;
    const float p = tweaks.moveTime > 0 ? Clamp01(1 - moveTimeLeft / tweaks.moveTime) : 1;
    // The start is the card's present place, so each frame covers the fraction p of what is left.
    // Four equal frames give p = 0.25, 0.5, 0.75 and 1 and leave 0.75, 0.375, 0.094 and 0 of the
    // way: quick at first, then exact.
    Move(moveType, p, kNonCoord, moveTo, slot != nullptr, false);
    halfway();
}

void Tile::Move(MoveResult move, float p, Vec2 start, Vec2 end, bool survive, bool manual) {
    const Vec3 L = start == kNonCoord ? trans->localPosition : CellPosition(start);
    Vec3 T = end == kNonCoord ? L : CellPosition(end);
    const bool done = p >= 1;
    const bool finalMerge = IsMerge(move) && rank == kFinalMergeRank;
    // Set before the SetPosition calls below, because GetDepth and the shadow's depth read it.
    endingPiece = finalMerge;

    // Only the uncommitted squish is posed here. A committed one falls to the general branch
    // further down, which brings the card and its scale back to rest.
    if (move == MoveResult::SQUISH && manual) {
        // The push is measured from a fixed cell; measured from the card's present place it would
        // grow with each call.
        if (start != kNonCoord) {
            // Starts gently and speeds up: p = 0.5 gives about 0.29.
            const float e = Clamp01(1 - std::cos(p * kPi / 2));
            const float s = tweaks.squishScale;
            const float k = (1 / s - 1) / 2;
            const bool horizontal = std::abs(moveDir.x) > std::abs(moveDir.y);
            // With squishScale 1.25 and e = 1, k is -0.1, so the card is 0.8 long in the direction
            // of the push and about 1.11 wide across it.
            const float along = 1 / (1 + e * (s - 1)), across = 1 / (1 + e * k);
            const Vec2 target = horizontal ? Vec2{along, across} : Vec2{across, along};
            SetContainerScale(Vec2{1, 1} + (target - Vec2{1, 1}) * e);
            FitNumber(1 - 0.02f * e);
            SetPosition(L + Vec3(moveDir * tweaks.squishDistInternal) * e);
        }
    } else if (move == MoveResult::EXIT) {
        const bool horizontal = std::abs(moveDir.x) > std::abs(moveDir.y);
        const float dist = static_cast<float>(horizontal ? tweaks.exitDistH : tweaks.exitDistV);
        // The exit is measured from the cell the card leaves, so it ends the same distance out
        // however the frames fall.
        const Vec3 from = end == kNonCoord ? L : T;
        SetPosition(LerpV(L, from + Vec3(moveDir * dist), Clamp01(p)));
    } else if (move == MoveResult::SHRINK) {
        SetContainerScale({1 - p, 1 - p});
    } else if (end != kNonCoord) {
        Vec2 d = moveDir;
        // The card that waits to be joined looks towards the one coming in, against the direction
        // of the move.
        if (move == MoveResult::MERGE_SQUISH) d = -d;
        const bool horizontal = std::abs(d.x) > std::abs(d.y);
        float pp = p;
        if (manual && IsMerge(move)) {
            if (horizontal) {
                // Both cards of the pair lean along the move, but the cap stops them just short:
                // at p = 1 the waiting card has moved 0.075 * 0.95, about 0.071 of a slot width.
                T += Vec3(moveDir *
                          (static_cast<float>(BoardGeometry::kSlotWidth) * kMergeLeanH * p));
                pp = std::min(p, kMergeStopH);
            } else if (rank == 0) {
                T += Vec3(moveDir * (kMergeLeanV * std::min(p, kMergeStopV)));
                pp = std::min(p, kMergeStopV);
            } else if (d.y < 0) {
                T += Vec3(0, faceHeight * 0.5f * p, 0);
            }
        }
        const float r = Clamp01(pp);
        const Vec3 pos = LerpV(L, T, r);
        SetPosition(pos);
        const Vec2 sc = ContainerScale();
        SetContainerScale(sc + (Vec2{1, 1} - sc) * r);
        FitNumber(1);
        // Puts the upper card, or the moving one in a sideways merge, in front by taking the depth
        // of a point two slots lower. It has to follow SetPosition, which sets z as well.
        if (IsMerge(move) && rank >= 1 &&
            (d.y < 0 || (move == MoveResult::MERGE_SHIFT && horizontal))) {
            trans->localPosition.z =
                GetDepth(L - Vec3(0, 2 * static_cast<float>(BoardGeometry::kSlotHeight), 0));
        }
        // Only the moving card has arms, since the one it joins does not survive.
        if (IsMerge(move) && rank == 0 && survive && !flipping) {
            PoseArms(pos, T, horizontal, d.x, d.y);
        } else {
            HideArms();
        }
    }

    if (finalMerge) {
        const float c = Clamp01(p);
        const Vec3 where = move == MoveResult::MERGE_SQUISH ? trans->position() : Vec3(0, 0, 0);
        TileHooks::Ending().SetProgress(c, where);
        SetBlackness(c);
    }

    // An uncommitted pose never hides the card or touches its slot, even at p = 1, so it can still
    // be taken back.
    if (done && !manual) {
        if (!survive) {
            Hide();
        } else if (!IsMerge(move) && slot) {
            SetSlot(slot, 0, SlotType::EMPTY);
        }
    }
}

void Tile::FitNumber(float h) {
    if (!num) return;
    const Vec2 c = ContainerScale();
    // Ranks above 12 get digits at half size.
    const float l = rank > 12 ? 0.5f : 1.0f;
    // Swapping the container's axes keeps the digits' proportions under its squish.
    const float sx = numBaseScale.x * h * l * c.y, sy = numBaseScale.y * h * l * c.x;
    if (num->scaleX == sx && num->scaleY == sy) return;
    num->scaleX = sx;
    num->scaleY = sy;
    num->Commit();
}

void Tile::PoseArms(Vec3 position, Vec3 target, bool horizontal, float dx, float dy) {
    const float size =
        static_cast<float>(horizontal ? BoardGeometry::kSlotWidth : BoardGeometry::kSlotHeight);
    // Closeness to the target: 0 at a full slot away or more, 1 on arrival. The arm curves below
    // run on this, not on time, so the arms draw back if the card does.
    const float a = 1 - Clamp01((position - target).xy().Magnitude() / size);
    using A = TwoDeeAlign;
    const float z = kFrontArmDepth;
    if (horizontal) {
        const float c = Ramp(a, 0.15f, 0.3f);
        Pose(hugHandF, texThreeHSide, A::POSITIVE, A::CENTER, {52 * dx, 5.33f, z}, -1.08f * c * dx,
             1);
        Pose(hugArmF, texThreeHMiddle, A::POSITIVE, A::CENTER, {(51 - 8 * c) * dx, 5.33f, z},
             -1.05f * Ramp(a, 0.25f, 1) * dx, 1);
        // The far hand slides across as the cards close in: at a = 0.65, x is (51 - 20 - 41.5) *
        // dx = -10.5 * dx.
        Pose(hugArmB, texThreeHSide, A::POSITIVE, A::CENTER,
             {(51 - 20 * c - 83 * Ramp(a, 0.3f, 1)) * dx, 5.33f, z}, 1.05f * c * dx, 1);
        return;
    }
    // The last hand only opens over the final 7.5 percent of the way.
    const float close = Ramp(a, 0.925f, 1);
    if (dy >= 0) {
        const float h = Ramp(a, 0.12f, 0.3f);
        const float w = Width(a, 0.12f, 0.19f);
        Pose(hugHandF, texThreeVTop, A::CENTER, A::NEGATIVE, {0, 81.5f, z}, w, h);
        Pose(hugArmF, texThreeVMiddle, A::CENTER, A::POSITIVE, {0, 81.5f - 15 * h, z}, w,
             -1.08f * Ramp(a, 0.2f, 1));
        const Vec3 armB{0, 81.5f - 122 * Ramp(a, 0.28f, 1) - 30 * h, z};
        Pose(hugArmB, texThreeVTop, A::CENTER, A::NEGATIVE, armB, w, -h);
        // One unit nearer in z than the arm it ends, so the hand covers the arm.
        Pose(hugHandB, texThreeVBottom, A::CENTER, A::POSITIVE, armB - Vec3(0, close, 1),
             Width(a, 0.925f, 0.95f), close);
    } else {
        const float g = Ramp(a, 0.24f, 1);
        const float h = Ramp(a, 0.12f, 0.24f);
        const float w = Width(a, 0.12f, 0.15f);
        Pose(hugHandF, texThreeVTop, A::CENTER, A::POSITIVE, {0, -59 + 120 * g, z}, w, h);
        Pose(hugArmF, texThreeVMiddle, A::CENTER, A::POSITIVE, {0, -56 + 120 * g, z}, w,
             -1.08f * Ramp(a, 0.2f, 1));
        const Vec3 armB{0, -57 + 10 * g, z};
        Pose(hugArmB, texThreeVTop, A::CENTER, A::POSITIVE, armB, w, -h);
        Pose(hugHandB, texThreeVBottom, A::CENTER, A::POSITIVE, armB - Vec3(0, close + 22, 1),
             Width(a, 0.925f, 0.95f), close);
    }
}

// ---- Face hooks ----

void Tile::SetSlot(Slot* /*newSlot*/, int /*rigVal*/, SlotType /*rigType*/) {}
void Tile::MakeGold(bool /*highest*/, bool /*force*/) {}
void Tile::Flip(int /*otherValue*/, bool /*setDead*/) {}
bool Tile::PlayAnimation(const std::string& /*aniName*/, float /*timeScale*/, bool /*flip*/) {
    return true;
}
void Tile::SetupAnimation(const std::string& /*aniName*/, bool /*flip*/) {}
void Tile::GotoAnimationP(float /*p*/) {}
void Tile::SetBlackness(float /*p*/) {}

void Tile::Hide() {
    // The slot pointer is left as it is, so a card hidden outside a move may still refer to its
    // cell.
    inUse = false;
    SetPosition(Vec3(MagicNumbers::kVeryFarAway));
    SetContainerScale({1, 1});
    moveTimeLeft = 0;
    moveType = MoveResult::SQUISH;
    moveTo = kNonCoord;
    endingPiece = false;
}

// ---- Animations ----

void Tile::Appear(float scaleMod) {
    StartRoutine(AppearCo(scaleMod));
}

Routine Tile::AppearCo(float scaleMod) {
    float t = 0;
    while (inUse && t < tweaks.appearTime) {
        t += Time::deltaTime;
        const float f = tweaks.appearTime > 0 ? Clamp01(t / tweaks.appearTime) : 1;
        const float s = KaHelp::Blerp(0, 1, f, 0, tweaks.bounceAmnt, 0, 0.7f) * scaleMod;
        SetContainerScale({s, s});
        co_await NextFrame();
    }
}

void Tile::AppearDelay(float delay) {
    // Hidden at once, so the card is not seen at full size during the wait.
    SetContainerScale({0, 0});
    StartRoutine(AppearDelayCo(delay));
}

Routine Tile::AppearDelayCo(float delay) {
    co_await WaitSeconds(delay);
    co_await AppearCo(1);
}

void Tile::Shrink() {
    StartRoutine(ShrinkCo());
}

Routine Tile::ShrinkCo() {
    if (shadow) shadow->transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
    float t = 0;
    // If the card is hidden by something else meanwhile, the loop ends without passing it to
    // HideTile again.
    while (inUse) {
        t += Time::deltaTime;
        // Fast first, then slower: halfway through, the sine is 0.71 and the scale is down to
        // 0.29.
        const float s = std::sin(Clamp01(t / kShrinkTime) * kPi / 2);
        SetContainerScale({1 - s, 1 - s});
        if (t >= kShrinkTime) {
            Pellix::HideTile(this);
            break;
        }
        co_await NextFrame();
    }
}

void Tile::Spawn(Vec2 dir) {
    StartRoutine(SpawnCo(dir));
}

Routine Tile::SpawnCo(Vec2 dir) {
    // The card must already stand on its final cell, because the flight's end is read from there.
    const Vec3 end = trans->localPosition;
    const Vec3 step = Vec3(dir * static_cast<float>(tweaks.exitDist));
    Vec3 start = end - step;
    if (const Camera* cam = Camera::main()) {
        const int w = std::max(Platform::ScreenWidth(), 1),
                  h = std::max(Platform::ScreenHeight(), 1);
        const Transform* board = trans->parent();
        auto inside = [&](Vec3 local) {
            // Local positions are relative to the parent, so they go through it before the camera
            // test.
            const Vec3 world = board ? board->TransformPoint(local) : local;
            const Vec2 px = cam->WorldToScreen(world, w, h);
            const float vx = px.x / w, vy = 1 - px.y / h;
            return vx > -kViewportMargin && vx < 1 + kViewportMargin && vy > -kViewportMargin &&
                   vy < 1 + kViewportMargin;
        };
        // Moves the start further back until it is off the screen with a tenth to spare. A zero
        // step could never get there and is not tried.
        for (int i = 0; i < kMaxSpawnSteps && step.xy().SqrMagnitude() > 0 && inside(start); ++i)
            start -= step;
    }
    SetPosition(start);
    SetContainerScale({1, 1});
    float t = 0;
    while (inUse && t < tweaks.moveTime) {
        t += Time::deltaTime;
        const float f = tweaks.moveTime > 0 ? Clamp01(t / tweaks.moveTime) : 1;
        Vec3 pos = LerpV(start, end, f);
        // The card flies in with its height offset by tileDrop and settles in the last 8 percent
        // of the time, 0.02 s of a 0.25 s move.
        if (f < kSpawnDropAt) pos.y += tweaks.tileDrop;
        SetPosition(pos);
        co_await NextFrame();
    }
    SetContainerScale({1, 1});
}

void Tile::Bounce() {
    if (TileHooks::Ending().IsLocked()) return;
    bouncing = true;
    // The newest bounce owns the card from the moment it is asked for, so an older one still
    // waiting to start never hops.
    StartRoutine(BounceCo(++bounceId));
}

Routine Tile::BounceCo(int myId) {
    co_await WaitSeconds(Random::Range(kMinBounceWait, kMaxBounceWait));
    auto cancelled = [&] { return !inUse || bounceId != myId; };
    if (cancelled() || !containerTrans) {
        // Only the newest bounce may clear the flag; an older one doing so would report the newer
        // as finished.
        if (bounceId == myId) bouncing = false;
        co_return;
    }
    for (int hop = 0; hop < kBounceHops; ++hop) {
        containerTrans->localPosition = {0, kBounceStart, 0};
        for (float t = 0; t < kBounceUpTime; t += Time::deltaTime) {
            Vec3& p = containerTrans->localPosition;
            // Each frame covers a share of the height left: at 60 frames per second a sixth, so
            // the first step goes from 10 to about 11.7.
            p = LerpV(p, Vec3(0, kBounceHeight, 0), Clamp01(Time::deltaTime * kBounceSnap));
            co_await NextFrame();
            if (cancelled()) {
                if (bounceId == myId) bouncing = false;
                co_return;
            }
        }
        TileHooks::Sound().PlayBip();
        for (float t = 0; t < kBounceDownTime;) {
            t += Time::deltaTime;
            // The fall is timed from the full height, wherever the rise stopped, so it ends
            // exactly at zero.
            containerTrans->localPosition =
                LerpV(Vec3(0, kBounceHeight, 0), Vec3(), Clamp01(t / kBounceDownTime));
            co_await NextFrame();
            if (cancelled()) {
                if (bounceId == myId) bouncing = false;
                co_return;
            }
        }
    }
    containerTrans->localPosition = {};
    bouncing = false;
}

}  // namespace pellix
