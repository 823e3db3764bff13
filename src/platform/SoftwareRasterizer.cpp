#include "platform/SoftwareRasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PELLIX_RASTER_SSE2 1
#endif

namespace pellix {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kLanes = 0x00FF00FFu;  // the first and third channel of a pixel
constexpr float kMaxTexel = 32767.0f;     // keeps 16.16 texel coordinates inside 32 bits

// x / 255 rounded, for x in [0, 255 * 255].
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
// The same on the two lanes of (pixel & kLanes) at once.
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t Pack(Color32 c, bool swap) {
    const uint32_t r = swap ? c.b : c.r, b = swap ? c.r : c.b;
    return r | uint32_t(c.g) << 8 | b << 16 | uint32_t(c.a) << 24;
}

// Channel-wise product of two pixels (a texel and a vertex colour).
inline uint32_t Modulate(uint32_t s, uint32_t c) {
    return Div255((s & 255) * (c & 255)) | Div255(((s >> 8) & 255) * ((c >> 8) & 255)) << 8 |
           Div255(((s >> 16) & 255) * ((c >> 16) & 255)) << 16 |
           Div255((s >> 24) * (c >> 24)) << 24;
}

inline uint32_t AddSaturated(uint32_t d, uint32_t add) {  // add: three colour channels
    uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = ((d >> shift) & 255) + ((add >> shift) & 255);
        out |= (v > 255 ? 255 : v) << shift;
    }
    return out;
}

// One source pixel onto one target pixel; the result is opaque.
template <BlendMode B>
inline void Put(uint32_t& d, uint32_t s) {
    const uint32_t a = s >> 24;
    if constexpr (B == BlendMode::Opaque) {
        d = s | kOpaque;
    } else if constexpr (B == BlendMode::Alpha) {
        if (a == 0) return;
        if (a == 255) {
            d = s;
            return;
        }
        const uint32_t ia = 255 - a;
        const uint32_t rb = Div255Lanes((s & kLanes) * a + (d & kLanes) * ia);
        const uint32_t g = Div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * ia);
        d = rb | g << 8 | kOpaque;
    } else if constexpr (B == BlendMode::Additive) {
        if (a == 0) return;
        d = AddSaturated(d, Div255Lanes((s & kLanes) * a) | Div255(((s >> 8) & 255) * a) << 8);
    } else {  // premultiplied: the source's colour already carries its alpha
        const uint32_t ia = 255 - a;
        d = AddSaturated(s, Div255Lanes((d & kLanes) * ia) | Div255(((d >> 8) & 255) * ia) << 8);
    }
}

// What a span reads: a texture stepped in 16.16 texels, and a colour (fixed or stepped in
// 16.16 per channel).
struct SpanSource {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    int32_t u = 0, v = 0, du = 0, dv = 0;
    uint32_t color = 0xFFFFFFFFu;
    int32_t ch[4] = {}, dch[4] = {};  // channels in pixel order, 16.16
    bool vector = true;               // the vector loops where there are some
};

enum class Tint { None, Uniform, Varying };

template <bool Textured, Tint T, BlendMode B, bool Clamp>
inline void SpanPixels(uint32_t* dst, int n, SpanSource& s, const uint32_t* row, int32_t dv) {
    for (int i = 0; i < n; ++i) {
        uint32_t c = s.color;
        if constexpr (T == Tint::Varying) {
            c = 0;
            for (int k = 0; k < 4; ++k) c |= uint32_t(std::clamp(s.ch[k] >> 16, 0, 255)) << (8 * k);
            for (int k = 0; k < 4; ++k) s.ch[k] += s.dch[k];
        }
        uint32_t p = c;
        if constexpr (Textured) {
            int tx = s.u >> 16;
            if constexpr (Clamp) tx = std::clamp(tx, 0, s.width - 1);
            if (dv == 0) {
                p = row[tx];
            } else {
                int ty = s.v >> 16;
                if constexpr (Clamp) ty = std::clamp(ty, 0, s.height - 1);
                p = s.texels[size_t(ty) * s.width + tx];
                s.v += dv;
            }
            s.u += s.du;
            // A clear texel leaves the target as it is, whatever the tint.
            if constexpr (B == BlendMode::Alpha || B == BlendMode::Additive)
                if ((p >> 24) == 0) continue;
            if constexpr (T != Tint::None) p = Modulate(p, c);
        }
        Put<B>(dst[i], p);
    }
}

#if PELLIX_RASTER_SSE2
// Four pixels at a time in SSE2, to the unit as the loops above: each channel widened to 16 bits,
// the same products and the same rounded division by 255. Mixed clear, partial and opaque texels
// then cost no mispredicted branches.

// Div255 on eight 16-bit lanes: for t = x + 128 < 65536, (t + (t >> 8)) >> 8 == (t * 257) >> 16.
inline __m128i Div255x8(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Each pixel's alpha in all four of its channels, for two pixels widened to 16 bits a channel.
inline __m128i SpreadAlpha(__m128i wide) {
    constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, kAlpha), kAlpha);
}
// Modulate on four pixels: channel by channel products with the tint (its channels widened).
inline __m128i Modulate4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}
// Put<Alpha> on four pixels: a clear source leaves its target as it is (alpha too), any other
// blends and comes out opaque.
inline __m128i BlendAlpha4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i aLo = SpreadAlpha(sLo), aHi = SpreadAlpha(sHi);
    const __m128i lo = Div255x8(
        _mm_add_epi16(_mm_mullo_epi16(sLo, aLo),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo))));
    const __m128i hi = Div255x8(
        _mm_add_epi16(_mm_mullo_epi16(sHi, aHi),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi))));
    const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(int(kOpaque)));
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}
// Put<Alpha> of one colour, neither clear nor opaque, on n target pixels.
inline void BlendColorVector(uint32_t* dst, int n, uint32_t color) {
    const __m128i s = _mm_set1_epi32(int(color));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(at, BlendAlpha4(s, _mm_loadu_si128(at)));
    }
    for (; i < n; ++i) Put<BlendMode::Alpha>(dst[i], color);
}
// Four texels of one texture row, stepping u. Inside the texture u is never negative, so its
// texel index needs no sign.
inline __m128i Gather4(const uint32_t* row, int32_t& u, int32_t du) {
    const uint32_t u0 = uint32_t(u), step = uint32_t(du);
    auto texel = [row](uint32_t at) { return _mm_cvtsi32_si128(int(row[at >> 16])); };
    const __m128i t01 = _mm_unpacklo_epi32(texel(u0), texel(u0 + step));
    const __m128i t23 = _mm_unpacklo_epi32(texel(u0 + 2 * step), texel(u0 + 3 * step));
    u = int32_t(u0 + 4 * step);
    return _mm_unpacklo_epi64(t01, t23);
}
// An upright sprite's span under alpha blending, untinted or with one tint: whole groups of
// four in vector registers, the rest by the scalar loop. Returns the pixels done.
template <Tint T>
inline int AlphaSpanVector(uint32_t* dst, int n, SpanSource& s, const uint32_t* row) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s.color)), zero);
    const __m128i tint = _mm_unpacklo_epi64(tint16, tint16);
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p = Gather4(row, s.u, s.du);
        if constexpr (T == Tint::Uniform) p = Modulate4(p, tint);
        const __m128i alpha = _mm_and_si128(p, opaque);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
        if (clear == 0xFFFF) continue;
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
            _mm_storeu_si128(at, p);
            continue;
        }
        _mm_storeu_si128(at, BlendAlpha4(p, _mm_loadu_si128(at)));
    }
    return i;
}
#endif

// n copies of one pixel.
inline void FillPixels(uint32_t* dst, int n, uint32_t p) {
#if PELLIX_RASTER_SSE2
    const __m128i v = _mm_set1_epi32(int(p));
    int i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < n; ++i) dst[i] = p;
#else
    std::fill_n(dst, n, p);
#endif
}

// A span of one colour: copies where the result does not depend on the target.
template <BlendMode B>
inline void ColorSpan(uint32_t* dst, int n, const SpanSource& s) {
    const uint32_t a = s.color >> 24;
    if constexpr (B == BlendMode::Opaque) {
        FillPixels(dst, n, s.color | kOpaque);
        return;
    } else if constexpr (B == BlendMode::Alpha) {
        if (a == 0) return;
        if (a == 255) {
            FillPixels(dst, n, s.color);
            return;
        }
#if PELLIX_RASTER_SSE2
        if (s.vector) {
            BlendColorVector(dst, n, s.color);
            return;
        }
#endif
    }
    SpanSource copy = s;
    SpanPixels<false, Tint::Uniform, B, false>(dst, n, copy, nullptr, 0);
}

template <bool Textured, Tint T, BlendMode B, bool Clamp>
void DrawSpan(uint32_t* dst, int n, const SpanSource& source) {
    if constexpr (!Textured && T == Tint::Uniform) {
        ColorSpan<B>(dst, n, source);
        return;
    }
    // Stepped in a copy of its own: the compiler cannot tell the pixels written from the
    // source's fields, and would read those again after every pixel.
    SpanSource s = source;
    if constexpr (Textured) {
        // Along a row of an upright sprite the texture row stays the same: the loop without a
        // second coordinate is the common one.
        if (s.dv == 0) {
            int ty = s.v >> 16;
            if constexpr (Clamp) ty = std::clamp(ty, 0, s.height - 1);
            const uint32_t* row = s.texels + size_t(ty) * s.width;
#if PELLIX_RASTER_SSE2
            if constexpr (!Clamp && B == BlendMode::Alpha && T != Tint::Varying) {
                const int done = s.vector ? AlphaSpanVector<T>(dst, n, s, row) : 0;
                dst += done;
                n -= done;
            }
#endif
            SpanPixels<Textured, T, B, Clamp>(dst, n, s, row, 0);
            return;
        }
        SpanPixels<Textured, T, B, Clamp>(dst, n, s, nullptr, s.dv);
    } else {
        SpanPixels<Textured, T, B, Clamp>(dst, n, s, nullptr, 0);
    }
}

using SpanFn = void (*)(uint32_t*, int, const SpanSource&);

template <bool Textured, Tint T, bool Clamp>
SpanFn PickBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque:
            return &DrawSpan<Textured, T, BlendMode::Opaque, Clamp>;
        case BlendMode::Additive:
            return &DrawSpan<Textured, T, BlendMode::Additive, Clamp>;
        case BlendMode::Premultiplied:
            return &DrawSpan<Textured, T, BlendMode::Premultiplied, Clamp>;
        case BlendMode::Alpha:
            break;
    }
    return &DrawSpan<Textured, T, BlendMode::Alpha, Clamp>;
}

SpanFn PickSpan(bool textured, Tint tint, BlendMode blend, bool clamp) {
    if (!textured)
        return tint == Tint::Varying ? PickBlend<false, Tint::Varying, false>(blend)
                                     : PickBlend<false, Tint::Uniform, false>(blend);
    switch (tint) {
        case Tint::None:
            return clamp ? PickBlend<true, Tint::None, true>(blend)
                         : PickBlend<true, Tint::None, false>(blend);
        case Tint::Uniform:
            return clamp ? PickBlend<true, Tint::Uniform, true>(blend)
                         : PickBlend<true, Tint::Uniform, false>(blend);
        case Tint::Varying:
            break;
    }
    return clamp ? PickBlend<true, Tint::Varying, true>(blend)
                 : PickBlend<true, Tint::Varying, false>(blend);
}

// A quantity that varies linearly over the triangle: its value at a point and its steps.
struct Plane {
    float f0 = 0, dx = 0, dy = 0;
    float At(float x, float y, Vec2 origin) const {
        return f0 + dx * (x - origin.x) + dy * (y - origin.y);
    }
};

// First pixel whose centre is at or after `t` (pixel centres sit at i + 0.5).
// Rounding without the library calls a plain x86-64 build makes of std::floor and std::ceil;
// every value here is finite and far inside the range of int.
inline int FloorToInt(float t) {
    const int i = int(t);
    return i - (float(i) > t ? 1 : 0);
}
inline int RoundToInt(float t) {
    return FloorToInt(t + 0.5f);
}
inline int FirstCentreAtOrAfter(float t) {
    t -= 0.5f;
    const int i = int(t);
    return i + (float(i) < t ? 1 : 0);
}
// A step per pixel in 16.16 fixed point. A sliver of a triangle can ask for a step of millions
// of texels; held to a quarter of the range of int, the span's ends still fall outside the
// texture and the clamping loop draws it.
inline int32_t FixedStep(float perPixel) {
    return RoundToInt(std::clamp(perPixel * 65536.0f, -1073741824.0f, 1073741824.0f));
}
// Farther than this from the screen a vertex is no drawing but a fault: its triangle is skipped,
// which also keeps the arithmetic above finite.
constexpr float kMaxCoordinate = 1e7f;

// A sprite's rows lie far apart in a big atlas, and a span reads only a few cache lines of each:
// too short a run for the processor to see coming. The texels of the row two rows below are
// asked for ahead (at most eight lines), so they are on their way while this row is drawn.
constexpr int kPrefetchRows = 2;
constexpr int kPrefetchLines = 8;
inline void PrefetchRow(const SpanSource& s, float u, float v, int n) {
    const int ty = int(std::clamp(v, 0.0f, float(s.height - 1)));
    const int tx = int(std::clamp(u, 0.0f, float(s.width - 1)));
    const int extent = int(std::min<int64_t>((int64_t(std::abs(s.du)) * n) >> 16, s.width)) + 2;
    const int first = std::max(0, s.du < 0 ? tx - extent : tx - 2);  // a mirrored span reads leftwards
    const int texels = std::min(extent + 2, s.width - first);
    const uint32_t* row = s.texels + size_t(ty) * s.width + first;
    for (int k = 0; k < texels && k < 16 * kPrefetchLines; k += 16) __builtin_prefetch(row + k);
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void SoftwareRasterizer::SetTarget(uint32_t* pixels, int width, int height, int pitch,
                                   bool swapRedBlue) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    swapRedBlue_ = swapRedBlue;
}

void SoftwareRasterizer::Load(SoftImage& image, const uint8_t* rgba, int width, int height) const {
    std::vector<uint8_t> copy(rgba, rgba + size_t(width) * height * 4);
    Load(image, std::move(copy), width, height);
}

void SoftwareRasterizer::Load(SoftImage& image, std::vector<uint8_t>&& rgba, int width,
                              int height) const {
    image.width = width;
    image.height = height;
    image.bytes = std::move(rgba);
    image.bytes.resize(size_t(width) * height * 4);
    // RGBA bytes read as a little-endian word are already the packed order; a target with
    // blue in the low byte only swaps two bytes of each pixel.
    if (!swapRedBlue_) return;
    static_assert(std::endian::native == std::endian::little);
    uint32_t* p = reinterpret_cast<uint32_t*>(image.bytes.data());
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        const uint32_t w = p[i];
        p[i] = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
    }
}

void SoftwareRasterizer::Fill(Color32 color, const PixelRect& area) {
    const PixelRect r = area.Intersect({0, 0, width_, height_});
    if (r.empty() || !pixels_) return;
    const uint32_t p = Pack(color, swapRedBlue_) | kOpaque;
    for (int y = r.y0; y < r.y1; ++y) FillPixels(pixels_ + size_t(y) * pitch_ + r.x0, r.x1 - r.x0, p);
}

void SoftwareRasterizer::DrawTriangles(const SoftImage* image, BlendMode blend, const DrawVertex* v,
                                       int vertexCount, const int* indices, int indexCount,
                                       const PixelRect& area) {
    if (!pixels_) return;
    const PixelRect limit = area.Intersect({0, 0, width_, height_});
    if (limit.empty()) return;
    if (image && (image->width <= 0 || image->height <= 0)) return;
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        DrawTriangle(image, blend, v[a], v[b], v[c], limit);
    }
}

void SoftwareRasterizer::DrawTriangle(const SoftImage* image, BlendMode blend, const DrawVertex& va,
                                      const DrawVertex& vb, const DrawVertex& vc,
                                      const PixelRect& limit) {
    const Vec2 p0 = va.position, p1 = vb.position, p2 = vc.position;
    for (const Vec2& p : {p0, p1, p2})
        if (!(std::fabs(p.x) < kMaxCoordinate && std::fabs(p.y) < kMaxCoordinate)) return;
    const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (!(std::fabs(det) > 1e-12f)) return;  // no area (or not a number)

    // Rows whose centres lie in [top, bottom).
    const float top = std::min({p0.y, p1.y, p2.y}), bottom = std::max({p0.y, p1.y, p2.y});
    const float leftMost = std::min({p0.x, p1.x, p2.x}), rightMost = std::max({p0.x, p1.x, p2.x});
    const int y0 = std::max(limit.y0, FirstCentreAtOrAfter(top));
    const int y1 = std::min(limit.y1, FirstCentreAtOrAfter(bottom));
    if (y0 >= y1) return;
    if (FirstCentreAtOrAfter(rightMost) <= limit.x0 || FirstCentreAtOrAfter(leftMost) >= limit.x1)
        return;

    auto plane = [&](float f0, float f1, float f2) {
        Plane pl;
        pl.f0 = f0;
        pl.dx = ((f1 - f0) * (p2.y - p0.y) - (f2 - f0) * (p1.y - p0.y)) / det;
        pl.dy = ((f2 - f0) * (p1.x - p0.x) - (f1 - f0) * (p2.x - p0.x)) / det;
        return pl;
    };

    const bool textured = image != nullptr;
    Plane pu, pv;
    if (textured) {
        const float w = float(image->width), h = float(image->height);
        pu = plane(va.uv.x * w, vb.uv.x * w, vc.uv.x * w);
        pv = plane(va.uv.y * h, vb.uv.y * h, vc.uv.y * h);
    }
    Tint tint = Tint::Varying;
    SpanSource src;
    Plane pc[4];
    if (va.color == vb.color && va.color == vc.color) {
        src.color = Pack(va.color, swapRedBlue_);
        tint = (textured && src.color == 0xFFFFFFFFu) ? Tint::None : Tint::Uniform;
    } else {
        const Color32* cs[3] = {&va.color, &vb.color, &vc.color};
        auto channel = [&](int i, int k) {
            const Color32& c = *cs[i];
            const uint8_t ch[4] = {swapRedBlue_ ? c.b : c.r, c.g, swapRedBlue_ ? c.r : c.b, c.a};
            return float(ch[k]);
        };
        for (int k = 0; k < 4; ++k) pc[k] = plane(channel(0, k), channel(1, k), channel(2, k));
    }
    if (textured) {
        src.texels = image->texels();
        src.width = image->width;
        src.height = image->height;
        src.du = FixedStep(pu.dx);
        src.dv = FixedStep(pv.dx);
    }
    if (tint == Tint::Varying)
        for (int k = 0; k < 4; ++k) src.dch[k] = FixedStep(pc[k].dx);
    src.vector = vectorLoops_;
    const SpanFn fast = PickSpan(textured, tint, blend, false);
    const SpanFn clamped = PickSpan(textured, tint, blend, true);
    const int64_t uMax = int64_t(src.width) << 16, vMax = int64_t(src.height) << 16;

    // The edges with their upper end first: two triangles that share an edge then compute the
    // very same crossings, so its pixels go to exactly one of them.
    struct Edge {
        Vec2 p, q;
        float slope;
        float At(float y) const { return p.x + (y - p.y) * slope; }
    };
    Edge edges[3];
    int edgeCount = 0;
    const Vec2* pts[3] = {&p0, &p1, &p2};
    for (int e = 0; e < 3; ++e) {
        Vec2 p = *pts[e], q = *pts[(e + 1) % 3];
        if (p.y == q.y) continue;  // spans no row
        if (q.y < p.y) std::swap(p, q);
        edges[edgeCount++] = {p, q, (q.x - p.x) / (q.y - p.y)};
    }
    // Each row's centre lies on the edge from the top vertex to the bottom one and on one of the
    // two others, the upper one above the middle vertex. With two vertices on one row, both
    // edges left run from top to bottom.
    const Edge* whole = &edges[0];
    const Edge* upper = &edges[1];
    const Edge* lower = &edges[1];
    if (edgeCount == 3) {
        int w = 0;
        while (w < 2 && !(edges[w].p.y == top && edges[w].q.y == bottom)) ++w;
        whole = &edges[w];
        upper = &edges[(w + 1) % 3];
        lower = &edges[(w + 2) % 3];
        if (lower->p.y < upper->p.y) std::swap(upper, lower);
    }
    const float middle = upper->q.y;

    uint32_t* rowPixels = pixels_ + size_t(y0) * pitch_;
    for (int y = y0; y < y1; ++y, rowPixels += pitch_) {
        const float yc = float(y) + 0.5f;
        const float xa = whole->At(yc), xb = (yc < middle ? upper : lower)->At(yc);
        const float xl = std::min(xa, xb), xr = std::max(xa, xb);
        const int x0 = std::max(limit.x0, FirstCentreAtOrAfter(xl));
        const int x1 = std::min(limit.x1, FirstCentreAtOrAfter(xr));
        const int n = x1 - x0;
        if (n <= 0) continue;
        const float xc = float(x0) + 0.5f;
        bool inside = true;
        if (textured) {
            const float u = std::clamp(pu.At(xc, yc, p0), -kMaxTexel, kMaxTexel);
            const float vv = std::clamp(pv.At(xc, yc, p0), -kMaxTexel, kMaxTexel);
            src.u = FloorToInt(u * 65536.0f);
            src.v = FloorToInt(vv * 65536.0f);
            // Linear along the span: both ends inside the texture means every texel is. A
            // negative coordinate read unsigned is beyond any end.
            const int64_t uEnd = int64_t(src.u) + int64_t(src.du) * (n - 1);
            const int64_t vEnd = int64_t(src.v) + int64_t(src.dv) * (n - 1);
            inside = (uint64_t(int64_t(src.u)) < uint64_t(uMax)) &
                     (uint64_t(uEnd) < uint64_t(uMax)) &
                     (uint64_t(int64_t(src.v)) < uint64_t(vMax)) & (uint64_t(vEnd) < uint64_t(vMax));
            PrefetchRow(src, u + kPrefetchRows * pu.dy, vv + kPrefetchRows * pv.dy, n);
        }
        if (tint == Tint::Varying)
            for (int k = 0; k < 4; ++k) {
                src.ch[k] = int32_t(std::clamp(pc[k].At(xc, yc, p0), 0.0f, 255.0f) * 65536.0f);
            }
        (inside ? fast : clamped)(rowPixels + x0, n, src);
    }
}

}  // namespace pellix
