/*
 * Implements the shared helpers as functions that keep no state between calls. The vector forms of
 * the interpolation helpers apply the scalar form to one component at a time, and the short Blerp
 * fills in defaults for the full one. CleanString and ReverseString both step through text by
 * Utf8Length, so they agree on where a character begins and ends. Assert only logs and then
 * returns, so callers need their own way out after a failed check.
 */
#include "util/KaHelp.h"

#include <cmath>
#include <limits>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace pellix {

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`; 1 for a stray byte, so malformed
// text is passed through byte by byte.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
    } else if (lead >= 0xE0) {
        n = 3;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        n = 2;
    }
    // A sequence cut off by the end of the text counts as a single stray byte, which also keeps
    // the loop below inside the string.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

int KaHelp::OneDee(int x, int y, int width, int /*height*/) {
    return x + y * width;
}

Vec2 KaHelp::TwoDee(int index, int width, int /*height*/) {
    // Undoes OneDee for the same non-zero width: with width 8, index 19 becomes (3, 2), and 3 + 2
    // * 8 is 19 again.
    return {static_cast<float>(index % width), static_cast<float>(index / width)};
}

Vec2 KaHelp::Vector(float magnitude, float angle) {
    return {std::cos(angle * kDeg2Rad) * magnitude, std::sin(angle * kDeg2Rad) * magnitude};
}

float KaHelp::GetAngle(pellix::Vec2 vec) {
    return std::atan2(vec.y, vec.x) * kRad2Deg;
}

float KaHelp::GetAngleDiff(pellix::Vec2 one, pellix::Vec2 two) {
    // The angle of the direction from `two` towards `one`; swapping the arguments turns it by half
    // a circle.
    return std::atan2(one.y - two.y, one.x - two.x) * kRad2Deg;
}

bool KaHelp::Close(float f1, float f2, float epsilon) {
    return std::fabs(f1 - f2) <= epsilon;
}

float KaHelp::Wrap(float x, float min, float max) {
    Assert(min < max, "KaHelp.Wrap: MIN IS NOT LESS THAN MAX");
    if (!(min < max)) return min;  // would never end otherwise
    // Infinity would never leave the loops below, and NaN has no place in the range.
    if (!std::isfinite(x)) return min;
    const float span = max - min;
    // Far outside the range, repeated steps would not change x any more; jump close first.
    if (std::fabs(x - min) > 1024 * span) x = min + std::fmod(x - min, span);
    while (x < min) x += span;
    while (x > max) x -= span;
    return x;
}

int KaHelp::Wrap(int x, int min, int max) {
    Assert(min < max, "KaHelp.Wrap: MIN IS NOT LESS THAN MAX");
    if (!(min < max)) return min;
    // The same result as adding or subtracting the span repeatedly, in constant time.
    const long long span = static_cast<long long>(max) - min;
    // The remainder takes the sign of the dividend, so values below min need one span added:
    // Wrap(-1, 0, 5) gives -1, then 4. The 64-bit type keeps the differences from overflowing.
    long long r = (static_cast<long long>(x) - min) % span;
    if (r < 0) r += span;
    return static_cast<int>(min + r);
}

int KaHelp::ClosestIndex(float val, std::span<const float> vals) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i < vals.size(); ++i) {
        const float d = std::fabs(vals[i] - val);
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int KaHelp::ClosestIndex(pellix::Vec2 val, std::span<const pellix::Vec2> vals) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i < vals.size(); ++i) {
        // Squared distances order the same way as real ones, so no square root is needed.
        const float d = (vals[i] - val).SqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int KaHelp::ClosestIndex(pellix::Vec3 val, std::span<const pellix::Vec3> vals) {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (size_t i = 0; i < vals.size(); ++i) {
        const float d = (vals[i] - val).SqrMagnitude();
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int KaHelp::Range(IntRange r) {
    return Random::Range(r.min, r.max);
}

float KaHelp::Range(FloatRange r) {
    return Random::Range(r.min, r.max);
}

Vec2 KaHelp::FreeLerp(pellix::Vec2 a, pellix::Vec2 b, float t) {
    return {FreeLerp(a.x, b.x, t), FreeLerp(a.y, b.y, t)};
}

Vec3 KaHelp::FreeLerp(pellix::Vec3 a, pellix::Vec3 b, float t) {
    return {FreeLerp(a.x, b.x, t), FreeLerp(a.y, b.y, t), FreeLerp(a.z, b.z, t)};
}

Vec3 KaHelp::Delerp(pellix::Vec3 min, pellix::Vec3 max, pellix::Vec3 progress) {
    return {Delerp(min.x, max.x, progress.x), Delerp(min.y, max.y, progress.y),
            Delerp(min.z, max.z, progress.z)};
}

Vec2 KaHelp::Delerp(pellix::Vec3 min, pellix::Vec3 max, pellix::Vec2 progress) {
    return {Delerp(min.x, max.x, progress.x), Delerp(min.y, max.y, progress.y)};
}

float KaHelp::SmoothOut(float p) {
    // Rises fast and flattens towards 1: an input of 0.5 gives about 0.71. SmoothIn is the mirror
    // image and gives about 0.29.
    return std::sin(p * kPi / 2);
}

float KaHelp::SmoothIn(float p) {
    return 1 - std::cos(p * kPi / 2);
}

float KaHelp::Smooth(float p, int repeat) {
    // Each pass steepens the middle and flattens the ends: 0.25 becomes 0.156 after one pass and
    // about 0.066 after two. With `repeat` at 0 or less, p comes back unclamped.
    for (int i = 0; i < repeat; ++i) {
        p = Clamp01(p);
        p = 3 * p * p - 2 * p * p * p;
    }
    return p;
}

float KaHelp::Blerp(float min, float max, float t, float inMin, float outMax, float inTime,
                    float outTime) {
    // Opening phase: u runs from -0.5 to 0.5, so 1 - 4u² goes from 0 up to 1 and back. The value
    // leaves min, reaches inMin halfway and returns to min. An inTime of 0 never gets in here,
    // which avoids dividing by it.
    if (t > 0 && t < inTime) {
        const float u = t / inTime - 0.5f;
        return min - (min - inMin) * (1 - 4 * u * u);
    }
    // Closing phase, the same curve around max, with outMax as its peak.
    if (t > 1 - outTime && t < 1) {
        const float u = (t - (1 - outTime)) / outTime - 0.5f;
        return (outMax - max) * (1 - 4 * u * u) + max;
    }
    // Equal ends need no ramp, and leaving here avoids a 0 / 0 when the two phases fill the whole
    // time, as Stretch may ask for.
    if (min == max) return min;
    return min + (max - min) * Clamp01((t - inTime) / ((1 - outTime) - inTime));
}

float KaHelp::Blerp(float min, float max, float t) {
    // The overshoot is a tenth of the distance: from 0 to 100 the value dips to -10 at t = 0.05
    // and peaks at 110 at t = 0.95.
    const float d = (max - min) / 10;
    return Blerp(min, max, t, min - d, max + d, 0.1f, 0.1f);
}

std::string KaHelp::AddCommas(int n) {
    return AddCommas(std::to_string(n));
}

std::string KaHelp::AddCommas(std::string_view n) {
    std::string out;
    out.reserve(n.size() + n.size() / 3);
    for (size_t i = 0; i < n.size(); ++i) {
        // A comma goes in front of a character when the number of characters left, itself
        // included, is a multiple of three: "1234567" gets them before 2 and 5.
        if (i > 0 && (n.size() - i) % 3 == 0) out += ',';
        out += n[i];
    }
    return out;
}

std::string KaHelp::PrependZeroes(int n, int numDigits) {
    std::string s = std::to_string(n);
    // The size is compared as an int so that a negative numDigits adds nothing; longer numbers are
    // not cut.
    if (static_cast<int>(s.size()) < numDigits) s.insert(0, numDigits - s.size(), '0');
    return s;
}

std::string KaHelp::TimespanToString(const DateTime& start, const DateTime& end) {
    if (start.IsZero() || end.IsZero()) return "";
    const TimeSpan span = end - start;
    // The day count is 64-bit while PrependZeroes takes an int, so it is padded here.
    std::string days = std::to_string(span.Days());
    if (days.size() < 2) days.insert(0, 2 - days.size(), '0');
    return days + ":" + PrependZeroes(span.Hours(), 2) + ":" + PrependZeroes(span.Minutes(), 2) +
           ":" + PrependZeroes(span.Seconds(), 2);
}

std::string KaHelp::CleanString(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 4) {
            out += "~~";
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string KaHelp::ReverseString(std::string_view s) {
    std::string out(s.size(), '\0');
    size_t end = s.size();
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        // The output fills from the back, one whole sequence at a time, so the bytes within a
        // character keep their order. The lengths add up to s.size(), which brings `end` to 0.
        end -= n;
        out.replace(end, n, s.substr(i, n));
        i += n;
    }
    return out;
}

char KaHelp::RandomLetter() {
    // The upper bound is excluded, so the offsets 0 to 25 give 'A' to 'Z'.
    return static_cast<char>('A' + Random::Range(0, 26));
}

void KaHelp::Assert(bool condition, std::string_view reason, const Component* from) {
    if (condition) return;
    Log::Error(reason, from ? from->gameObject() : nullptr);
}

}  // namespace pellix
