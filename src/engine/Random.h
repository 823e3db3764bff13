#pragma once
// The one random generator of the game. Unseeded (seeded from the clock) for players; the command
// line can seed it so a run repeats exactly.
#include <cstdint>

namespace pellix {

// A generator of its own, for draws that must not shift the main one: the card voices pick
// their lines and pauses from Random::Side(), so a seed deals the same game with or without
// sound. Seeded together with the main generator.
class RandomStream {
public:
    void Seed(uint64_t seed);
    uint64_t NextU64();
    int Range(int a, int b);      // [a, b)
    float Range(float a, float b);  // [a, b]
    float Value();                // [0, 1]

private:
    uint64_t s_[4] = {1, 2, 3, 4};
};

class Random {
public:
    static RandomStream& Side();
    // While one lives, every draw comes from Side(): for work whose draws must not shift the
    // game's (scrambling an extra save of the store).
    class Aside {
    public:
        Aside() { ++depth_; }
        ~Aside() { --depth_; }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;
        static bool Active() { return depth_ > 0; }

    private:
        friend class Random;
        static int depth_;
    };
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
