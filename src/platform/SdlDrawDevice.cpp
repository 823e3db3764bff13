#include "platform/SdlDrawDevice.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
// An offscreen surface on fresh pages of its own: they read as zero (transparent black, as
// SDL's own surface is cleared to) without being written, so a run that never draws never
// touches them. SDL would clear the 3.7 MB of 720 x 1280 before the first frame.
SDL_Surface* CreateBlankSurface(int width, int height) {
    const size_t pitch = size_t(std::max(width, 0)) * 4, bytes = pitch * size_t(std::max(height, 0));
    void* pixels = bytes ? ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                         : MAP_FAILED;
    if (pixels == MAP_FAILED) {
        SDL_SetError("no memory for a %d x %d surface", width, height);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch),
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) ::munmap(pixels, bytes);
    return s;
}
void FreeBlankSurface(SDL_Surface* s) {
    if (!s) return;
    void* pixels = s->pixels;
    const size_t bytes = size_t(s->pitch) * size_t(s->h);
    SDL_FreeSurface(s);  // the pixels are the caller's (SDL_PREALLOC)
    ::munmap(pixels, bytes);
}
}  // namespace

SdlDrawDevice* SdlDrawDevice::CreateForWindow(SDL_Window* window, bool vsync, bool software) {
    const Uint32 kind = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, kind | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlDrawDevice();
    d->window_ = window;
    d->renderer_ = r;
    d->QueryInfo();
    d->ChoosePath();
    if (!d->softwareRenderer_) d->subCopy_.Init(r);
    d->Register();
    return d;
}

SdlDrawDevice* SdlDrawDevice::CreateOffscreen(int width, int height) {
    SDL_Surface* s = CreateBlankSurface(width, height);
    if (!s) {
        Log::Error(std::string("Cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        FreeBlankSurface(s);
        Log::Error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto* d = new SdlDrawDevice();
    d->surface_ = s;
    d->renderer_ = r;
    d->QueryInfo();
    d->ChoosePath();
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
        softwareRenderer_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.max_texture_width > 0) maxTexture_ = info.max_texture_width;
        if (info.max_texture_height > 0 && info.max_texture_height < maxTexture_)
            maxTexture_ = info.max_texture_height;
    }
    if (surface_) softwareRenderer_ = true;
    if (maxTexture_ <= 0 || surface_) maxTexture_ = 16384;  // the software renderer has no limit
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlDrawDevice::ChoosePath() {
    const char* env = SDL_getenv("PELLIX_SOFTWARE_DRAW");
    UseSdlGeometry(env && SDL_strcmp(env, "sdl") == 0);
}

void SdlDrawDevice::UseSdlGeometry(bool on) {
    const Path path = (softwareRenderer_ && !on) ? Path::Rasterizer : Path::Geometry;
    if (path == path_) return;
    path_ = path;
    shownValid_ = false;
    if (surface_)
        raster_.SetTarget(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                          surface_->pitch / 4, false);
    else
        bufferWidth_ = bufferHeight_ = 0;  // made at the next frame
}

SdlDrawDevice::~SdlDrawDevice() {
    std::erase(Devices(), this);
    for (auto& [tex, sdl] : textures_) {
        SDL_DestroyTexture(sdl);
        tex->deviceHandle = nullptr;
    }
    for (auto& [tex, image] : images_) tex->deviceHandle = nullptr;
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    if (layer_) SDL_DestroyTexture(layer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    FreeBlankSurface(surface_);
}

bool SdlDrawDevice::ResizeOffscreen(int width, int height) {
    if (!surface_) return false;
    SDL_Surface* s = CreateBlankSurface(width, height);
    if (!s) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        FreeBlankSurface(s);
        return false;
    }
    for (auto& [tex, sdl] : textures_) {
        SDL_DestroyTexture(sdl);
        tex->deviceHandle = nullptr;
        tex->deviceVersion = 0;
    }
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    FreeBlankSurface(surface_);
    surface_ = s;
    renderer_ = r;
    QueryInfo();
    raster_.SetTarget(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                      surface_->pitch / 4, false);
    shownValid_ = false;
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

void SdlDrawDevice::Frame::Reset(int w, int h) {
    width = w;
    height = h;
    commands.clear();
    vertices.clear();
    indices.clear();
}

// A window's rasterizer buffer follows the window's size.
bool SdlDrawDevice::PrepareBuffer() {
    if (path_ == Path::Geometry) {
        if (window_ && !softwareRenderer_) PrepareLayer();
        return true;
    }
    if (surface_) return true;
    const int w = OutputWidth(), h = OutputHeight();
    if (w <= 0 || h <= 0) return false;
    if (windowTexture_ && w == bufferWidth_ && h == bufferHeight_) return true;
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    // ARGB8888 keeps blue in the low byte, as the software renderer's window surfaces do, so
    // showing the buffer is a plain copy.
    windowTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!windowTexture_) {
        Log::Error(std::string("Cannot create the window's texture: ") + SDL_GetError());
        bufferWidth_ = bufferHeight_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(windowTexture_, SDL_BLENDMODE_NONE);
    windowPixels_.assign(size_t(w) * h, 0xFF000000u);
    raster_.SetTarget(windowPixels_.data(), w, h, w, true);
    bufferWidth_ = w;
    bufferHeight_ = h;
    shownValid_ = false;
    return true;
}

// An accelerated window draws into a texture of its own size that keeps the frame: a changed
// frame redraws only its changed rectangle there (under a software GL driver a whole frame costs
// about 24 ms of CPU), and a present copies the texture to the window.
void SdlDrawDevice::PrepareLayer() {
    const int w = OutputWidth(), h = OutputHeight();
    if (layer_ && w == layerWidth_ && h == layerHeight_) return;
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerWidth_ = layerHeight_ = 0;
    shownValid_ = false;
    backKept_ = false;
    if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer_) {
        Log::Warning(std::string("Drawing every frame whole, no layer texture: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    layerWidth_ = w;
    layerHeight_ = h;
}

void SdlDrawDevice::TargetLayer(bool on) {
    if (layer_) SDL_SetRenderTarget(renderer_, on ? layer_ : nullptr);
}

void SdlDrawDevice::BeginFrame() {
    frameOpen_ = true;
    current_.Reset(OutputWidth(), OutputHeight());
}

void SdlDrawDevice::EndFrame() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    const PixelRect full{0, 0, current_.width, current_.height};
    const bool buffer = PrepareBuffer();
    PixelRect area = full;
    // SDL's software geometry stays the reference as it always was: every frame drawn whole.
    const bool compare = !(path_ == Path::Geometry && softwareRenderer_);
    if (compare && shownValid_ && shown_.width == current_.width &&
        shown_.height == current_.height)
        area = Damage();
    if (!buffer) area = {};
    if (!area.empty()) {
        TargetLayer(true);
        Execute(current_, area);
        TargetLayer(false);
        presentDue_ = true;
        presentArea_ = presentArea_.Union(area);
        backBufferHolds_ = true;
    }
    lastRedrawn_ = area;
    std::swap(current_, shown_);
    shownValid_ = buffer;
}

PixelRect SdlDrawDevice::Bounds(const Frame& f, const Command& c, int firstIndex,
                                int indexCount) const {
    const PixelRect screen{0, 0, f.width, f.height};
    if (c.clear) return screen;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const int* idx = f.indices.data() + c.firstIndex;
    const DrawVertex* v = f.vertices.data() + c.firstVertex;
    for (int k = firstIndex; k < firstIndex + indexCount; ++k) {
        const int i = idx[k];
        if (i < 0 || i >= c.vertexCount) continue;
        const Vec2 p = v[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return screen;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (x0 > x1) return {};
    auto clampInt = [](float v) { return int(std::clamp(v, -1e8f, 1e8f)); };
    PixelRect r{clampInt(std::floor(x0)) - 1, clampInt(std::floor(y0)) - 1,
                clampInt(std::ceil(x1)) + 1, clampInt(std::ceil(y1)) + 1};
    r = r.Intersect(screen);
    if (c.clipped) r = r.Intersect(c.clip);
    return r.empty() ? PixelRect{} : r;
}

namespace {
// Two commands that draw the same kind of thing: a clear of one colour, or triangles of one
// texture, blend and clip. Their vertices may differ.
bool SameKind(const SdlDrawDevice::Command& a, const SdlDrawDevice::Command& b) {
    return a.clear == b.clear && (!a.clear || a.color == b.color) && a.texture == b.texture &&
           a.blend == b.blend && a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}
}  // namespace

// Where two commands of one kind differ: nothing, the triangles that changed, or (when the
// texture's pixels or the number of triangles changed) all of both.
PixelRect SdlDrawDevice::PairDamage(const Command& a, const Command& b) const {
    if (a.clear) return {};
    if (a.textureVersion != b.textureVersion || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return Bounds(shown_, a, 0, a.indexCount).Union(Bounds(current_, b, 0, b.indexCount));
    const DrawVertex* va = shown_.vertices.data() + a.firstVertex;
    const DrawVertex* vb = current_.vertices.data() + b.firstVertex;
    const int* ia = shown_.indices.data() + a.firstIndex;
    const int* ib = current_.indices.data() + b.firstIndex;
    if (std::memcmp(va, vb, sizeof(DrawVertex) * size_t(a.vertexCount)) == 0 &&
        std::memcmp(ia, ib, sizeof(int) * size_t(a.indexCount)) == 0)
        return {};
    // Triangle by triangle: a blinking eye redraws the eye.
    auto vertexAt = [](const DrawVertex* v, int count, int i) -> const DrawVertex* {
        return (i >= 0 && i < count) ? v + i : nullptr;
    };
    PixelRect damage;
    for (int k = 0; k + 2 < a.indexCount; k += 3) {
        bool same = true;
        for (int j = 0; j < 3 && same; ++j) {
            const DrawVertex* pa = vertexAt(va, a.vertexCount, ia[k + j]);
            const DrawVertex* pb = vertexAt(vb, b.vertexCount, ib[k + j]);
            same = ia[k + j] == ib[k + j] &&
                   (pa == nullptr || std::memcmp(pa, pb, sizeof(DrawVertex)) == 0);
        }
        if (!same) damage = damage.Union(Bounds(shown_, a, k, 3)).Union(Bounds(current_, b, k, 3));
    }
    return damage;
}

// A pixel outside every changed, added and removed command is covered by the same commands in
// the same order in both frames, so it is already right.
PixelRect SdlDrawDevice::Damage() const {
    const PixelRect full{0, 0, current_.width, current_.height};
    const std::vector<Command>& olds = shown_.commands;
    const std::vector<Command>& news = current_.commands;
    // Commands are paired from the front and from the back, so a batch that appears or goes
    // away between two frames damages its own pixels, not the whole screen.
    const size_t common = std::min(olds.size(), news.size());
    size_t front = 0, back = 0;
    while (front < common && SameKind(olds[front], news[front])) ++front;
    while (back < common - front &&
           SameKind(olds[olds.size() - 1 - back], news[news.size() - 1 - back]))
        ++back;
    PixelRect damage;
    for (size_t i = 0; i < front; ++i) damage = damage.Union(PairDamage(olds[i], news[i]));
    for (size_t i = 0; i < back; ++i)
        damage = damage.Union(PairDamage(olds[olds.size() - 1 - i], news[news.size() - 1 - i]));
    for (const auto* frame : {&shown_, &current_}) {
        const std::vector<Command>& list = frame->commands;
        for (size_t i = front; i + back < list.size(); ++i) {
            if (list[i].clear) return full;
            damage = damage.Union(Bounds(*frame, list[i], 0, list[i].indexCount));
        }
    }
    damage = damage.Intersect(full);
    return damage.empty() ? PixelRect{} : damage;
}

void SdlDrawDevice::Execute(const Frame& f, const PixelRect& area) {
    for (const Command& c : f.commands) {
        const DrawVertex* v = f.vertices.data() + c.firstVertex;
        const int* idx = f.indices.data() + c.firstIndex;
        if (path_ == Path::Rasterizer)
            ExecuteRaster(c, v, idx, area);
        else
            ExecuteGeometry(c, v, idx, layer_ ? &area : nullptr);
    }
}

void SdlDrawDevice::Clear(Color c) {
    Command cmd;
    cmd.clear = true;
    cmd.color = Color32(Uint8(Clamp01(c.r) * 255 + 0.5f), Uint8(Clamp01(c.g) * 255 + 0.5f),
                        Uint8(Clamp01(c.b) * 255 + 0.5f), 255);
    if (frameOpen_) {
        current_.commands.push_back(cmd);
        return;
    }
    shownValid_ = false;
    presentDue_ = true;
    if (path_ == Path::Rasterizer) {
        if (!PrepareBuffer()) return;
        const PixelRect full{0, 0, OutputWidth(), OutputHeight()};
        ExecuteRaster(cmd, nullptr, nullptr, full);
        presentArea_ = full;
    } else {
        TargetLayer(true);
        ExecuteGeometry(cmd, nullptr, nullptr, nullptr);
        TargetLayer(false);
        presentArea_ = {0, 0, OutputWidth(), OutputHeight()};
    }
}

void SdlDrawDevice::DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* v,
                                  int n, const int* indices, int indexCount, const Rect* clip) {
    if (n <= 0 || indexCount <= 0) return;
    Command cmd;
    cmd.texture = texture;
    cmd.textureVersion = texture ? texture->version : 0;
    cmd.blend = blend;
    if (clip) {
        const int x = int(clip->x + 0.5f), y = int(clip->y + 0.5f);
        cmd.clip = {x, y, x + int(clip->width + 0.5f), y + int(clip->height + 0.5f)};
        if (cmd.clip.empty()) return;
        cmd.clipped = true;
    }
    cmd.vertexCount = n;
    cmd.indexCount = indexCount;
    ++drawCalls;
    trianglesDrawn += indexCount / 3;
    if (frameOpen_) {
        cmd.firstVertex = int(current_.vertices.size());
        cmd.firstIndex = int(current_.indices.size());
        current_.vertices.insert(current_.vertices.end(), v, v + n);
        current_.indices.insert(current_.indices.end(), indices, indices + indexCount);
        current_.commands.push_back(cmd);
        return;
    }
    shownValid_ = false;
    presentDue_ = true;
    if (path_ == Path::Rasterizer) {
        if (!PrepareBuffer()) return;
        const PixelRect full{0, 0, OutputWidth(), OutputHeight()};
        ExecuteRaster(cmd, v, indices, full);
        presentArea_ = full;
    } else {
        TargetLayer(true);
        ExecuteGeometry(cmd, v, indices, nullptr);
        TargetLayer(false);
        presentArea_ = {0, 0, OutputWidth(), OutputHeight()};
    }
}

void SdlDrawDevice::ExecuteRaster(const Command& c, const DrawVertex* v, const int* indices,
                                  const PixelRect& area) {
    if (c.clear) {
        raster_.Fill(c.color, area);
        return;
    }
    const SoftImage* image = c.texture ? UploadSoft(c.texture) : nullptr;
    raster_.DrawTriangles(image, c.blend, v, c.vertexCount, indices, c.indexCount,
                          c.clipped ? area.Intersect(c.clip) : area);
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

void SdlDrawDevice::ExecuteGeometry(const Command& c, const DrawVertex* v, const int* indices,
                                    const PixelRect* area) {
    if (c.clear) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
        if (area) {  // a clear ignores the clip rectangle: fill just the area
            const SDL_Rect r{area->x0, area->y0, area->x1 - area->x0, area->y1 - area->y0};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &r);
        } else {
            SDL_RenderClear(renderer_);
        }
        return;
    }
    PixelRect clip = c.clip;
    if (area) {
        clip = c.clipped ? c.clip.Intersect(*area) : *area;
        if (clip.empty()) return;
    }
    SDL_Texture* sdl = c.texture ? Upload(c.texture) : nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (c.blend) {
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
    if (c.clipped || area) {
        const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // DrawVertex is laid out as SDL_Vertex (float x, y; 4 bytes colour; float u, v).
    static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
    if (softwareRenderer_ && sdl) v = UnblittableTurns(v, c.vertexCount, indices, c.indexCount);
    SDL_RenderGeometry(renderer_, sdl, reinterpret_cast<const SDL_Vertex*>(v), c.vertexCount,
                       indices, c.indexCount);
}

// A picture that gave up its pixels after an earlier upload reads them again. The pixels are
// the texture's cache, not its meaning, so the device may refill them.
bool SdlDrawDevice::EnsurePixels(const Texture* texture) {
    Texture* mutableTexture = const_cast<Texture*>(texture);
    return texture->pixels.size() >= size_t(texture->width) * texture->height * 4 ||
           mutableTexture->RestorePixels();
}

const SoftImage* SdlDrawDevice::UploadSoft(const Texture* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
    auto it = images_.find(texture);
    if (it != images_.end() && texture->deviceVersion == texture->version) return &it->second;
    if (!EnsurePixels(texture)) return nullptr;
    SoftImage& image = images_[texture];
    // A picture that gives up its pixels after the upload gives them to the image.
    if (texture->dropPixelsAfterUpload)
        raster_.Load(image, std::move(const_cast<Texture*>(texture)->pixels), texture->width,
                     texture->height);
    else
        raster_.Load(image, texture->pixels.data(), texture->width, texture->height);
    texture->deviceHandle = &image;
    texture->deviceVersion = texture->version;
    if (texture->dropPixelsAfterUpload) const_cast<Texture*>(texture)->DropPixels();
    return &image;
}

SDL_Texture* SdlDrawDevice::Upload(const Texture* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return nullptr;
    auto it = textures_.find(texture);
    SDL_Texture* sdl = it != textures_.end() ? it->second : nullptr;
    if (sdl && texture->deviceVersion == texture->version) return sdl;
    if (!EnsurePixels(texture)) return nullptr;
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
    if (texture->dropPixelsAfterUpload) const_cast<Texture*>(texture)->DropPixels();
    return sdl;
}

void SdlDrawDevice::ForgetTexture(const Texture* texture) {
    auto it = textures_.find(texture);
    const bool known = it != textures_.end() || images_.count(texture) != 0;
    if (it != textures_.end()) {
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
    images_.erase(texture);
    if (!known) return;
    texture->deviceHandle = nullptr;
    texture->deviceVersion = 0;
    // The frame shown may name this texture; another one may take its address.
    shownValid_ = false;
    shown_.Reset(0, 0);
}

void SdlDrawDevice::Present() {
    if (!presentDue_) return;
    presentDue_ = false;
    if (surface_) {
        presentArea_ = {};
        return;
    }
    if (path_ == Path::Rasterizer && windowTexture_) {
        const PixelRect r = presentArea_.Intersect({0, 0, bufferWidth_, bufferHeight_});
        if (!r.empty()) {
            // The window surface keeps what it showed, so only the changed part is copied.
            const SDL_Rect sr{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_UpdateTexture(windowTexture_, &sr,
                              windowPixels_.data() + size_t(r.y0) * bufferWidth_ + r.x0,
                              bufferWidth_ * 4);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, windowTexture_, &sr, &sr);
        }
    }
    if (path_ == Path::Geometry && layer_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        const PixelRect r = presentArea_.Intersect({0, 0, layerWidth_, layerHeight_});
        presentArea_ = {};
        const long long area = (long long)(r.x1 - r.x0) * (r.y1 - r.y0);
        // Only while the window idles: the copy does not wait for the display's refresh, so
        // a moving card could tear; a blink's rectangle is too small and brief to show it.
        if (subCopy_.ready() && (windowIdle_ || subCopy_.always()) && !r.empty() &&
            area * kSubCopyShare <= (long long)layerWidth_ * layerHeight_) {
            // After a swap the back buffer holds nothing certain: it is filled whole once, and
            // from then on only where the layer changed.
            if (backKept_) {
                const SDL_Rect sr{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                SDL_RenderCopy(renderer_, layer_, &sr, &sr);
            } else {
                SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
            }
            subCopy_.Copy(r.x0, r.y0, r.x1, r.y1, layerHeight_);
            backKept_ = true;
            return;
        }
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    }
    presentArea_ = {};
    SDL_RenderPresent(renderer_);
    backBufferHolds_ = false;
    backKept_ = false;
}

bool SdlDrawDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = OutputWidth();
    height = OutputHeight();
    if (width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * height * 4);
    if (path_ == Path::Rasterizer) {
        if (!PrepareBuffer()) return false;
        const uint32_t* src =
            surface_ ? static_cast<const uint32_t*>(surface_->pixels) : windowPixels_.data();
        const int pitch = surface_ ? surface_->pitch / 4 : bufferWidth_;
        const bool swap = raster_.swapRedBlue();
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = src + size_t(y) * pitch;
            uint8_t* out = rgba.data() + size_t(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                const uint32_t p = row[x];
                out[4 * x + 0] = uint8_t(swap ? p >> 16 : p);
                out[4 * x + 1] = uint8_t(p >> 8);
                out[4 * x + 2] = uint8_t(swap ? p : p >> 16);
                out[4 * x + 3] = 255;
            }
        }
        return true;
    }
    // After a present the back buffer holds nothing certain: draw the frame shown again.
    if (!surface_ && !layer_ && !backBufferHolds_ && shownValid_) {
        Execute(shown_, {0, 0, shown_.width, shown_.height});
        backBufferHolds_ = true;
        presentDue_ = true;
    }
    TargetLayer(true);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                           width * 4) == 0;
    TargetLayer(false);
    if (!read) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    // The picture is what the window shows: opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace pellix
