// The stepping waiting indicator.
#include "ending/Spinner.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "presentation/TwoDeeSprite.h"
#include "util/KaHelp.h"

namespace pellix {

void Spinner::Awake() {
    if (!sprite) sprite = gameObject()->GetComponentInChildren<TwoDeeSprite>(true);
    lastSpin_ = Time::unscaledTime;
}

void Spinner::Update() {
    // Real time, so the steps keep their pace while the game's clock is slowed or stopped.
    const double now = Time::unscaledTime;
    if (now <= lastSpin_ + spinInterval) return;
    angle_ = KaHelp::Wrap(angle_ - kStepDegrees, 0.0f, 360.0f);
    lastSpin_ = now;
    transform().localRotation = angle_;
}

void Spinner::Die() {
    if (dying_) return;
    dying_ = true;
    StartRoutine(DieCo());
}

Routine Spinner::DieCo() {
    for (float t = 0; t < kDieTime;) {
        t += Time::unscaledDeltaTime;
        if (sprite) {
            sprite->color.a = 1 - Clamp01(t / kDieTime);
            sprite->Commit();
        }
        co_await NextFrame();
    }
    GameObject::Destroy(gameObject());
}

}  // namespace pellix
