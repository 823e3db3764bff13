#pragma once
// Shared positions and values with a fixed meaning across the game.
#include "engine/Math.h"

namespace pellix {

struct MagicNumbers {
    // Pooled objects out of use are parked here, far outside every camera.
    static constexpr Vec2 kVeryFarAway{100000.0f, 100000.0f};
};

}  // namespace pellix
