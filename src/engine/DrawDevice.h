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
    // A frame is what lies between BeginFrame and EndFrame. A device may keep the frame's
    // commands and, at its end, draw only what differs from the frame it shows (or nothing).
    // Commands outside a frame are drawn at once.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    // What the device shows can no longer be trusted (the window was uncovered): the next frame
    // is drawn whole.
    virtual void Invalidate() {}
    virtual void Clear(Color color) = 0;
    // Draws triangles; texture may be null (vertex colours only). clip (pixels) may be null.
    virtual void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices,
                               int vertexCount, const int* indices, int indexCount,
                               const Rect* clipPixels) = 0;
    // Shows the frame; does nothing when nothing was drawn since the last Present.
    virtual void Present() = 0;
    // The window stands still but for rare small changes (a blink): a device may then show a
    // change by copying its rectangle alone, unsynced with the display. Motion keeps the
    // synced present, which never tears.
    virtual void SetWindowIdle(bool /*idle*/) {}
    // Whether the last frame changed what the device shows (a device that does not compare
    // frames always says so).
    virtual bool PictureChanged() const { return true; }
    // Reads back what was drawn since the last Clear (RGBA rows from the top).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual void ForgetTexture(const Texture* texture) = 0;

    // Counters of the last frame, for tests and benchmarks.
    int drawCalls = 0;
    int trianglesDrawn = 0;
};

}  // namespace pellix
