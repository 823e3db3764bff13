#pragma once
// The draw device on SDL_Renderer: the accelerated renderer of a window, or the software
// renderer on an offscreen surface when headless. Triangles go through SDL_RenderGeometry.
#include <unordered_map>
#include <vector>

#include "engine/DrawDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace pellix {

class SdlDrawDevice : public DrawDevice {
public:
    // Window renderer (vsync as asked; falls back to software when no accelerated one exists).
    static SdlDrawDevice* CreateForWindow(SDL_Window* window, bool vsync);
    // Offscreen surface of the given size with the software renderer.
    static SdlDrawDevice* CreateOffscreen(int width, int height);
    ~SdlDrawDevice() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    int MaxTextureSize() const override { return maxTexture_; }
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices,
                       int vertexCount, const int* indices, int indexCount,
                       const Rect* clipPixels) override;
    void Present() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void ForgetTexture(const Texture* texture) override;

    // Offscreen only: a new surface size (headless --size changes, tests).
    bool ResizeOffscreen(int width, int height);
    bool isOffscreen() const { return surface_ != nullptr; }
    const char* rendererName() const { return rendererName_; }

private:
    SdlDrawDevice() = default;
    SDL_Texture* Upload(const Texture* texture);
    void QueryInfo();
    void Register();
    // The vertices to hand to SDL: `v` itself, or a copy in which quarter-turned rectangles
    // are nudged off the software renderer's blit path.
    const DrawVertex* UnblittableTurns(const DrawVertex* v, int n, const int* indices,
                                       int indexCount);
    static constexpr float kTurnNudge = 1.0f / 64;  // pixels

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int maxTexture_ = 4096;
    const char* rendererName_ = "";
    bool software_ = false;
    std::vector<DrawVertex> turned_;  // scratch for UnblittableTurns, kept between frames
    std::unordered_map<const Texture*, SDL_Texture*> textures_;
};

}  // namespace pellix
