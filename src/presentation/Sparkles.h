#pragma once
// A small particle effect: soft sparkles that rise and twinkle around a point, from a pool of
// sprites made once. It can be pre-run (so it is already full when it first shows), played,
// stopped (no new dots; the live ones finish) and cleared. Draws from the side random stream,
// so it never shifts the game's deal.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class TwoDeeSprite;

class Sparkles : public Component {
public:
    static constexpr int kPieces = 48;
    float width = 640, height = 900;  // the area the dots start in, centred
    float rate = 24;                  // dots per second while playing
    float lifetime = 2.2f;
    float rise = 90;                  // units per second
    float size = 0.5f;                // of the sparkle picture
    Color color = Color::White();

    void Awake() override;
    void Update() override;
    void Play() { emitting_ = true; }
    void Stop() { emitting_ = false; }
    void Clear();
    // Advances the effect by `seconds` at once, in steps of a frame at 60 per second.
    void Simulate(float seconds);
    bool emitting() const { return emitting_; }
    // Some dot is still alive.
    bool IsAlive() const;

private:
    struct Piece {
        TwoDeeSprite* sprite = nullptr;
        Vec2 at, velocity;
        float age = 0, life = 0, scale = 1;
        bool alive = false;
    };
    void Step(float dt);
    void Emit();
    void Draw(Piece& p);
    std::array<Piece, kPieces> pieces_{};
    bool emitting_ = false;
    float owed_ = 0;  // fractional dots carried to the next step
};

}  // namespace pellix
