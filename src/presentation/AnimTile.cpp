/*
 * Dresses one card from its value and moves its parts. SetValue turns the value into a rank and
 * lays the sprites out from that rank's FaceLayout data; SetSprite then picks the pupils, body and
 * colours for the gold, dead or normal state, so it follows SetValue. oldV remembers the value
 * last laid out, and -1 forces the next SetValue to rebuild. The flip coroutine squeezes the
 * pivot, swaps the value at the midpoint and opens it again, while Update only blinks the eyes
 * after the base class has had its turn.
 */
#include "presentation/AnimTile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/BoardGeometry.h"
#include "game/Pellix.h"  // the session: the view pool, the board, the highest card
#include "game/Slot.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TileHooks.h"
#include "presentation/TileShadow.h"
#include "presentation/TwoDeeAnimation.h"
#include "presentation/TwoDeeSprite.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
constexpr const char* kEdgeTexture = "pellix_cardThickness";
constexpr const char* kShadowTexture = "pellix_card_shadow";
constexpr const char* kShadowDeadTexture = "pellix_card_shadow_dead";
// The faces of the two cards without a rank, alive and dead.
constexpr std::string_view kRankFaceTextures[2][2] = {{"pellix_rankA", "pellix_rankAdead"},
                                                      {"pellix_rankB", "pellix_rankBdead"}};
constexpr const char* kFinalCardAtlas = "PellixAtlasPre";
constexpr const char* kFinalCardTexture = "end_finalCard";
// The final card's picture is a whole card drawn large for the finale (160 x 220 units); on the
// board it covers the body exactly.
constexpr Vec3 kFinalCardPosition{0, 0, 0};
// Brings the picture's 220 units of height down to 140, and its 160 of width to about 102.
constexpr float kFinalCardScale = 140.0f / 220.0f;
constexpr float kEdgeHalfSpan = 50;  // the edge sweeps across the card's width
constexpr float kEdgeDepth = 10;
constexpr float kPupilReach = 49;  // a glancing pupil slides to the card's side
constexpr float kPupilFadeFrom = 0.95f;
// Indices 0 to 3 of `sprites` are the body, the number and the two pupils; this must match the
// order built in FindParts.
constexpr int kFirstItemSprite = 4;
constexpr int kTrailingSprites = 5;  // four arm sprites and the edge

// Null when the object is missing or carries no sprite; callers keep the null and test for it.
TwoDeeSprite* FindSprite(GameObject* root, const std::string& name) {
    GameObject* o = root->FindDescendant(name);
    return o ? o->GetComponent<TwoDeeSprite>() : nullptr;
}

void SetColor(TwoDeeSprite* s, Color c) {
    if (!s) return;
    s->color = c;
    s->Commit();
}
}  // namespace

void AnimTile::FindParts() {
    Tile::FindParts();
    GameObject* root = gameObject();
    pivot = FindSprite(root, kPivotName);
    face = FindSprite(root, kFaceName);
    back = FindSprite(root, kBackName);
    num = FindSprite(root, kNumName);
    pupilL = FindSprite(root, kPupilLName);
    pupilR = FindSprite(root, kPupilRName);
    thickness = FindSprite(root, kThicknessName);
    faceAnim = face ? face->gameObject()->GetComponent<TwoDeeAnimation>() : nullptr;
    // SetValue addresses this list by position: four fixed parts, then the items, then five
    // trailing sprites. Missing parts stay in as null so that the positions hold.
    sprites = {back, num, pupilL, pupilR};
    std::vector<TwoDeeSprite*> items;
    // Items are numbered from 0 without a gap; the first missing number ends the search.
    for (int i = 0;; ++i) {
        TwoDeeSprite* item = FindSprite(root, kItemName + std::to_string(i));
        if (!item) break;
        items.push_back(item);
    }
    sprites.insert(sprites.end(), items.begin(), items.end());
    sprites.insert(sprites.end(), {hugArmB, hugHandB, hugArmF, hugHandF, thickness});
    numSprites = static_cast<int>(sprites.size());
    // The container scales the whole card, the pivot squeezes the face side during a flip (the
    // edge stays outside it, since it is what shows while the face is squeezed away).
    if (container) {
        // Emptied first, so that finding the parts again does not list a child twice.
        container->children.clear();
        for (TwoDeeSprite* s : {pivot, thickness})
            if (s) container->children.push_back(s);
    }
    if (pivot) {
        pivot->children.clear();
        for (TwoDeeSprite* s : {face, back, num, pupilL, pupilR})
            if (s) pivot->children.push_back(s);
        for (TwoDeeSprite* s : items) pivot->children.push_back(s);
    }
}

void AnimTile::Awake() {
    Tile::Awake();
    InitTextures();
}

void AnimTile::OnEnable() {
    // 0 means not subscribed; a second enable without a disable in between must not add a second
    // handler.
    if (paletteHandler_ != 0) return;
    paletteHandler_ = PaletteSwapper::PaletteSwapped.Add([this](PaletteType) {
        InitTextures();
        // Pictures set by index belong to the old atlas; the look is rebuilt by name.
        if (oldV > 0) {
            // The value is saved before oldV is cleared, because SetValue returns early when the
            // two are equal.
            const int v = oldV;
            oldV = -1;
            SetValue(v);
            SetSprite();
        }
        RefreshColors();
    });
}

void AnimTile::OnDisable() {
    if (paletteHandler_ != 0) PaletteSwapper::PaletteSwapped.Remove(paletteHandler_);
    paletteHandler_ = 0;
}

void AnimTile::InitTextures() {
    const int atlas = FaceLayout::GetAtlasIndex();
    auto adopt = [atlas](TwoDeeSprite* s) {
        // Sprites already in the palette's atlas are left alone.
        if (s && s->atlasIndex() != atlas) s->SetAtlas(atlas);
    };
    adopt(container);
    adopt(pivot);
    adopt(face);
    for (TwoDeeSprite* s : sprites) adopt(s);
    // The container and the pivot only carry their children; they show nothing themselves.
    for (TwoDeeSprite* s : {container, pivot})
        if (s) s->SetTexture(kEdgeTexture);
    if (thickness) {
        // Centred on both axes, so the position PlaceEdge gives is the middle of the edge.
        thickness->alignX = TwoDeeAlign::CENTER;
        thickness->alignY = TwoDeeAlign::CENTER;
        thickness->SetTexture(kEdgeTexture);
        thickness->Commit();
    }
    for (TwoDeeSprite* s : {hugArmB, hugHandB, hugArmF, hugHandF})
        if (s) s->alignX = TwoDeeAlign::POSITIVE;
    if (faceAnim) faceAnim->Clear();
}

void AnimTile::Reuse() {
    isDead = false;
    isGold = false;
    burnt = false;
    // Without this a card that last showed 3 and is used again as 3 would skip its layout in
    // SetValue.
    oldV = -1;
    Tile::Reuse();
}

// ---- Look ----

const FaceLayout::FaceData& AnimTile::GetData() const {
    // Static because the function returns a reference. It stands in for cards without a rank and
    // for the final card; a rank above kRankCount but below kFinalRank borrows the last rank's
    // data.
    static const FaceLayout::FaceData kAbsent;
    if (rank < 1 || rank >= kFinalRank) return kAbsent;
    const FaceLayout::FaceData* d = FaceLayout::Data(std::min(rank, FaceLayout::kRankCount));
    return d ? *d : kAbsent;
}

// Applies one layout entry to one sprite. An entry that does not exist only hides it. With isFace
// set the current picture stays, since only placement is wanted; a dead card's items take the
// "_dead" variant of their texture.
void AnimTile::OwnData(TwoDeeSprite* sprite, const FaceLayout::LayoutData& data, bool isFace,
                       bool flip, bool item) {
    if (!sprite) return;
    sprite->SetVisible(data.exists);
    if (!data.exists) return;
    if (item && isDead) {
        sprite->SetTexture(data.sprite + "_dead");
    } else if (!isFace) {
        sprite->SetTexture(data.sprite);
    }
    Vec3 p = data.position;
    // Mirroring needs both the position and the scale negated: x 12 with scale 1 becomes x -12
    // with scale -1.
    if (flip) p.x = -p.x;
    sprite->transform().localPosition = p;
    sprite->scaleX = flip ? -data.scaleX : data.scaleX;
    sprite->scaleY = data.scaleY;
    sprite->alignX = data.alignX;
    sprite->alignY = data.alignY;
    sprite->Commit();
}

void AnimTile::SetSlot(Slot* newSlot, int rigVal, SlotType rigType) {
    // The old slot is released only if it still points here; another tile may have claimed it
    // since.
    if (slot && slot->tile == this) slot->tile = nullptr;
    // A different tile in the new slot is shrunk and unlinked before this one takes its place, so
    // a slot never refers to two tiles.
    if (newSlot && newSlot->tile && newSlot->tile != this) {
        if (auto* other = dynamic_cast<Tile*>(newSlot->tile)) other->Shrink();
        newSlot->tile = nullptr;
    }
    slot = newSlot;
    int v = 0;
    if (slot) {
        slot->tile = this;
        // A slot of another type links the card but leaves its look unchanged.
        if (slot->type != SlotType::NUMBER) return;
        v = slot->value;
    } else {
        // Without a slot the card can still be dressed by a rigged value, provided it is not 0 and
        // the type is EMPTY or NUMBER.
        if (rigVal == 0 || (rigType != SlotType::EMPTY && rigType != SlotType::NUMBER)) return;
        v = rigVal;
    }
    SetValue(v);
    SetSprite();
}

// Does nothing for the value already shown; a caller that needs a rebuild sets oldV to -1 first.
void AnimTile::SetValue(int v) {
    if (v == oldV) return;
    // While the ending is locked and has not ended, SetBlackness keeps the darker value, so the
    // card stays dark despite the 0.
    if (blackP > 0) SetBlackness(0);
    // The final card takes its body from another atlas. The body must return to the palette's
    // atlas before the layout below names a texture in it.
    if (resetAtlas && back) {
        back->SetAtlas(FaceLayout::GetAtlasIndex());
        resetAtlas = false;
    }
    if (v == 1 || v == 2) {
        rank = 0;
        nonrank = v;
        isGold = false;
        // The face is not in `sprites`, so it is the one part left to show. It borrows the place
        // of rank 1's body, and SetSprite then gives it its own picture.
        for (int i = 0; i < numSprites; ++i)
            if (sprites[i]) sprites[i]->SetVisible(false);
        if (const FaceLayout::FaceData* first = FaceLayout::Data(1)) {
            OwnData(face, first->back, false, false, false);
        }
    } else {
        rank = BoardGeometry::GetRank(v);
        nonrank = 0;
        const FaceLayout::FaceData& d = GetData();
        OwnData(face, d.face, true, false, false);
        OwnData(back, d.back, false, false, false);
        OwnData(num, d.num, false, false, false);
        numBaseScale = {d.num.scaleX, d.num.scaleY};
        OwnData(pupilL, d.pupilL, false, false, false);
        OwnData(pupilR, d.pupilR, false, false, false);
        int next = kFirstItemSprite;
        for (const FaceLayout::LayoutData& item : d.items) {
            // Stops before the arms and the edge. With three item sprites the list holds 12, so
            // items may fill indices 4, 5 and 6 and end at 7.
            if (next >= numSprites - kTrailingSprites) break;
            // `next` moves only for items that exist: if the first and third do, they fill indices
            // 4 and 5.
            if (item.exists) OwnData(sprites[next++], item, false, false, true);
        }
        // Hides the unused items and also the arms and the edge, which follow them in the list.
        for (int i = next; i < numSprites; ++i)
            if (sprites[i]) sprites[i]->SetVisible(false);
        if (rank >= kFinalRank) {
            if (back) {
                back->SetTexture(kFinalCardAtlas, kFinalCardTexture);
                back->transform().localPosition = kFinalCardPosition;
                back->scaleX = back->scaleY = kFinalCardScale;
                // The absent layout applied above may have hidden the body, so it is shown again
                // explicitly.
                back->SetVisible(true);
                back->Commit();
            }
            resetAtlas = true;
            numColor = Color::White();
        } else {
            numColor = Color::Black();
        }
        if (num) {
            num->color = numColor;
            num->Commit();
        }
    }
    if (faceAnim) faceAnim->Clear();
    setupRank_ = -1;
    oldV = v;
    // Set to now, so a living ranked card updated within kBlinkDuration blinks once straight away,
    // before the random pauses begin.
    nextBlink = Time::realtimeSinceStartup();
    blinking = false;
    ShowRestFace();
}

void AnimTile::ShowRestFace() {
    if (!faceAnim || rank < 1 || rank > FaceLayout::kRankCount) return;
    // Shows the face at progress 0 without playing it. SetupAnimation must come first, since it
    // supplies the name and frame count.
    SetupAnimation(isDead ? "dead" : "idle", false);
    faceAnim->GotoP(0);
}

float AnimTile::FaceHeightOf(const std::string& backType) {
    static const std::pair<const char*, float> kHeights[] = {
        {"pellix_ranks123", 40}, {"pellix_ranks456", 63}, {"pellix_ranks78", 82},
        {"pellix_rank9", 100},   {"pellix_rank10", 122},  {"pellix_rank11", 155},
        {"pellix_rank12", 0}};
    for (const auto& [name, height] : kHeights)
        if (backType == name) return height;
    // Rank 12 is listed with 0 and passes quietly; an unlisted name also gives 0 but leaves a
    // warning.
    Log::Warning("UNFOUND FACE: " + backType);
    return 0;
}

void AnimTile::SetPupils(int texture) {
    if (texture < 0) return;
    for (TwoDeeSprite* p : {pupilL, pupilR}) {
        if (!p) continue;
        // A texture index means something only within its atlas, so the atlas is switched before
        // the index is used.
        if (p->atlasIndex() != FaceLayout::atlasIndex) p->SetAtlas(FaceLayout::atlasIndex);
        p->SetTexture(texture);
    }
}

void AnimTile::SetSprite() {
    if (shadow && shadow->sprite)
        shadow->sprite->SetTexture(isDead ? kShadowDeadTexture : kShadowTexture);
    if (rank == 0 || rank >= kFinalRank) {
        if (face) {
            face->color = Color::White();
            // Value 1 takes the first row and value 2 the second; the column is the dead state, so
            // a dead 2 shows "pellix_rankBdead".
            face->SetTexture(kRankFaceTextures[nonrank == 1 ? 0 : 1][isDead ? 1 : 0]);
            face->Commit();
        }
        if (faceAnim) faceAnim->Clear();
        faceHeight = 0;
        RefreshColors();
        return;
    }
    const FaceLayout::FaceData& d = GetData();
    FaceLayout::GetAtlasIndex();  // indices follow the palette's atlas
    int pupil = d.pupilNormal, body = d.backNormal;
    // Gold is tested before dead, and it changes only the pupils: the body keeps its normal
    // picture.
    if (isGold) {
        pupil = d.pupilGold;
    } else if (isDead) {
        pupil = d.pupilDead;
        body = d.backDead;
    }
    SetPupils(pupil);
    blinking = false;
    if (back && body >= 0) {
        if (back->atlasIndex() != FaceLayout::atlasIndex) back->SetAtlas(FaceLayout::atlasIndex);
        back->SetTexture(body);
    }
    if (num) {
        num->color = numColor;
        num->Commit();
    }
    RefreshColors();
    faceHeight = FaceHeightOf(d.backType);
}

void AnimTile::RefreshColors() {
    if (num) {
        Color c = isGold ? PaletteColors::GetColor(PellixColor::COLOR_HIGHCARD) : numColor;
        // The number keeps its present opacity, so a recolouring does not undo a fade.
        c.a = num->color.a;
        num->color = c;
        num->Commit();
    }
    if (shadow) SetColor(shadow->sprite, Color::White());
}

void AnimTile::MakeGold(bool highest, bool force) {
    // Rank 1 turns gold only when forced, and noGold overrules even that.
    isGold = highest && !Pellix::noGold && (force || rank > 1);
    SetSprite();
}

void AnimTile::SetBlackness(float p) {
    // During a locked ending that has not ended, a card can only get darker: with blackP at 0.6, a
    // call with 0.2 leaves it at 0.6.
    if (TileHooks::Ending().IsLocked() && !TileHooks::Ending().HasEnded()) p = std::max(p, blackP);
    blackP = p;
    const float a = Clamp01(p);
    const Color ink = Color::Black();
    auto darken = [a, ink](Color base) { return Color::Lerp(base, ink, a); };
    for (int i = 0; i < numSprites; ++i) {
        if (!sprites[i]) continue;
        // The number darkens from the high card colour, the other parts from white, whether or not
        // the card is gold.
        const Color base = sprites[i] == num ? PaletteColors::GetColor(PellixColor::COLOR_HIGHCARD)
                                             : Color::White();
        SetColor(sprites[i], darken(base));
    }
    const Color dim{1 - a, 1 - a, 1 - a, 1};
    SetColor(face, dim);
    if (shadow) SetColor(shadow->sprite, dim);
}

// ---- Per frame: the move, then blinking ----

void AnimTile::Update() {
    if (!inUse) return;
    Tile::Update();
    // Dead, gold, rankless and final cards do not blink, and leaving here also means they ask for
    // no wake-up.
    if (isDead || isGold || rank < 1 || rank >= kFinalRank) return;
    const FaceLayout::FaceData& d = GetData();
    const double now = Time::realtimeSinceStartup();
    // Tested first, so a frame that arrives after the whole blink has passed opens the eyes and
    // plans the next one without closing them late.
    if (now > nextBlink + kBlinkDuration) {
        SetPupils(d.pupilNormal);
        nextBlink = now + Random::Range(kMinBlinkTime, kMaxBlinkTime);
        blinking = false;
    } else if (now > nextBlink && !blinking) {
        SetPupils(d.pupilBlink);
        blinking = true;
    }
    // The eyes close and open on the clock: an idle window wakes for them.
    Engine::ChangeDueAt(blinking ? nextBlink + kBlinkDuration : nextBlink);
}

// ---- Face animations ----

void AnimTile::SetupAnimation(const std::string& aniName, bool flip) {
    // Prepares an animation without starting it: it places the face, builds the name and sets the
    // frame count. PlayAnimation, ShowRestFace and AttachAudio go through here before they use
    // faceAnim.
    if (!faceAnim) return;
    if (rank < 1 || rank > FaceLayout::kRankCount) {
        faceAnim->Stop();
        return;
    }
    const FaceLayout::FaceData& d = GetData();
    int layout = FaceLayout::GetLayoutIndex(aniName);
    int anim = FaceLayout::GetAnimationIndex(aniName);
    if (layout < 0 || anim < 0) {
        // An unknown name borrows the layout and frame count of "idle", which keeps the indices
        // used below from being negative.
        Log::Warning("UNKNOWN FACE ANIMATION: " + aniName);
        layout = FaceLayout::GetLayoutIndex("idle");
        anim = FaceLayout::GetAnimationIndex("idle");
    }
    flipped = flip;
    setupName_ = aniName;
    setupRank_ = rank;
    OwnData(face, d.allLayouts[layout], true, flip, false);
    // Written in place (the name's room is made once, on Awake): a card starting to speak
    // allocates nothing.
    std::string& name = faceAnim->animationName;
    // Rank 7 with "idle" gives "ani_rank7_idle".
    name.assign("ani_rank");
    name += std::to_string(rank);
    name += '_';
    name += aniName;
    faceAnim->numFrames = d.frames.allData[anim];
}

bool AnimTile::PlayAnimation(const std::string& aniName, float timeScale, bool flip) {
    if (!faceAnim) return false;
    if (rank < 1 || rank > FaceLayout::kRankCount) {
        faceAnim->Stop();
        return false;
    }
    if (flip != flipped) faceAnim->Clear();
    // Lets callers repeat the same request without restarting it. lastAnimation is compared too,
    // because SetupAnimation alone already records the name and rank though nothing has been
    // played.
    if (setupName_ == aniName && setupRank_ == rank && flip == flipped &&
        faceAnim->lastAnimation == faceAnim->animationName && faceAnim->timeScale == timeScale)
        return true;  // already started
    SetupAnimation(aniName, flip);
    faceAnim->Play(timeScale);
    return true;
}

void AnimTile::GotoAnimationP(float p) {
    if (!faceAnim) return;
    // Only moves within the animation prepared last; it does not choose one.
    if (rank < 1 || rank > FaceLayout::kRankCount) {
        faceAnim->Stop();
        return;
    }
    faceAnim->GotoP(p);
}

void AnimTile::AttachAudio(AudioSource* source) {
    if (!faceAnim || rank < 1 || rank > FaceLayout::kRankCount) return;
    SetupAnimation("noise", false);
    faceAnim->AttachAudio(source);
}

const std::string& AnimTile::GetAnimation() const {
    static const std::string kNone;
    return faceAnim ? faceAnim->animationName : kNone;
}

float AnimTile::GetP() const {
    return faceAnim ? faceAnim->GetP() : 0;
}

int AnimTile::GetFacing() const {
    // OwnData negates scaleX for a flipped face, so the sign tells the direction; a card without a
    // face counts as facing right way round, 1.
    return face && face->scaleX < 0 ? -1 : 1;
}

bool AnimTile::IsPlaying() const {
    return faceAnim && faceAnim->isPlaying();
}

// Negative `which` slides the left pupil out, positive the right one, and 0 sends both outwards.
// Positions are computed from the layout's home positions on each call, so repeated calls do not
// drift.
void AnimTile::MovePupil(int which, float p) {
    if (rank < 1 || rank > FaceLayout::kRankCount || !pupilL || !pupilR) return;
    const FaceLayout::FaceData& d = GetData();
    // The slide's input is used up at p = 1/3; beyond that it stays at its end.
    const float s = KaHelp::Smooth(Clamp01(3 * p), 1);
    const float g = rank == 6 ? 0.25f : 0.5f;
    // Opaque up to 0.95 of the slide, then linear to clear at 1: s = 0.975 gives 0.5.
    const float fade = Clamp01(1 - (s - kPupilFadeFrom) / (1 - kPupilFadeFrom));
    const Vec3 homeL = d.pupilL.position, homeR = d.pupilR.position;
    auto lerp = [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; };
    Vec3 posL = homeL, posR = homeR;
    float alphaL = 1, alphaR = 1;
    if (which < 0) {
        posL = lerp(homeL, {-kPupilReach, homeL.y, homeL.z}, s);
        alphaL = fade;
        // The other pupil follows towards the first one's home, not its moving position. With
        // homes at 20 and -20, s = 1 and g = 0.5 it ends at 0; rank 6 goes only a quarter of the
        // way.
        posR = lerp(homeR, homeL, s * g);
    } else if (which > 0) {
        posR = lerp(homeR, {kPupilReach, homeR.y, homeR.z}, s);
        alphaR = fade;
        posL = lerp(homeL, homeR, s * g);
    } else {
        posL = lerp(homeL, {-kPupilReach, homeL.y, homeL.z}, s);
        posR = lerp(homeR, {kPupilReach, homeR.y, homeR.z}, s);
        alphaL = alphaR = fade;
    }
    auto place = [](TwoDeeSprite* sp, Vec3 pos, float alpha) {
        // Skips the commit when nothing has changed, so holding a gaze does not rebuild the
        // sprite.
        if (sp->transform().localPosition == pos && sp->color.a == alpha) return;
        sp->transform().localPosition = pos;
        sp->color.a = alpha;
        sp->Commit();
    };
    place(pupilL, posL, alphaL);
    place(pupilR, posR, alphaR);
}

// ---- Turning over ----

void AnimTile::Flip(int otherValue, bool setDead) {
    // Returns once the routine is started; the new value appears only at the middle of the turn.
    StartRoutine(FlipCo(otherValue, setDead));
}

void AnimTile::SetPivotScale(float sx) {
    if (!pivot || pivot->scaleX == sx) return;
    pivot->scaleX = sx;
    pivot->Commit();
}

void AnimTile::PlaceEdge(bool visible, float x, float sx, float sy) {
    if (!thickness) return;
    thickness->SetVisible(visible);
    if (!visible) return;
    thickness->transform().localPosition = {x, 0, kEdgeDepth};
    thickness->scaleX = sx;
    thickness->scaleY = sy;
    thickness->Commit();
}

Routine AnimTile::FlipCo(int otherValue, bool setDead) {
    // A piece marked for the ending does not turn over: the ending takes it, the mark is cleared
    // so this happens once, and the value passed in is not used.
    if (endingPiece) {
        TileHooks::Ending().Begin(this);
        endingPiece = false;
        burnt = true;
        SetPosition();
        co_return;
    }
    flipping = true;
    // Puts the pivot and edge back to rest when the card leaves use in mid-turn; otherwise its
    // next use would start squeezed and still marked as flipping.
    auto abandon = [this] {
        SetPivotScale(1);
        PlaceEdge(false, 0, 0, 0);
        flipping = false;
    };
    // First half: the face side turns away, the edge comes round on the left.
    for (float t = 0; t < flipTime;) {
        // Time is added before the step is drawn, and Clamp01 absorbs an overshoot. With flipTime
        // at 0 neither loop runs, so nothing is divided by it and the card changes at once.
        t += Time::deltaTime;
        const float r = Clamp01(KaHelp::Smooth(t / flipTime, 1));
        SetPivotScale(1 - r);
        // The edge's height stays at 0.9 until r passes 0.5, then grows: r = 0.75 gives about
        // 0.933 and r = 1 gives 0.95. The test on r avoids dividing by zero.
        const float sy = r > 0 ? 0.9f + 0.1f * Clamp01((r - 0.5f) / r) : 0.9f;
        // At r = 0.4 the face is squeezed to 0.6, while the edge stands at x = -30 with a width
        // scale of 0.4.
        PlaceEdge(r > 0, -kEdgeHalfSpan * (1 - r), r, sy);
        co_await NextFrame();
        // The card may have been released while the routine was waiting, so this is checked after
        // each wait before anything is touched.
        if (!inUse) {
            abandon();
            co_return;
        }
    }
    // Forces a rebuild even if the value is the same. isDead must be set before SetValue, which
    // reads it for the item textures and the resting face.
    oldV = -1;
    isDead = setDead;
    SetValue(otherValue);
    SetSprite();
    if (!isDead) {
        if (!Pellix::noGold) {
            if (const Pellix* controller = Pellix::I())
                MakeGold(BoardGeometry::GetRank(otherValue) == controller->GetHighestRank(), false);
        }
        TileHooks::Sound().NoteNewCard(this);
    }
    HideArms();
    // Second half: the new face turns in, the edge leaves on the right.
    for (float t = 0; t < flipTime;) {
        t += Time::deltaTime;
        const float r = Clamp01(KaHelp::Smooth(t / flipTime, 1));
        SetPivotScale(r);
        // Runs the edge's width backwards, from 1 to 0, while its position goes on from 0 to 50.
        const float q = 1 - r;
        const float sy = q > 0 ? 0.9f + 0.1f * Clamp01((q - 0.5f) / q) : 0.9f;
        PlaceEdge(q > 0, kEdgeHalfSpan * r, q, sy);
        // The last step does not wait, so the resting state below is set in the same frame and the
        // edge does not linger.
        if (t < flipTime) {
            co_await NextFrame();
            if (!inUse) {
                abandon();
                co_return;
            }
        }
    }
    SetPivotScale(1);
    PlaceEdge(false, 0, 0, 0);
    flipping = false;
}

}  // namespace pellix
