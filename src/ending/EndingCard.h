#pragma once
// One card of the finale: the big card, or one of the small cards that orbit, split and fall.
// The finale moves its small cards itself (one flight record each), so a burst of two hundred
// cards costs no routine and no allocation.
#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class Transform;
class TwoDeeSprite;

class EndingCard : public Cloneable<EndingCard> {
public:
    EndingCard() { frameCalls = false; }
    // A copy finds its own transform and picture (`FindParts`), and starts idle.
    EndingCard(const EndingCard& o) : Cloneable<EndingCard>(o) {}

    Transform* trans = nullptr;
    TwoDeeSprite* sprite = nullptr;

    // What the card is doing; the finale steps every card each frame.
    enum class Flight { Idle, Orbit, Fall };
    struct Motion {
        Flight flight = Flight::Idle;
        Vec3 goal;           // orbit: (angle, radius, angular speed)
        float depth = 0;     // orbit: the z it settles to
        double started = 0;  // game time of the card's start
        Vec3 last;           // position a frame ago
        Vec3 step;           // the last per-frame displacement
        Vec3 velocity;       // falling: units per frame
    } motion;

    void Awake() override { FindParts(); }
    void FindParts();
};

}  // namespace pellix
