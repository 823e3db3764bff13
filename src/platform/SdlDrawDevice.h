#pragma once
// The draw device on SDL_Renderer. An accelerated renderer draws triangles with
// SDL_RenderGeometry into a texture that keeps the frame; without one (headless, or a window on
// SDL's software renderer) our own rasterizer draws into a pixel buffer, because SDL's software
// geometry costs about 13 ns a pixel. A frame's commands are kept: an unchanged frame is neither
// drawn nor presented, and a changed one is redrawn only in the rectangle where it differs from
// the frame shown.
#include <unordered_map>
#include <vector>

#include "engine/DrawDevice.h"
#include "platform/GlxSubCopy.h"
#include "platform/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace pellix {

class SdlDrawDevice : public DrawDevice {
public:
    // How triangles reach the pixels.
    enum class Path {
        Geometry,    // SDL_RenderGeometry on whatever renderer SDL gave
        Rasterizer,  // our rasterizer into a buffer (software renderers)
    };

    // Window renderer (vsync as asked): SDL's software renderer when `software`, else an
    // accelerated one, falling back to software when none exists.
    static SdlDrawDevice* CreateForWindow(SDL_Window* window, bool vsync, bool software = false);
    // Offscreen surface of the given size with the software renderer.
    static SdlDrawDevice* CreateOffscreen(int width, int height);
    ~SdlDrawDevice() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    int MaxTextureSize() const override { return maxTexture_; }
    void BeginFrame() override;
    void EndFrame() override;
    void Invalidate() override { shownValid_ = false; }
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices,
                       int vertexCount, const int* indices, int indexCount,
                       const Rect* clipPixels) override;
    void Present() override;
    void SetWindowIdle(bool idle) override { windowIdle_ = idle; }
    bool PictureChanged() const override { return !lastRedrawn_.empty(); }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void ForgetTexture(const Texture* texture) override;

    // Offscreen only: a new surface size (headless --size changes, tests).
    bool ResizeOffscreen(int width, int height);
    bool isOffscreen() const { return surface_ != nullptr; }
    const char* rendererName() const { return rendererName_; }

    // A software renderer may go back to SDL's own geometry (the reference for comparisons and
    // benchmarks); PELLIX_SOFTWARE_DRAW=sdl in the environment does the same at creation.
    void UseSdlGeometry(bool on);
    Path path() const { return path_; }
    // What the last EndFrame drew: the rectangle redrawn (empty: nothing).
    PixelRect lastRedrawn() const { return lastRedrawn_; }

    // One recorded command; its vertices and indices live in the frame's arrays.
    struct Command {
        bool clear = false;
        Color32 color;  // of a clear
        const Texture* texture = nullptr;
        unsigned textureVersion = 0;
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;
        PixelRect clip;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        int width = 0, height = 0;
        std::vector<Command> commands;
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        void Reset(int w, int h);
    };

private:
    SdlDrawDevice() = default;
    SDL_Texture* Upload(const Texture* texture);
    const SoftImage* UploadSoft(const Texture* texture);
    bool EnsurePixels(const Texture* texture);
    void QueryInfo();
    void Register();
    void ChoosePath();
    bool PrepareBuffer();
    // Where `shown_` and `current_` differ: the union of the changed triangles' pixels.
    PixelRect Damage() const;
    PixelRect PairDamage(const Command& a, const Command& b) const;
    PixelRect Bounds(const Frame& f, const Command& c, int firstIndex, int indexCount) const;
    void Execute(const Frame& f, const PixelRect& area);
    // `area`: only these pixels change (drawing into the layer); null: no limit.
    void ExecuteGeometry(const Command& c, const DrawVertex* v, const int* indices,
                         const PixelRect* area);
    void PrepareLayer();
    void TargetLayer(bool on);
    // The vertices to hand to SDL's software geometry: `v` itself, or a copy in which
    // quarter-turned rectangles are nudged off its blit path.
    const DrawVertex* UnblittableTurns(const DrawVertex* v, int n, const int* indices,
                                       int indexCount);
    static constexpr float kTurnNudge = 1.0f / 64;  // pixels
    void ExecuteRaster(const Command& c, const DrawVertex* v, const int* indices,
                       const PixelRect& area);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool softwareRenderer_ = false;
    Path path_ = Path::Geometry;
    int maxTexture_ = 4096;
    const char* rendererName_ = "";
    std::unordered_map<const Texture*, SDL_Texture*> textures_;
    std::unordered_map<const Texture*, SoftImage> images_;
    std::vector<DrawVertex> turned_;  // scratch for UnblittableTurns, kept between frames

    // The rasterizer's buffer: the offscreen surface itself, or ours for a window, shown
    // through a streaming texture.
    SoftwareRasterizer raster_;
    std::vector<uint32_t> windowPixels_;
    SDL_Texture* windowTexture_ = nullptr;
    int bufferWidth_ = 0, bufferHeight_ = 0;

    // An accelerated window's frame, kept between presents (see PrepareLayer).
    SDL_Texture* layer_ = nullptr;
    int layerWidth_ = 0, layerHeight_ = 0;
    // A present whose change covers at most this share of the window copies just that part
    // to the window where GLX can (no swap: the back buffer keeps the frame).
    static constexpr int kSubCopyShare = 4;  // a quarter
    bool windowIdle_ = false;
    GlxSubCopy subCopy_;
    bool backKept_ = false;  // no swap since the back buffer was filled from the layer

    Frame current_, shown_;
    bool frameOpen_ = false;
    bool shownValid_ = false;       // the target holds `shown_` (the back buffer, for Geometry)
    bool presentDue_ = false;       // drawn since the last Present
    bool backBufferHolds_ = false;  // Geometry: the renderer's back buffer holds `shown_`
    PixelRect presentArea_;         // what changed since the last Present (rasterizer windows)
    PixelRect lastRedrawn_;
};

}  // namespace pellix
