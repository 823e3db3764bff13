#pragma once
// The draw device on SDL_Renderer: the accelerated renderer of a window, or the software
// renderer on an offscreen surface when headless. Triangles go through SDL_RenderGeometry.
#include <unordered_map>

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

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int maxTexture_ = 4096;
    const char* rendererName_ = "";
    std::unordered_map<const Texture*, SDL_Texture*> textures_;
};

}  // namespace pellix
