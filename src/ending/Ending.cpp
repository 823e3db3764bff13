// The 12288 finale: arming, progress, the sequence, its closing, and the pool of small cards.
#include "ending/Ending.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/Choir.h"
#include "audio/GameSound.h"
#include "audio/KaAudio.h"
#include "audio/KaMusic.h"
#include "ending/EndingCard.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "game/Pellix.h"
#include "presentation/AnimTile.h"
#include "presentation/GameCamera.h"
#include "presentation/PaletteColors.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/SolidRect.h"
#include "presentation/TwoDeeSprite.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
constexpr const char* kAtlas = "PellixAtlasPre";
constexpr int kFinalMergeValue = 12288;
// Halving from 3072, the last value that still splits is 24, which launches 12s; a 12 is refused
// by StartSplit and ends its branch.
constexpr int kSmallestSplit = 24;    // a split of less makes no more cards
constexpr int kPauseFromHalf = 13;    // generations of this value or more pause before splitting
constexpr int kWholeCircleFrom = 17;  // from this many shares a generation spans the whole circle
constexpr int kChainFrom = 64;        // from this many shares each branch goes on alone
constexpr float kSplitScale = 0.9f, kSplitSpeed = 0.5f;
constexpr float kSplitRadiusPad = 0.2f, kSplitRadiusUnit = 110;
constexpr float kSplitJitter = 0.1f, kSplitPause = 0.8f;
constexpr float kFirstSplitShare = 8;
const Vec3 kUp{0, 1, 0};
const Vec3 kForward{0, 0, 1};  // away from the camera

constexpr int kCardRanks = 12;  // pictures of 3 to 6144
float SmoothClamped(float t) {
    return Clamp01(KaHelp::Smooth(t, 1));
}
Vec3 LerpV(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Repeats the uninstall of OnDestroy, so the registered pointer does not outlive the object.
Ending::~Ending() {
    GameSeams::Uninstall(static_cast<EndingSeam*>(this));
}

void Ending::ResetStatics() {
    isReady = isLocked = isEnding = hasEnded = false;
}

// The template is also the pool's first card, so it must exist before the pool is topped up and is
// never destroyed with the fallen ones. The overlay stays off until GetReady.
void Ending::Awake() {
    GameSeams::Install(static_cast<EndingSeam*>(this));
    // Filled by rank from 1, so SetCardFrame can index it with GetRank directly; slot 0 is not
    // filled here.
    for (int rank = 1; rank <= kCardRanks; ++rank)
        frames_[size_t(rank)] = TwoDeeSprite::GetTextureIndex(
            "end_" + std::to_string(BoardGeometry::GetValue(rank)) + "Card", kAtlas);
    finalFrame_ = TwoDeeSprite::GetTextureIndex("end_finalCard", kAtlas);
    if (cardTemplate) {
        cardTemplate->FindParts();
        endCards_.reserve(kPoolTarget + 16);
        endCards_.push_back(cardTemplate);
        if (cardTemplate->sprite) cardTemplate->sprite->SetVisible(false);
    }
    if (card) card->FindParts();
    if (overlay) overlay->SetActive(false);
    RegisterState();
}

// The state callback holds `this`, so it has to be unregistered before the object goes.
void Ending::OnDestroy() {
    StateRegistry::Unregister("ending");
    GameSeams::Uninstall(static_cast<EndingSeam*>(this));
    if (isReady) ResetStatics();
}

void Ending::RegisterState() {
    StateRegistry::Register("ending", [this] {
        nlohmann::json j;
        j["isReady"] = isReady;
        j["isLocked"] = isLocked;
        j["isEnding"] = isEnding;
        j["hasEnded"] = hasEnded;
        j["progress"] = currentP_;
        j["cards"] = cardsInFlight();
        j["launched"] = launched_;
        j["flying"] = cardFlying_;
        j["pool"] = poolSize();
        return j.dump();
    });
}

// ---- Arming and progress ----

void Ending::GetReady() {
    // A repeated call while armed changes nothing, so the progress already shown is kept. Unready
    // clears the flag for the next round.
    if (isReady) return;
    if (whiteness) {
        whiteness->color.a = 0;
        whiteness->Commit();
    }
    if (card) {
        SetCardColor(card, Color(1, 1, 1, 0));
        SetCardScale(card, 1, 1);
    }
    // Gold rays by day; by night they take the palette's highlight, which reads on the white.
    Color rays = PaletteColors::GetColor(
        PaletteSwapper::isNightMode() ? PellixColor::COLOR_HIGHLIGHT : PellixColor::COLOR_GOLD);
    rays.a = 0;
    for (TwoDeeSprite* ray : spinnerPieces) {
        ray->color = rays;
        ray->Commit();
    }
    if (overlay) overlay->SetActive(true);
    isReady = true;
    isLocked = false;
    isEnding = false;
    hasEnded = false;
    goalP_ = currentP_ = 0;
    launched_ = createdLate_ = 0;
    cardFlying_ = false;
    // Cleared here so that BeginCo waits for this round's singing and does not see the end of an
    // earlier one.
    Choir::complete = false;
    if (choir) choir->stop = false;
}

void Ending::SetP(float p, Vec3 position) {
    // While locked, progress can rise but not fall: with a goal of 0.6, a report of 0.4 leaves
    // 0.6. Unlocked, the goal follows each report either way.
    if (isLocked) p = std::max(p, goalP_);
    goalP_ = p;
    // The card that is merged into reports no position; the one moving onto it does.
    if (!(position.x == 0 && position.y == 0 && position.z == 0)) savePosition_ = position;
}

void Ending::Update() {
    if (!isReady) return;
    if (spinner) spinner->localRotation = float(Time::time) * kSpinDegreesPerSecond;
    // Eases towards the last reported goal. Once the sequence runs, BeginCo and EndCo set
    // currentP_ themselves, and easing here as well would work against them.
    if (!isEnding) {
        // The clamp keeps a long frame from overshooting: the step is at most the whole remaining
        // distance.
        currentP_ += (goalP_ - currentP_) * Clamp01(kEase * Time::deltaTime);
        ApplyP();
    }
    // StartSplit reuses free slots and adds none, so the reference stays valid even when a task
    // launches children in the middle of this loop. A child may land in a later slot and be
    // visited in the same pass; its own wakeAt then decides whether it runs.
    for (SplitTask& task : splits_)
        if (task.used && Time::time + 1e-6 >= task.wakeAt) RunSplit(task);
    // Comes after the splits, so cards they launch take their first step in the same frame.
    StepCards();
}

// Spreads the one progress value over everything that shows it: the white, the rays, the music,
// the choir and the faces on the board. EndCo runs it backwards to close, so whatever is added
// here must also look right while p falls.
void Ending::ApplyP() {
    const float p = currentP_;
    // Nothing of the overlay is drawn while it is clear.
    if (whiteness) {
        whiteness->color.a = p;
        whiteness->Commit();
        if (whiteness->gameObject()->activeSelf() != (p > 0))
            whiteness->gameObject()->SetActive(p > 0);
    }
    for (TwoDeeSprite* ray : spinnerPieces) {
        ray->color.a = p;
        ray->SetVisible(p > 0);
        ray->Commit();
    }
    if (spinner) spinner->SetPosition(savePosition_ + kForward * kSpinnerAhead);
    // The music's quieting is complete at half progress: p = 0.3 gives 0.6, and from 0.5 on it
    // stays at 1.
    KaMusic::volumeQuiet = std::min(1.0f, 2 * p);
    if (choir) choir->volume = p;
    // Every card of 3 or more looks up, wide-eyed, as far as the merge has come.
    static const std::string kLookUp = "nextV";
    if (Pellix* game = Pellix::I()) {
        for (int i = 0; i < Pellix::gridLength; ++i) {
            if (game->grid[i].value <= 2) continue;
            Tile* view = game->TileAt(i);
            if (!view) continue;
            // The animation is placed by progress, at twice p and held at 0.99 so it does not
            // reach its end. At p = 0.1 or less it rests at the start; p = 0.3 puts it at 0.6.
            if (view->PlayAnimation(kLookUp, 1, false))
                view->GotoAnimationP(p > 0.1f ? std::min(2 * p, 0.99f) : 0);
        }
    }
}

// ---- The sequence ----

void Ending::Begin() {
    if (!isReady || isEnding) return;
    // The merge has run to its end, whatever it reported last.
    goalP_ = std::max(goalP_, 1.0f);
    sequence_ = StartRoutine(BeginCo());
}

// Runs the whole finale as one routine: finish the fade, wait for the choir, turn the big card
// over, burst, rain, menu. Small cards and split tasks are not moved here but by Update, which
// keeps running while this routine waits.
Routine Ending::BeginCo() {
    Pellix::finishTime = DateTime::Now();
    isEnding = true;
    if (choir) choir->stop = true;
    doneSpinning_ = false;

    // The big card rises out of the merge, in front of everything.
    Vec3 at = savePosition_ + kUp * kBeginRise - kForward * kBeginToCamera;
    // Sets the depth outright, so the merge's own depth has no effect on the card's.
    at.z = kCardDepth;
    if (card) {
        card->trans->SetPosition(at);
        SetCardScale(card, 1, 1);
        // Black but opaque, so the card is a silhouette until the whitening step brings out its
        // picture.
        SetCardColor(card, Color(0, 0, 0, 1));
        SetCardFrame(card, kFinalValue);
    }
    if (spinner) spinner->localPosition = {0, 0, kSpinnerOnCard};

    // The easing nears the goal without quite reaching it, so the loop stops at kLockAt and the
    // next step sets exactly 1. Begin has raised the goal to at least 1; with a lower one this
    // loop might not end.
    while (currentP_ < kLockAt) {
        currentP_ += (goalP_ - currentP_) * Clamp01(kEase * Time::deltaTime);
        ApplyP();
        co_await NextFrame();
    }
    currentP_ = 1;
    ApplyP();
    // GetCard treats a hidden card as free, so hiding the template makes it available for the
    // burst.
    if (cardTemplate && cardTemplate->sprite) cardTemplate->sprite->SetVisible(false);

    // The pool grows while the choir sings out, a card a frame until it holds the whole burst;
    // without a choir there is nothing to wait for.
    for (float waited = 0; choir && !Choir::complete && waited < kChoirWaitLimit;
         waited += Time::deltaTime) {
        TopUpPool();
        co_await NextFrame();
    }
    if (choir && !Choir::complete)
        Log::Warning("The choir did not finish in time; the finale goes on without it.");
    KaAudio::Play(endingJingle ? endingJingle : GameSound::sound.endingJingle, kJingleVolume, true);

    // Without the big card the routine ends here, before the burst, the rain and the end menu.
    if (!card) co_return;
    cardFlying_ = true;
    Transform& big = *card->trans;
    // To the centre.
    const Vec3 from = big.position();
    const Vec3 centre{0, 0, from.z};
    // Time is added before it is used, so the last pass has t at or past the limit and the clamp
    // lands the card exactly on its end point. The other timed moves below work the same way.
    for (float t = 0; t < kFlyTime;) {
        t += Time::deltaTime;
        const float s = SmoothClamped(t / kFlyTime);
        big.SetPosition(LerpV(from, centre, s));
        const float k = Lerp(1, kFlyScale, s);
        SetCardScale(card, k, k);
        TopUpPool();
        co_await NextFrame();
    }
    // It turns over and shows the final card.
    for (float t = 0; t < kFlipHalf;) {
        t += Time::deltaTime;
        SetCardScale(card, kFlyScale * (1 - std::min(1.0f, KaHelp::Smooth(t / kFlipHalf, 1))),
                     kFlyScale);
        TopUpPool();
        co_await NextFrame();
    }
    // The picture is swapped while the card's width is zero, so the change itself is not seen.
    SetCardFrame(card, kFinalMergeValue);
    for (float t = 0; t < kFlipHalf;) {
        t += Time::deltaTime;
        SetCardScale(card, kFlyScale * SmoothClamped(t / kFlipHalf), kFlyScale);
        TopUpPool();
        co_await NextFrame();
    }
    // From a black shape to the card itself.
    for (float t = 0; t < kWhitenTime;) {
        t += Time::deltaTime;
        const float v = SmoothClamped(t / kWhitenTime);
        SetCardColor(card, Color(v, v, v, 1));
        TopUpPool();
        co_await NextFrame();
    }
    for (float t = 0; t < kWhiteHold; t += Time::deltaTime) {
        TopUpPool();
        co_await NextFrame();
    }
    for (float t = 0; t < kShrinkTime;) {
        t += Time::deltaTime;
        const float k = kFlyScale - (kFlyScale - kShrinkTo) * SmoothClamped(t / kShrinkTime);
        SetCardScale(card, k, k);
        TopUpPool();
        co_await NextFrame();
    }
    for (float t = 0; t < kShrinkHold; t += Time::deltaTime) {
        TopUpPool();
        co_await NextFrame();
    }

    // The burst: two 6144s leave the card, four 3072s leave them, and those split on.
    float depth = big.position().z + 1;
    // The vectors hold angle, radius and turning speed, as GetPosition reads them. A start of all
    // zeros is the centre, and the goals lie on opposite sides of it.
    SpinCard(kFinalValue, kOrbitScale, {0, 0, 0}, {kPi / 2, kOrbitRadius, kOrbitSpeed}, depth);
    SpinCard(kFinalValue, kOrbitScale, {0, 0, 0}, {-kPi / 2, kOrbitRadius, kOrbitSpeed}, depth);
    co_await WaitSeconds(kGenerationWait);
    // Each generation lies one unit further from the camera than the one before, so children come
    // out from behind their parents.
    depth += 1;
    const int half = kFinalValue / 2;
    // The same orbits the two 6144s were sent to, so the 3072s start where their parents are.
    const Vec3 top{kPi / 2, kOrbitRadius, kOrbitSpeed}, bottom{-kPi / 2, kOrbitRadius, kOrbitSpeed};
    SpinCard(half, kOrbitScale, top, {kPi / 5, kOrbitRadius, kOrbitSpeed}, depth);
    SpinCard(half, kOrbitScale, top, {4 * kPi / 5, kOrbitRadius, kOrbitSpeed}, depth);
    SpinCard(half, kOrbitScale, bottom, {-kPi / 5, kOrbitRadius, kOrbitSpeed}, depth);
    SpinCard(half, kOrbitScale, bottom, {-4 * kPi / 5, kOrbitRadius, kOrbitSpeed}, depth);
    co_await WaitSeconds(kGenerationWait);
    // Each pair is the parent's angle and the centre its children spread around. With 8 shares the
    // children stand pi/8 to either side of 0, pi/2, -pi/2 and pi, which puts eight cards evenly
    // 45 degrees apart.
    const float splitAt[4][2] = {
        {kPi / 5, 0}, {4 * kPi / 5, kPi / 2}, {-kPi / 5, -kPi / 2}, {-4 * kPi / 5, kPi}};
    for (const auto& s : splitAt)
        StartSplit(half, kOrbitScale, {s[0], kOrbitRadius, kOrbitSpeed}, depth, kOrbitSpeed,
                   int(kFirstSplitShare), s[1]);
    co_await WaitSeconds(kSplitsWait);

    // Everything falls away; the card rises and cards rain from the top of the screen.
    doneSpinning_ = true;
    const Vec3 riseFrom = big.position();
    // Starts at zero, so the first card of the rain drops on the first frame; after that at most
    // one drops per frame.
    float countdown = 0;
    for (float t = 0; t < kRiseTime;) {
        t += Time::deltaTime;
        const float s = SmoothClamped(t / kRiseTime);
        big.SetPosition(riseFrom + kUp * (kRiseBy * s));
        const float k = kRiseScaleFrom + kRiseScaleBy * s;
        SetCardScale(card, k, k);
        countdown -= Time::deltaTime;
        if (countdown <= 0) {
            const float w = GameCamera::GetWidth(), h = GameCamera::GetHeight();
            FallCard({Random::Range(-0.5f * w, 0.5f * w), kRainTop * h, depth});
            countdown = Random::Range(kRainEveryMin, kRainEveryMax);
        }
        co_await NextFrame();
    }
    co_await WaitSeconds(kMenuWait);
    Log::Info("BEYOND");
    if (!Pellix::arranged) GameSeams::Online().EarnAchievement("Beyond");
    // The routine ends with the menu open. The overlay stays up until End or Unready is called.
    GameSeams::Menus().ShowEndGameMenu();
}

void Ending::End() {
    // Works once, and only after Begin. It may cut the sequence short at any wait; flying cards
    // and pending splits carry on until Unready.
    if (!isEnding || hasEnded) return;
    if (sequence_) StopRoutine(sequence_);
    sequence_ = StartRoutine(EndCo());
}

Routine Ending::EndCo() {
    hasEnded = true;
    // ApplyP moves the spinner to the merge's saved position on each call, so its present place is
    // kept here and put back after each ApplyP below.
    const Vec3 spinnerAt = spinner ? spinner->position() : Vec3();
    if (Pellix* game = Pellix::I()) {
        for (int i = 0; i < Pellix::gridLength; ++i) {
            // Cards left burnt are restored and flipped to 12288 before the overlay fades, so the
            // board is right when it shows through again.
            if (game->grid[i].value <= 2) continue;
            auto* view = dynamic_cast<AnimTile*>(game->TileAt(i));
            if (!view || !view->burnt) continue;
            view->burnt = false;
            view->SetBlackness(0);
            view->Flip(kFinalMergeValue, false);
        }
        isLocked = false;
        game->EndGamePreCount(false);
    } else {
        isLocked = false;
    }
    const Vec3 cardFrom = card ? card->trans->position() : Vec3();
    for (float t = 0; t < kCloseTime;) {
        t += Time::deltaTime;
        const float s = SmoothClamped(t / kCloseTime);
        // Running progress from 1 down to 0 through ApplyP fades the white, the rays and the choir
        // together and brings the music back.
        currentP_ = 1 - s;
        ApplyP();
        if (card) card->trans->SetPosition(cardFrom + kUp * (kCloseRise * s));
        if (spinner) spinner->SetPosition(spinnerAt);
        co_await NextFrame();
    }
    Unready();
}

// Returns everything to the unarmed state, from any point of the finale. EndCo calls it as its
// last step, so the routine stopped here can be the one that is running.
void Ending::Unready() {
    if (sequence_) {
        StopRoutine(sequence_);
        sequence_ = 0;
    }
    // A task left in use would have a wakeAt in the past and would launch its cards as soon as the
    // next finale is armed.
    for (SplitTask& task : splits_) task.used = false;
    HideAllCards();
    // Read before ResetStatics clears it. When the finale was not armed, the music and the choir
    // are left alone.
    if (isReady) {
        // The music comes back and the choir falls silent with the overlay.
        KaMusic::volumeQuiet = 0;
        if (choir) {
            choir->volume = 0;
            choir->stop = true;
        }
    }
    goalP_ = currentP_ = 0;
    doneSpinning_ = false;
    if (overlay) overlay->SetActive(false);
    ResetStatics();
}

// ---- The small cards ----

void Ending::SetCardFrame(EndingCard* c, int value) {
    if (!c || !c->sprite) return;
    // Values from 12288 up share the final picture; smaller ones are looked up by rank. A negative
    // index leaves the card's present picture in place.
    const int frame =
        value >= kFinalMergeValue ? finalFrame_ : frames_[size_t(Pellix::GetRank(value))];
    if (frame >= 0) {
        c->sprite->SetTexture(frame);
        c->sprite->Commit();
    }
}

void Ending::SetCardScale(EndingCard* c, float sx, float sy) {
    if (!c || !c->sprite) return;
    Transform& t = c->sprite->transform();
    t.localScale = {sx, sy, 1};
}

void Ending::SetCardColor(EndingCard* c, Color color) {
    if (!c || !c->sprite) return;
    c->sprite->color = color;
    c->sprite->Commit();
}

// A hidden sprite marks a free card, so the caller must show the card before it asks for another,
// or it gets the same one again. When none is free the pool grows past its target, and
// createdLate_ counts how often. Returns null without a template.
EndingCard* Ending::GetCard() {
    for (EndingCard* c : endCards_)
        if (c->sprite && !c->sprite->visible()) return c;
    if (!cardTemplate) return nullptr;
    ++createdLate_;
    ReserveCard();
    return endCards_.back();
}

void Ending::ReserveCard() {
    if (!cardTemplate) return;
    GameObject* copy =
        GameObject::Instantiate(cardTemplate->gameObject(), overlay ? overlay : gameObject());
    auto* c = copy->GetComponent<EndingCard>();
    c->FindParts();
    // The template belongs to the pool and may be in flight when it is copied, so the copy's
    // motion and visibility are reset.
    c->motion = {};
    if (c->sprite) c->sprite->SetVisible(false);
    endCards_.push_back(c);
}

// Adds at most one card per call; BeginCo calls it once a frame to spread the cost of building the
// pool.
void Ending::TopUpPool() {
    if (int(endCards_.size()) < kPoolTarget) ReserveCard();
}

int Ending::cardsInFlight() const {
    int n = 0;
    for (const EndingCard* c : endCards_)
        if (c->motion.flight != EndingCard::Flight::Idle) ++n;
    return n;
}

// angleInfo is angle, radius and turning speed in radians per second. The angle is taken from the
// shared clock, not from the card's launch, so cards of equal speed keep their spacing however far
// apart they were launched. Angle pi/2, radius 100 and speed 0 give (0, 100).
Vec3 Ending::GetPosition(Vec3 angleInfo, float depth, double time) {
    const float a = angleInfo.x + angleInfo.z * float(time);
    return {angleInfo.y * std::cos(a), angleInfo.y * std::sin(a), depth};
}

void Ending::SpinCard(int value, float scale, Vec3 startInfo, Vec3 goalInfo, float depth) {
    EndingCard* c = GetCard();
    if (!c || !c->trans) return;
    // Counts cards sent into orbit; the rain from FallCard is not included.
    ++launched_;
    const Vec3 at = GetPosition(startInfo, depth, Time::time);
    c->trans->localPosition = at;
    SetCardScale(c, scale, scale);
    SetCardFrame(c, value);
    SetCardColor(c, Color::White());
    c->sprite->SetVisible(true);
    c->motion = {};
    c->motion.flight = EndingCard::Flight::Orbit;
    c->motion.goal = goalInfo;
    c->motion.depth = depth;
    c->motion.started = Time::time;
    c->motion.last = at;
}

void Ending::FallCard(Vec3 pos) {
    EndingCard* c = GetCard();
    if (!c || !c->trans) return;
    c->trans->localPosition = pos;
    SetCardScale(c, kRainScale, kRainScale);
    SetCardFrame(c, 3);
    SetCardColor(c, Color::White());
    c->sprite->SetVisible(true);
    c->motion = {};
    c->motion.flight = EndingCard::Flight::Fall;
    // The velocity is in units per frame, since StepCards adds it to the position without the
    // frame time.
    c->motion.velocity = {Random::Range(-kRainSpread, kRainSpread),
                          Random::Range(-kRainSpread, kRainSpread), 0};
    c->motion.last = pos;
}

void Ending::StepCards() {
    const float dt = Time::deltaTime;
    // Walks by index because RetireCard may erase the current entry. The template is not erased,
    // only set idle, so the next pass finds it idle and steps past it.
    for (size_t i = 0; i < endCards_.size();) {
        EndingCard* c = endCards_[i];
        EndingCard::Motion& m = c->motion;
        if (m.flight == EndingCard::Flight::Idle) {
            ++i;
            continue;
        }
        Vec3& pos = c->trans->localPosition;
        if (m.flight == EndingCard::Flight::Orbit && doneSpinning_) {
            m.flight = EndingCard::Flight::Fall;
            // The last step along the orbit becomes the falling velocity, so the card flies off in
            // the direction it was moving. A card that has not yet stepped falls from rest.
            m.velocity = m.step;
        }
        if (m.flight == EndingCard::Flight::Fall) {
            if (pos.y <= kFloor) {
                RetireCard(i);
                continue;  // the card in this place is another one now
            }
            m.velocity.y -= kGravity * dt;
            pos += m.velocity;
        } else {
            const float t = float(Time::time - m.started);
            const Vec3 target = GetPosition(m.goal, m.depth, Time::time);
            // For its first second a card chases its moving place on the orbit, then it is set
            // exactly on it. The pull grows with s from 5 to 30 per second: at 60 frames a second
            // that closes about 0.08 of the gap per frame at s = 0 and half of it at s = 1.
            if (t < 1) {
                const float s = std::max(0.0f, KaHelp::Smooth(t, 1));
                const float k = Clamp01((25 * s + 5) * dt);
                pos.x += (target.x - pos.x) * k;
                pos.y += (target.y - pos.y) * k;
                pos.z += (m.depth - pos.z) * k;
            } else {
                pos = target;
            }
            // Kept each frame, because this is the velocity the card falls with once the spinning
            // is over.
            m.step = pos - m.last;
        }
        m.last = pos;
        ++i;
    }
}

void Ending::RetireCard(size_t index) {
    EndingCard* c = endCards_[index];
    c->motion = {};
    if (c->sprite) c->sprite->SetVisible(false);
    // The template stays in the pool, as ReserveCard makes all further copies from it.
    if (c == cardTemplate) return;
    // Fallen cards go; the pool grows again before the next finale's burst.
    endCards_.erase(endCards_.begin() + std::ptrdiff_t(index));
    GameObject::Destroy(c->gameObject());
}

// Frees the cards without destroying them, so after Unready they are ready for the next finale.
void Ending::HideAllCards() {
    for (EndingCard* c : endCards_) {
        c->motion = {};
        if (c->sprite) c->sprite->SetVisible(false);
    }
}

// ---- Recursive splits ----

void Ending::StartSplit(int value, float scale, Vec3 startInfo, float depth, float speed,
                        int shareWith, float overrideAngle) {
    // This ends the recursion. Starting at 3072, a branch launches 1536, 768 and so on down to 12,
    // and then stops here.
    if (value < kSmallestSplit) return;
    for (SplitTask& task : splits_) {
        if (task.used) continue;
        task = {};
        task.used = true;
        task.value = value;
        task.scale = scale;
        task.start = startInfo;
        task.depth = depth;
        task.speed = speed;
        task.shareWith = shareWith;
        task.overrideAngle = overrideAngle;
        task.wakeAt = Time::time;
        // Runs at once in the caller's frame; the task goes to sleep at its first wait.
        RunSplit(task);
        return;
    }
    Log::Warning("The finale's fountain is full; a branch of it stops early.");
}

// Advances one task through its phases until it has to wait or hands over to its children. The
// values below are worked out afresh from the task on every call, so a task that wakes again aims
// at the same places as before.
void Ending::RunSplit(SplitTask& task) {
    // Up to 16 shares the step is a share of the half circle, from 17 on of the whole: 16 and 32
    // shares both step by pi/16.
    const float full = task.shareWith < kWholeCircleFrom ? kPi : 2 * kPi;
    const float depth = task.depth + 1;
    const float scale = kSplitScale * task.scale;
    const float speed = kSplitSpeed * task.speed;
    const int half = task.value / 2;
    // Each ring lies further out than its parent's by an amount that shrinks with the cards. From
    // a scale of 1 the next is 0.9, and (0.9 + 0.2) * 110 adds 121 units.
    const float radius = (scale + kSplitRadiusPad) * kSplitRadiusUnit + task.start.y;
    // An override of -1 means none, and the children then spread around the parent's own angle.
    // The overrides BeginCo passes are 0, pi and plus or minus pi/2, so none is mistaken for it.
    const float centre = task.overrideAngle != -1 ? task.overrideAngle : task.start.x;
    const float step = full / float(task.shareWith);
    const Vec3 plus{centre + step, radius, kOrbitSpeed}, minus{centre - step, radius, kOrbitSpeed};
    // Each phase ends in a wait (the task sleeps until `wakeAt`) or in the task's end.
    while (task.used && Time::time + 1e-6 >= task.wakeAt) {
        // Shares double from 8 to 16 to 32, and each of those steps doubles the cards. At 64 the
        // 32 branches launch one card per generation, 192 down to 12, so their number stops
        // growing.
        if (task.shareWith >= kChainFrom) {
            if (task.phase == 0) {
                SpinCard(half, scale, task.start, minus, depth);
                task.phase = 1;
                // A half of 24 or more waits 0.8 seconds before the next generation. A half of 12
                // does not wait, and its branch ends within this call.
                if (half >= kPauseFromHalf) task.wakeAt = Time::time + kSplitPause;
            } else {
                // The slot is free before the child takes one (perhaps this one).
                const int share = task.shareWith;
                task.used = false;
                StartSplit(half, scale, minus, depth, speed, share, -1);
                return;
            }
            continue;
        }
        switch (task.phase) {
            case 0:
                task.phase = 1;
                // A random delay of up to a tenth of a second before each card keeps branches
                // started together from launching in step.
                task.wakeAt = Time::time + Random::Range(0.0f, kSplitJitter);
                break;
            case 1:
                SpinCard(half, scale, task.start, plus, depth);
                task.phase = 2;
                task.wakeAt = Time::time + Random::Range(0.0f, kSplitJitter);
                break;
            case 2:
                SpinCard(half, scale, task.start, minus, depth);
                task.phase = 3;
                if (half >= kPauseFromHalf) task.wakeAt = Time::time + kSplitPause;
                break;
            default: {
                // Copied out before the slot is freed, because the first child may take this very
                // slot and overwrite the task. For the same reason both children are built from
                // local values and the function returns without looking at the task again.
                const int share = task.shareWith * 2;
                task.used = false;
                StartSplit(half, scale, plus, depth, speed, share, -1);
                StartSplit(half, scale, minus, depth, speed, share, -1);
                return;
            }
        }
    }
}

}  // namespace pellix
