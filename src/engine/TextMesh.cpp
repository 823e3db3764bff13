/*
 * Builds one quad for a single character and keeps its colour, size and material up to date. Set
 * and SetCharacter lead to Rebuild, which picks a raster size, fetches the glyph from the font's
 * cache for that size, and hands the mesh and page material to the object's MeshRenderer. The
 * built fields record the inputs of the last build, so Set can skip work that would give the same
 * quad.
 */
#include "engine/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/GlyphCache.h"
#include "engine/MeshRenderer.h"
#include "engine/PlatformServices.h"
#include "engine/Time.h"

namespace pellix {

// The mesh, the renderer and the built fields stay at their defaults: a renderer points at the
// mesh inside its own TextMesh, so a copy must find its own and build its quad afresh.
TextMesh::TextMesh(const TextMesh& o)
    : Cloneable<TextMesh>(o),
      font(o.font),
      characterSize(o.characterSize),
      color(o.color),
      pixelsPerUnit(o.pixelsPerUnit),
      character_(o.character_) {}

void TextMesh::Awake() {
    EnsureRenderer();
}

void TextMesh::EnsureRenderer() {
    // Rebuild calls this too, so a text without a game object yet is simply tried again on a later
    // build.
    if (renderer_ || !gameObject()) return;
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>();
    renderer_->mesh = &mesh_;
}

int TextMesh::QuantizePixelSize(float pixels) {
    // Written as a negation so that NaN also ends here.
    if (!(pixels > 0)) return kMinPixelSize;
    int q = int(std::lround(pixels));
    // Rounds to the nearest multiple of the step: 50.4 pixels become 50, then (50 + 2) / 4 * 4 =
    // 52.
    auto roundTo = [](int v, int step) { return (v + step / 2) / step * step; };
    if (q > 96) {
        q = roundTo(q, 8);
    } else if (q > 48) {
        q = roundTo(q, 4);
    } else if (q > 20) {
        q = roundTo(q, 2);
    }
    return std::clamp(q, kMinPixelSize, kMaxPixelSize);
}

float TextMesh::ScreenPixelsPerUnit() {
    // Looked up once per frame: finding the camera walks the scene.
    static int frame = -1;
    static float ppu = 1;
    if (frame != Time::frameCount) {
        frame = Time::frameCount;
        const Camera* cam = Camera::main();
        const int h = Platform::ScreenHeight();
        ppu = (cam && h > 0 && cam->orthographicSize > 0) ? cam->PixelsPerUnit(h) : 1.0f;
    }
    return ppu;
}

void TextMesh::SetCharacter(char32_t c) {
    character_ = c;
    Rebuild();
}

void TextMesh::Set(char32_t c, float size) {
    character_ = c;
    characterSize = size;
    // The skip needs an explicit pixelsPerUnit; at 0 the raster size depends on the camera and
    // world scale, so the quad is built again.
    if (builtFont_ == font && builtCharacter_ == c && builtSize_ == size && font &&
        pixelsPerUnit > 0 &&
        builtPixelSize_ == QuantizePixelSize(size * kUnitsPerCharacterSize * pixelsPerUnit)) {
        if (!mesh_.colors.empty() && mesh_.colors[0] != color) SetColor(color);
        return;
    }
    Rebuild();
}

Vec2 TextMesh::InkSize(Font* font, char32_t c, float size) {
    if (!font || c == 0) return {};
    const GlyphMetrics& m = font->Metrics(c);
    const float em = size * kUnitsPerCharacterSize;
    return {m.inkWidth() * em, m.inkHeight() * em};
}

void TextMesh::SetColor(Color32 c) {
    color = c;
    if (mesh_.colors.empty()) return;
    std::fill(mesh_.colors.begin(), mesh_.colors.end(), c);
    mesh_.MarkChanged();
}

void TextMesh::Rebuild() {
    EnsureRenderer();
    // Cleared before the early returns, so no old quad or ink box outlives a failed build.
    mesh_.Clear();
    inkMin_ = inkMax_ = {};
    missing_ = false;
    builtFont_ = font;
    builtCharacter_ = character_;
    builtSize_ = characterSize;
    builtPixelSize_ = 0;
    if (!font || character_ == 0 || !(characterSize > 0) || !font->usable()) {
        if (renderer_) renderer_->material = nullptr;
        return;
    }
    float ppu = pixelsPerUnit;
    if (!(ppu > 0)) ppu = ScreenPixelsPerUnit() * std::fabs(transform().lossyScale().y);
    const float em = characterSize * kUnitsPerCharacterSize;
    pixelSize_ = builtPixelSize_ = QuantizePixelSize(em * ppu);
    const GlyphMetrics& m = font->Metrics(character_);
    missing_ = m.face < 0;
    const float top = font->ascender() * em;
    inkMin_ = {0, m.inkBottom * em - top};
    inkMax_ = {m.inkWidth() * em, m.inkTop * em - top};

    GlyphCache& cache = font->CacheFor(pixelSize_);
    const Glyph& g = cache.Get(character_);
    if (g.page < 0) {
        if (renderer_) renderer_->material = nullptr;
        return;
    }
    // Dividing by the quantised size cancels its rounding: an em of 10 units rasterised at 52
    // pixels instead of 50.4 still covers 10 units.
    const float s = em / float(pixelSize_);  // local units per pixel of the picture
    const Vec3 lowerLeft{g.left * s - m.inkLeft * em, (g.top - g.height) * s - top, 0};
    mesh_.AddQuad(lowerLeft, {g.width * s, g.height * s}, g.uv0, g.uv1, color);
    if (renderer_) renderer_->material = cache.pageMaterial(g.page);
}

}  // namespace pellix
