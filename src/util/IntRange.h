#pragma once
// An integer interval; random draws from it exclude `max`.
#include <cstdint>

namespace pellix {

struct IntRange {
    int32_t min = 0;
    int32_t max = 0;

    constexpr IntRange() = default;
    constexpr IntRange(int32_t mi, int32_t ma) : min(mi), max(ma) {}
    constexpr int32_t length() const { return max - min; }
};

}  // namespace pellix
