#pragma once
// Draws textured, vertex-coloured triangles into a 32-bit pixel buffer on the CPU: the drawing
// path of every renderer without a GPU. One scanline pass per triangle with the texture
// coordinates stepped in fixed point, nearest texel sampling at pixel centres, and blends on two
// channels at a time; shared triangle edges are filled exactly once.
#include <cstdint>
#include <vector>

#include "engine/DrawDevice.h"

namespace pellix {

// Integer pixel rectangle, top left origin, half-open.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;  // an empty side is ignored
    bool operator==(const PixelRect&) const = default;
};

// A texture as the rasterizer reads it: packed pixels in the target's channel order.
// Stored as bytes so that a picture's own RGBA buffer can become the image in place.
struct SoftImage {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;  // width * height packed pixels
    const uint32_t* texels() const { return reinterpret_cast<const uint32_t*>(bytes.data()); }
};

class SoftwareRasterizer {
public:
    // The target: `pitch` in pixels. With `swapRedBlue` the target (and so every image given to
    // Load) stores blue in the low byte, as most window surfaces do.
    void SetTarget(uint32_t* pixels, int width, int height, int pitch, bool swapRedBlue);
    bool swapRedBlue() const { return swapRedBlue_; }

    // Copies RGBA bytes into an image in the target's channel order.
    void Load(SoftImage& image, const uint8_t* rgba, int width, int height) const;
    // The same, taking the RGBA buffer over (reordered in place: a big atlas is neither copied
    // nor given fresh memory to fault in). It must hold width * height * 4 bytes.
    void Load(SoftImage& image, std::vector<uint8_t>&& rgba, int width, int height) const;

    // Off: only the portable loops, as a build without SSE2 draws; the two draw alike.
    void UseVectorLoops(bool on) { vectorLoops_ = on; }

    void Fill(Color32 color, const PixelRect& area);
    // Triangles in output pixels; image null: vertex colours alone. Only pixels inside `area`
    // change. The target stays opaque (alpha 255).
    void DrawTriangles(const SoftImage* image, BlendMode blend, const DrawVertex* vertices,
                       int vertexCount, const int* indices, int indexCount, const PixelRect& area);

private:
    void DrawTriangle(const SoftImage* image, BlendMode blend, const DrawVertex& a,
                      const DrawVertex& b, const DrawVertex& c, const PixelRect& area);

    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    bool swapRedBlue_ = false;
    bool vectorLoops_ = true;
};

}  // namespace pellix
