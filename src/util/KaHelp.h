#pragma once
// Stateless helpers shared by every subsystem: grid index arithmetic, angles, wrapping, nearest
// value search, interpolation and easing, number, time and string formatting. Angles are in
// degrees. Random draws come from the engine's generator.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "util/DateTime.h"
#include "util/FloatRange.h"
#include "util/IntRange.h"

namespace pellix {

class Component;

class KaHelp {
public:
    KaHelp() = delete;

    // Grid, vector and angle helpers. `height` is accepted for symmetry and not used.
    static int OneDee(int x, int y, int width, int height);
    static pellix::Vec2 TwoDee(int index, int width, int height);
    static pellix::Vec2 Vec2(float x, float y) { return {x, y}; }
    static pellix::Vec3 Vec3(float x, float y, float z) { return {x, y, z}; }
    static pellix::Vec2 Vector(float magnitude, float angle);
    static float GetAngle(pellix::Vec2 vec);
    static float GetAngleDiff(pellix::Vec2 one, pellix::Vec2 two);
    static bool Close(float f1, float f2, float epsilon);
    // Float form: result in [min, max], both ends included. Int form: result in [min, max).
    static float Wrap(float x, float min, float max);
    static int Wrap(int x, int min, int max);
    // Index of the nearest element; the first of equally near ones wins; -1 when empty.
    static int ClosestIndex(float val, std::span<const float> vals);
    static int ClosestIndex(pellix::Vec2 val, std::span<const pellix::Vec2> vals);
    static int ClosestIndex(pellix::Vec3 val, std::span<const pellix::Vec3> vals);
    static int Range(IntRange r);
    static float Range(FloatRange r);
    template <class T>
    static std::vector<T> Concat(std::span<const T> arr1, std::span<const T> arr2) {
        std::vector<T> out;
        out.reserve(arr1.size() + arr2.size());
        out.insert(out.end(), arr1.begin(), arr1.end());
        out.insert(out.end(), arr2.begin(), arr2.end());
        return out;
    }

    // Interpolation and easing.
    static float FreeLerp(float a, float b, float t) { return b * t + (1 - t) * a; }
    static pellix::Vec2 FreeLerp(pellix::Vec2 a, pellix::Vec2 b, float t);
    static pellix::Vec3 FreeLerp(pellix::Vec3 a, pellix::Vec3 b, float t);
    static float Delerp(float min, float max, float progress) {
        return (progress - min) / (max - min);
    }
    static pellix::Vec3 Delerp(pellix::Vec3 min, pellix::Vec3 max, pellix::Vec3 progress);
    static pellix::Vec2 Delerp(pellix::Vec3 min, pellix::Vec3 max, pellix::Vec2 progress);
    static float SmoothOut(float p);
    static float SmoothIn(float p);
    static float Smooth(float p, int repeat);
    static float BlerpHelp(float x, float c) { return c * (1 - 4 * (x - 0.5f) * (x - 0.5f)); }
    static float Blerp(float min, float max, float t, float inMin, float outMax, float inTime,
                       float outTime);
    static float Blerp(float min, float max, float t, float inMin, float outMax) {
        return Blerp(min, max, t, inMin, outMax, 0.1f, 0.1f);
    }
    static float Blerp(float min, float max, float t);
    static float Stretch(float t, float stretchiness, float popupInTime, float popupOutTime) {
        return stretchiness * Blerp(0, 0, t, 0, 1, popupInTime, popupOutTime);
    }

    // Text and numbers. Texts are UTF-8; "characters" below are UTF-16 code units as the
    // formats count them.
    static std::string AddCommas(int n);
    static std::string AddCommas(std::string_view n);
    static std::string PrependZeroes(int n, int numDigits);
    // "DD:HH:MM:SS" of end - start; empty when either is the zero date-time.
    static std::string TimespanToString(const DateTime& start, const DateTime& end);
    // Characters outside the Basic Multilingual Plane become "~~" (one per surrogate).
    static std::string CleanString(std::string_view s);
    // Characters in reverse order. A character outside the Basic Multilingual Plane stays whole:
    // UTF-8 text cannot hold the swapped, unpaired surrogates.
    static std::string ReverseString(std::string_view s);
    static char RandomLetter();

    // Logs `reason` as an error (with `from` as context) when `condition` is false.
    static void Assert(bool condition, std::string_view reason, const Component* from = nullptr);
};

}  // namespace pellix
