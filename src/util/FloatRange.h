#pragma once
// A float interval; random draws from it include both ends.

namespace pellix {

struct FloatRange {
    float min = 0;
    float max = 0;

    constexpr FloatRange() = default;
    constexpr FloatRange(float mi, float ma) : min(mi), max(ma) {}
    constexpr float length() const { return max - min; }
};

}  // namespace pellix
