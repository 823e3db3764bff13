#include "platform/SdlDrawDevice.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace pellix {
namespace {
// The live devices, so a texture that goes away can leave every cache that holds it.
std::vector<SdlDrawDevice*>& Devices() {
    static std::vector<SdlDrawDevice*> devices;
    return devices;
}
void ReleaseTexture(const Texture* texture) {
    for (SdlDrawDevice* d : Devices()) d->ForgetTexture(texture);
}
}  // namespace

SdlDrawDevice* SdlDrawDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlDrawDevice();
    d->window_ = window;
    d->renderer_ = r;
    d->QueryInfo();
    d->Register();
    return d;
}

SdlDrawDevice* SdlDrawDevice::CreateOffscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlDrawDevice();
    d->surface_ = s;
    d->renderer_ = r;
    d->QueryInfo();
    d->Register();
    return d;
}

void SdlDrawDevice::Register() {
    Devices().push_back(this);
    Texture::releaseHook = &ReleaseTexture;
}

void SdlDrawDevice::QueryInfo() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || surface_ != nullptr;
        if (info.max_texture_width > 0) maxTexture_ = info.max_texture_width;
        if (info.max_texture_height > 0 && info.max_texture_height < maxTexture_)
            maxTexture_ = info.max_texture_height;
    }
    if (maxTexture_ <= 0 || surface_) maxTexture_ = 16384;  // the software renderer has no limit
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlDrawDevice::~SdlDrawDevice() {
    std::erase(Devices(), this);
    for (auto& [tex, sdl] : textures_) {
        SDL_DestroyTexture(sdl);
        tex->deviceHandle = nullptr;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlDrawDevice::ResizeOffscreen(int width, int height) {
    if (!surface_) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return false;
    }
    for (auto& [tex, sdl] : textures_) {
        SDL_DestroyTexture(sdl);
        tex->deviceHandle = nullptr;
        tex->deviceVersion = 0;
    }
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = s;
    renderer_ = r;
    QueryInfo();
    return true;
}

int SdlDrawDevice::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}
int SdlDrawDevice::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlDrawDevice::Clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Uint8(Clamp01(c.r) * 255 + 0.5f),
                           Uint8(Clamp01(c.g) * 255 + 0.5f), Uint8(Clamp01(c.b) * 255 + 0.5f), 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlDrawDevice::Upload(const Texture* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
    auto it = textures_.find(texture);
    SDL_Texture* sdl = it != textures_.end() ? it->second : nullptr;
    if (sdl && texture->deviceVersion == texture->version) return sdl;
    // A picture that gave up its pixels after an earlier upload reads them again. The pixels
    // are the texture's cache, not its meaning, so the device may refill them.
    Texture* mutableTexture = const_cast<Texture*>(texture);
    if (texture->pixels.size() < size_t(texture->width) * texture->height * 4 &&
        !mutableTexture->RestorePixels())
        return nullptr;
    if (sdl) {
        int w = 0, h = 0;
        SDL_QueryTexture(sdl, nullptr, nullptr, &w, &h);
        if (w != texture->width || h != texture->height) {
            SDL_DestroyTexture(sdl);
            sdl = nullptr;
        }
    }
    if (!sdl) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY,
                    texture->filter == TextureFilter::Linear ? "1" : "0");
        sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                texture->width, texture->height);
        if (!sdl) {
            Log::Error(std::string("Cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        textures_[texture] = sdl;
    }
    SDL_UpdateTexture(sdl, nullptr, texture->pixels.data(), texture->width * 4);
    texture->deviceHandle = sdl;
    texture->deviceVersion = texture->version;
    if (texture->dropPixelsAfterUpload) mutableTexture->DropPixels();
    return sdl;
}

void SdlDrawDevice::ForgetTexture(const Texture* texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    texture->deviceHandle = nullptr;
    texture->deviceVersion = 0;
    textures_.erase(it);
}

namespace {
// A triangle whose legs lie along the screen's axes while its picture runs across them: the
// picture's horizontal coordinate changes along the screen's vertical edge.
bool QuarterTurned(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    const DrawVertex* v[3] = {&a, &b, &c};
    bool axisAligned = true, turned = false;
    for (int i = 0; i < 3; ++i) {
        const DrawVertex& p = *v[i];
        const DrawVertex& q = *v[(i + 1) % 3];
        const bool vertical = p.position.x == q.position.x;
        const bool horizontal = p.position.y == q.position.y;
        if (vertical == horizontal) continue;  // the hypotenuse (or a degenerate edge)
        if (vertical && p.uv.x != q.uv.x) turned = true;
        if (horizontal && p.uv.y != q.uv.y) turned = true;
        axisAligned = axisAligned && (vertical || horizontal);
    }
    return axisAligned && turned;
}
}  // namespace

const DrawVertex* SdlDrawDevice::UnblittableTurns(const DrawVertex* v, int n, const int* indices,
                                                  int indexCount) {
    // SDL's software renderer draws two triangles that make an axis-aligned rectangle as one
    // blit, mirroring the picture where needed but never turning it: a quarter-turned picture
    // comes out mirrored along the diagonal. Moving the corners of such triangles sideways by
    // different fractions of a pixel (neighbouring vertices never by the same) leaves no
    // rectangle, so the triangle rasteriser draws them, turned.
    bool any = false;
    for (int k = 0; k + 2 < indexCount && !any; k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        any = QuarterTurned(v[a], v[b], v[c]);
    }
    if (!any) return v;
    turned_.assign(v, v + n);
    for (int k = 0; k + 2 < indexCount; k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (!QuarterTurned(v[a], v[b], v[c])) continue;
        for (const int i : {a, b, c})
            turned_[size_t(i)].position.x = v[i].position.x + kTurnNudge * float(1 + i % 3);
    }
    return turned_.data();
}

void SdlDrawDevice::DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* v,
                                  int n, const int* indices, int indexCount, const Rect* clip) {
    if (n <= 0 || indexCount <= 0) return;
    SDL_Texture* sdl = texture ? Upload(texture) : nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (blend) {
        case BlendMode::Alpha:
            mode = SDL_BLENDMODE_BLEND;
            break;
        case BlendMode::Opaque:
            mode = SDL_BLENDMODE_NONE;
            break;
        case BlendMode::Additive:
            mode = SDL_BLENDMODE_ADD;
            break;
        case BlendMode::Premultiplied:
            mode = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            break;
    }
    if (sdl)
        SDL_SetTextureBlendMode(sdl, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (clip) {
        SDL_Rect r{int(clip->x + 0.5f), int(clip->y + 0.5f), int(clip->width + 0.5f),
                   int(clip->height + 0.5f)};
        if (r.w <= 0 || r.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // DrawVertex is laid out as SDL_Vertex (float x, y; 4 bytes colour; float u, v).
    static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
    if (software_ && sdl) v = UnblittableTurns(v, n, indices, indexCount);
    SDL_RenderGeometry(renderer_, sdl, reinterpret_cast<const SDL_Vertex*>(v), n, indices,
                       indexCount);
    ++drawCalls;
    trianglesDrawn += indexCount / 3;
}

void SdlDrawDevice::Present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

bool SdlDrawDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = OutputWidth();
    height = OutputHeight();
    if (width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * height * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) !=
        0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    // The picture is what the window shows: opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace pellix
