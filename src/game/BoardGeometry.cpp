// Board coordinates and the rank arithmetic of card values.
#include "game/BoardGeometry.h"

#include <climits>
#include <cmath>

namespace pellix {

Vec2 BoardGeometry::IdToDir(int id) {
    switch (id) {
        case 1:
            return {0, 1};
        case 2:
            return {-1, 0};
        case 3:
            return {0, -1};
        case 4:
            return {1, 0};
        default:
            return {0, 0};
    }
}

int BoardGeometry::DirToId(Vec2 dir) {
    // The vertical part is tested first, so a diagonal such as (1, 1) counts as up and gives 1.
    if (dir.y > 0) return 1;
    if (dir.x < 0) return 2;
    if (dir.y < 0) return 3;
    if (dir.x > 0) return 4;
    return 0;
}

Vec3 BoardGeometry::CoordsToWorld(int x, int y) {
    // The grid is centred on the origin: with 4 cells of width 84, x = 0 gives (0 - 2 + 0.5) * 84
    // = -126 and x = 3 gives 126.
    const int half = gridSize / 2;
    const float wx = (static_cast<float>(x - half) + 0.5f) * static_cast<float>(kSlotWidth);
    const float wy = (static_cast<float>(y - half) + 0.5f) * static_cast<float>(kSlotHeight);
    return {std::trunc(wx), std::trunc(wy), 0};
}

Vec2 BoardGeometry::WorldToCoords(Vec2 world) {
    const int half = gridSize / 2;
    // nearbyint rounds half to even under the default rounding mode.
    return {std::nearbyint(world.x / static_cast<float>(kSlotWidth) - 0.5f + half),
            std::nearbyint(world.y / static_cast<float>(kSlotHeight) + half)};
}

// Halves the value until it is at most 7, counting from rank 2: 48 goes to 24, 12 and 6, which
// gives rank 5. GetValue(5) returns 3 * 16 = 48 again.
int BoardGeometry::GetRank(int value) {
    if (value < 3) return 0;
    if (value == 3) return 1;
    int rank = 2;
    while (value > 7) {
        value /= 2;
        ++rank;
    }
    return rank;
}

int BoardGeometry::GetValue(int rank) {
    if (rank <= 0) return 0;
    // Beyond rank 30 the value no longer fits; no card gets near it.
    if (rank > 30) return INT_MAX;
    return 3 * (1 << (rank - 1));
}

int BoardGeometry::GetScore(int value) {
    if (value < 3) return 0;
    const int rank = GetRank(value);
    long long s = 1;
    // Multiplied in 64 bits and stopped once past INT_MAX: value 48 scores 3^5 = 243, while from
    // rank 20 on the score is capped at INT_MAX.
    for (int i = 0; i < rank && s <= INT_MAX; ++i) s *= 3;
    return s > INT_MAX ? INT_MAX : static_cast<int>(s);
}

}  // namespace pellix
