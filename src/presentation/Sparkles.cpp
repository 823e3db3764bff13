// The sparkles' pool, emission and twinkle.
#include "presentation/Sparkles.h"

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
constexpr const char* kPicture = "pellix_fx_sparkle";
constexpr float kStep = 1.0f / 60;
constexpr float kTwinkle = 9;  // radians per second of the size's wobble
}  // namespace

void Sparkles::Awake() {
    // The whole pool is built here, hidden and parked far off, so Emit only has to wake an
    // existing sprite.
    for (int i = 0; i < kPieces; ++i) {
        GameObject* go = GameObject::Create("Sparkle " + std::to_string(i), gameObject());
        go->transform.localPosition = Vec3(MagicNumbers::kVeryFarAway);
        auto* s = go->AddComponent<TwoDeeSprite>();
        s->SetTexture(kAtlas, kPicture);
        s->SetVisible(false);
        s->Commit();
        pieces_[size_t(i)].sprite = s;
    }
}

void Sparkles::Update() {
    Step(Time::deltaTime);
}

void Sparkles::Simulate(float seconds) {
    // Rounds up to whole steps: 0.04 s runs three steps of 1/60 s, which is 0.05 s in all.
    for (float t = 0; t < seconds; t += kStep) Step(kStep);
}

void Sparkles::Clear() {
    // The emitting flag is left alone, so a playing effect starts to fill again from nothing.
    owed_ = 0;
    for (Piece& p : pieces_) {
        p.alive = false;
        if (!p.sprite) continue;
        p.sprite->SetVisible(false);
        p.sprite->transform().localPosition = Vec3(MagicNumbers::kVeryFarAway);
    }
}

bool Sparkles::IsAlive() const {
    for (const Piece& p : pieces_)
        if (p.alive) return true;
    return false;
}

// Wakes the first free piece. With the pool full it does nothing, yet Step still counts the dot as
// paid, so no burst builds up. At the default values lives average 0.8 * 2.2 = 1.76 s, so about 24
// * 1.76 = 42 of the 48 pieces are busy.
void Sparkles::Emit() {
    for (Piece& p : pieces_) {
        if (p.alive || !p.sprite) continue;
        RandomStream& r = Random::Side();
        const float x = r.Range(-width / 2, width / 2);
        const float y = r.Range(-height / 2, height / 2);
        p.at = {x, y};
        const float drift = r.Range(-20.0f, 20.0f);
        const float up = rise * r.Range(0.6f, 1.4f);
        p.velocity = {drift, up};
        p.life = lifetime * r.Range(0.6f, 1.0f);
        p.scale = size * r.Range(0.5f, 1.2f);
        p.age = 0;
        p.alive = true;
        p.sprite->SetVisible(true);
        return;
    }
}

void Sparkles::Step(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        owed_ += rate * dt;
        // At 24 dots per second a 1/60 s step adds 0.4, so the third step reaches 1.2, emits one
        // dot and carries 0.2.
        for (; owed_ >= 1; owed_ -= 1) Emit();
    }
    // Fresh dots pass through here in the same step, so Draw places them right after Emit has made
    // them visible.
    for (Piece& p : pieces_) {
        if (!p.alive) continue;
        p.age += dt;
        // Tested before Draw, which divides by life: a piece that gets there has an age below its
        // life.
        if (p.age >= p.life) {
            p.alive = false;
            p.sprite->SetVisible(false);
            continue;
        }
        p.at = p.at + p.velocity * dt;
        Draw(p);
    }
}

void Sparkles::Draw(Piece& p) {
    // In over the first fifth of its life, out over the last half, twinkling meanwhile.
    const float u = p.age / p.life;
    // For example, u = 0.1 gives 0.5, u from 0.2 to 0.5 gives 1 or more, which is clamped below,
    // and u = 0.75 gives 0.5 again.
    const float fade = std::min(u / 0.2f, (1 - u) / 0.5f);
    // The size swings between 0.6 and 1.0 of the piece's scale; adding its life shifts the phase,
    // so dots do not pulse in step.
    const float k = p.scale * (0.8f + 0.2f * std::sin(kTwinkle * p.age + p.life * 10));
    p.sprite->transform().localPosition = {p.at.x, p.at.y, 0};
    p.sprite->scaleX = k;
    p.sprite->scaleY = k;
    Color c = color;
    c.a *= Clamp01(fade);
    p.sprite->color = c;
    p.sprite->Commit();
}

}  // namespace pellix
