/*
 * Shows a card's score as a picture or as text, lifts it, then fades it and parks it far away
 * until the next use. Go places the stamp and starts Rise; Fade ends that lift and starts FadeOut.
 * The inUse_ flag links them, since Rise runs only while it is set.
 */
#include "ending/FinalStamp.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/BoardGeometry.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "util/KaHelp.h"
#include "util/MagicNumbers.h"

namespace pellix {
namespace {
// Stamp pictures exist for ranks 1 to 13; higher ranks show their score as text.
constexpr int kPictureRanks = 14;
}  // namespace

void FinalStamp::Awake() {
    if (!sprite) sprite = gameObject()->GetComponentInChildren<TwoDeeSprite>(true);
    if (!text) text = gameObject()->GetComponentInChildren<LetterSpacer>(true);
    transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
}

void FinalStamp::Go(Vec3 pos, int rank, Color color) {
    inUse_ = true;
    transform().localPosition = pos;
    // Rank 13 still gets a picture; rank 14 is the first written as text.
    if (rank < kPictureRanks) {
        if (sprite) {
            sprite->SetVisible(true);
            sprite->SetTexture("pellix_scorenum_rank" + std::to_string(rank));
            sprite->scaleX = sprite->scaleY = kStampScale;
            sprite->color = color;
            sprite->Commit();
        }
        if (text) text->SetText("");
    } else {
        if (sprite) sprite->SetVisible(false);
        if (text) {
            text->SetText(
                "+" + KaHelp::AddCommas(BoardGeometry::GetScore(BoardGeometry::GetValue(rank))));
            text->SetWholeColor(color);
        }
    }
    // Two lifts running at once would pull the position towards different targets.
    if (rising_) StopRoutine(rising_);
    rising_ = StartRoutine(Rise(pos + Vec3(0, kMoveDist, 0)));
}

Routine FinalStamp::Rise(Vec3 target) {
    for (float t = 0; t < kMoveTime && inUse_; t += Time::deltaTime) {
        Vec3& p = transform().localPosition;
        // Each frame covers a share of the remaining distance: at 0.02 s that is 0.1, so 6.5 of
        // the first 65 units. The clamp prevents overshoot on frames longer than 0.2 s.
        p = p + (target - p) * Clamp01(kMoveSnap * Time::deltaTime);
        co_await NextFrame();
    }
}

void FinalStamp::Fade() {
    if (!inUse_) return;
    // Clearing the flag also makes Rise stop at its next check.
    inUse_ = false;
    StartRoutine(FadeOut());
}

Routine FinalStamp::FadeOut() {
    for (float t = 0; t < kDisappearTime; t += Time::deltaTime) {
        const float a = 1 - Clamp01(t / kDisappearTime);
        if (sprite) {
            sprite->color.a = a;
            sprite->Commit();
        }
        if (text) text->SetAlpha(a);
        co_await NextFrame();
    }
    // Opacity returns and the stamp is parked without a frame between.
    if (sprite) {
        sprite->color.a = 1;
        sprite->Commit();
    }
    if (text) text->SetAlpha(1);
    transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
}

}  // namespace pellix
