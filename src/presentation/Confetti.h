#pragma once
// A burst of paper confetti over the board, for records and locks. Pieces are a fixed pool of
// tinted squares, created once and parked far away while idle.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace pellix {

class TwoDeeSprite;

class Confetti : public Component {
public:
    static constexpr int kPieces = 60;
    float width = 420;  // spread of the burst, in the parent's units
    float top = 520;    // height the pieces start from
    float gravity = -900;
    float lifetime = 2.6f;
    std::vector<Color> colors;  // filled by the scene; white when empty

    void Awake() override;
    void Update() override;
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    struct Piece {
        TwoDeeSprite* sprite = nullptr;
        Vec2 velocity;
        float spin = 0;
        float wobble = 0;
    };
    std::array<Piece, kPieces> pieces_{};
    float age_ = 0;
    bool playing_ = false;
};

}  // namespace pellix
