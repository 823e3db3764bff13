#pragma once
// The one random generator of the game. Unseeded (seeded from the clock) for players; the command
// line can seed it so a run repeats exactly.
#include <cstdint>

namespace pellix {

class Random {
public:
    // Integer uniformly in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Float uniformly in [a, b], both ends included.
    static float Range(float a, float b);
    // Float uniformly in [0, 1], both ends included.
    static float Value();
    static void Seed(uint64_t seed);
    static void SeedFromClock();
    static uint64_t NextU64();
};

}  // namespace pellix
