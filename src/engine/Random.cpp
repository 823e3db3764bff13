#include "engine/Random.h"

#include <chrono>

namespace pellix {
namespace {
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
RandomStream& Main() {
    static RandomStream main;
    return main;
}
struct ClockSeeder {
    ClockSeeder() { Random::SeedFromClock(); }
} g_clockSeeder;
}  // namespace

int Random::Aside::depth_ = 0;

// xoshiro256** : small, fast and good enough for card deals.
uint64_t RandomStream::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

void RandomStream::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float a, float b) {
    return a + (b - a) * Value();
}

RandomStream& Random::Side() {
    static RandomStream side;
    return side;
}

// While an Aside lives, every draw comes from the side generator.
static RandomStream& Current() {
    return Random::Aside::Active() ? Random::Side() : Main();
}

uint64_t Random::NextU64() {
    return Current().NextU64();
}

void Random::Seed(uint64_t seed) {
    Main().Seed(seed);
    Side().Seed(seed ^ 0x5A17E5EEDull);
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int Random::Range(int a, int b) {
    return Current().Range(a, b);
}

float Random::Value() {
    return Current().Value();
}

float Random::Range(float a, float b) {
    return Current().Range(a, b);
}

}  // namespace pellix
