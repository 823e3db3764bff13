/*
 * A fixed pool of squares is built once in Awake, scattered by Play with a random motion per
 * piece, and moved by Update until the burst outlives its lifetime and Stop parks it again. The
 * playing flag gates Update, so an idle burst costs one test per frame. Play uses the sprites that
 * Awake stored, so Awake has to run first.
 */
#include "presentation/Confetti.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "presentation/TwoDeeSprite.h"
#include "util/MagicNumbers.h"

namespace pellix {
namespace {
constexpr const char* kAtlas = "PellixAtlas";
constexpr const char* kPicture = "pellix_white";
constexpr float kPieceScale = 0.28f;  // of the 34-unit white square
constexpr float kAirDrag = 0.6f;      // per second
constexpr float kDepth = -150;        // in front of the cards
}  // namespace

void Confetti::Awake() {
    for (int i = 0; i < kPieces; ++i) {
        GameObject* go = GameObject::Create("Confetti " + std::to_string(i), gameObject());
        go->transform.localPosition = Vec3(MagicNumbers::kVeryFarAway);
        auto* s = go->AddComponent<TwoDeeSprite>();
        s->SetTexture(kAtlas, kPicture);
        s->scaleX = kPieceScale;
        // On the 34-unit square this makes a strip about 9.5 units wide and 5.7 high.
        s->scaleY = kPieceScale * 0.6f;
        s->Commit();
        pieces_[i].sprite = s;
    }
}

// Calling this during a burst restarts it with the same pieces, since age, position, motion and
// colour are all set anew.
void Confetti::Play() {
    playing_ = true;
    age_ = 0;
    for (int i = 0; i < kPieces; ++i) {
        Piece& p = pieces_[i];
        Transform& t = p.sprite->transform();
        // One draw per statement, so the order of the draws is plain to see.
        const float x = Random::Range(-width / 2, width / 2);
        const float y = top + Random::Range(0.0f, 80.0f);
        t.localPosition = {x, y, kDepth};
        const float vx = Random::Range(-160.0f, 160.0f);
        const float vy = Random::Range(-80.0f, 260.0f);
        p.velocity = {vx, vy};
        p.spin = Random::Range(-540.0f, 540.0f);
        p.wobble = Random::Range(0.0f, 6.28f);
        // Assigning the whole colour also replaces the alpha that the previous burst's fade left
        // behind.
        p.sprite->color =
            colors.empty() ? Color::White() : colors[size_t(Random::Range(0, int(colors.size())))];
        p.sprite->Commit();
    }
}

void Confetti::Stop() {
    playing_ = false;
    // The null test lets Stop run before Awake has filled the pool.
    for (Piece& p : pieces_)
        if (p.sprite) p.sprite->transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
}

void Confetti::Update() {
    if (!playing_) return;
    const float dt = Time::deltaTime;
    age_ += dt;
    if (age_ > lifetime) {
        Stop();
        return;
    }
    // Full opacity until the last half second, then a linear fade: with a lifetime of 2.6, age
    // 2.35 gives 0.25 / 0.5 = 0.5.
    const float fade = Clamp01((lifetime - age_) / 0.5f);
    for (Piece& p : pieces_) {
        Transform& t = p.sprite->transform();
        p.velocity.y += gravity * 0.35f * dt;
        p.velocity = p.velocity * (1 - kAirDrag * dt);
        p.wobble += dt * 5;
        // The sway of up to 40 units per second goes into the position only; added to the velocity
        // it would build up from frame to frame.
        t.localPosition.x += (p.velocity.x + std::sin(p.wobble) * 40) * dt;
        t.localPosition.y += p.velocity.y * dt;
        t.localRotation += p.spin * dt;
        // Paper flutters: its apparent width swings as it turns.
        p.sprite->scaleX = kPieceScale * (0.35f + 0.65f * std::fabs(std::cos(p.wobble)));
        p.sprite->color.a = fade;
        p.sprite->Commit();
    }
}

}  // namespace pellix
