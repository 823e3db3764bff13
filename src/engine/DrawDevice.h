#pragma once
// The drawing back end: textured, vertex-coloured triangles in output pixels.
#include <cstdint>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"

namespace pellix {

class Texture;

struct DrawVertex {
    Vec2 position;  // output pixels, origin top left
    Color32 color;
    Vec2 uv;  // 0..1, v from the top of the texture
};

class DrawDevice {
public:
    virtual ~DrawDevice() = default;
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual int MaxTextureSize() const = 0;
    virtual void Clear(Color color) = 0;
    // Draws triangles; texture may be null (vertex colours only). clip (pixels) may be null.
    virtual void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices,
                               int vertexCount, const int* indices, int indexCount,
                               const Rect* clipPixels) = 0;
    virtual void Present() = 0;
    // Reads back what was drawn since the last Clear (RGBA rows from the top).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual void ForgetTexture(const Texture* texture) = 0;

    // Counters of the last frame, for tests and benchmarks.
    int drawCalls = 0;
    int trianglesDrawn = 0;
};

}  // namespace pellix
