#pragma once
// A waiting indicator that steps round by 30 degrees every `spinInterval` of real time, however
// fast the frames come, and fades away when it is no longer needed.
#include "engine/Component.h"

namespace pellix {

class TwoDeeSprite;

class Spinner : public Cloneable<Spinner> {
public:
    static constexpr float kStepDegrees = 30;
    static constexpr float kDieTime = 0.3f;

    float spinInterval = 0.1f;
    TwoDeeSprite* sprite = nullptr;

    Spinner() = default;
    Spinner(const Spinner& o) : Cloneable<Spinner>(o), spinInterval(o.spinInterval) {}

    void Awake() override;
    void Update() override;
    // Fades the indicator out and destroys its object (once).
    void Die();
    float angle() const { return angle_; }

private:
    Routine DieCo();
    double lastSpin_ = 0;
    float angle_ = 0;
    bool dying_ = false;
};

}  // namespace pellix
