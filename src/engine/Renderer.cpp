#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

namespace pellix {
namespace {
std::vector<MeshRenderer*>& ActiveList() {
    static std::vector<MeshRenderer*> list = [] {
        std::vector<MeshRenderer*> v;
        v.reserve(1024);
        return v;
    }();
    return list;
}
// Asks for the memory at `p` ahead of its use. Never for null: a prefetch of an unmapped
// address still walks the page tables, which costs more than it saves.
inline void Prefetch(const void* p) {
    if (p) __builtin_prefetch(p);
}
}  // namespace

void MeshRenderer::OnEnable() {
    ActiveList().push_back(this);
}
void MeshRenderer::OnDisable() {
    std::erase(ActiveList(), this);
}
const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return ActiveList();
}

// From one frame to the next the order seldom changes: when last frame's order of this camera
// still sorts what was collected, it is taken instead of sorting anew.
void Renderer::SortFarToNear(const Camera& camera) {
    // Far to near; equal depths keep creation order so authored layering is stable. Serials
    // are unique, so this is a total order: one sorted result, however it is reached.
    auto before = [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.serial < b.serial;
    };
    LastOrder* last = nullptr;
    for (LastOrder& o : lastOrders_)
        if (o.camera == &camera) last = &o;
    if (!last) {
        // Cameras come and go with the menus: a few are remembered, and an order that no
        // longer sorts is never taken, whichever camera it came from.
        if (lastOrders_.size() >= kRememberedCameras) lastOrders_.clear();
        last = &lastOrders_.emplace_back(LastOrder{&camera, {}});
    }
    if (last->places.size() == items_.size()) {
        sorted_.clear();
        for (unsigned place : last->places) sorted_.push_back(items_[place]);
        if (std::is_sorted(sorted_.begin(), sorted_.end(), before)) {
            items_.swap(sorted_);
            return;
        }
    }
    std::sort(items_.begin(), items_.end(), before);
    last->places.clear();
    for (const Item& it : items_) last->places.push_back(it.collected);
}

void Renderer::Render(DrawDevice& device) {
    device.drawCalls = 0;
    device.trianglesDrawn = 0;
    device.BeginFrame();
    cameras_.assign(Camera::Active().begin(), Camera::Active().end());
    // Few cameras: a plain insertion sort keeps equal depths in scene order and never allocates.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    if (cameras_.empty()) device.Clear(Color::Black());
    for (const Camera* cam : cameras_) RenderCamera(*cam, device);
    device.EndFrame();
}

void Renderer::RenderCamera(const Camera& camera, DrawDevice& device) {
    const int W = device.OutputWidth(), H = device.OutputHeight();
    if (camera.clearBackground) device.Clear(camera.backgroundColor);
    if (W <= 0 || H <= 0) return;

    items_.clear();
    // Each renderer's world matrix is made once, and each parent's once a frame (the parts of a
    // card share one).
    // A new pass number for the transforms' once-a-pass matrices (0 means none), shared by
    // every renderer so two never mistake each other's.
    static unsigned passes = 0;
    const unsigned pass = ++passes == 0 ? ++passes : passes;
    // An idle window meets its scene out of the caches (other programs ran since the last
    // frame), and each renderer leads to its object and mesh: asking for them a few renderers
    // ahead lets the memory fetch them side by side instead of one after another.
    const std::vector<MeshRenderer*>& active = MeshRenderer::Active();
    const size_t count = active.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) Prefetch(active[i + 2 * kAhead]);
        if (i + kAhead < count) {
            const MeshRenderer* ahead = active[i + kAhead];
            Prefetch(ahead->mesh);
            Prefetch(ahead->gameObject());
        }
        MeshRenderer* r = active[i];
        if (!r->mesh || r->mesh->vertices.empty() || r->mesh->triangles.empty()) continue;
        if (!(camera.cullingMask & (1u << (r->gameObject()->layer & 31)))) continue;
        const Transform& t = r->transform();
        const Transform* parent = t.parent();
        Affine world = t.LocalMatrix();
        if (parent) world = parent->LocalToWorldMatrixForPass(pass) * world;
        const float z = world.Apply({0, 0, 0}).z + r->depthOffset;
        items_.push_back({r, z, r->sceneState().serial, unsigned(items_.size()), world});
    }
    SortFarToNear(camera);
    order_.clear();
    for (const Item& it : items_) order_.push_back(it.renderer);

    const Vec3 c = camera.transform().position();
    const float halfH = camera.orthographicSize;
    const float halfW = halfH * camera.EffectiveAspect(W, H);
    const float sx = W / (2 * halfW), sy = H / (2 * halfH);
    const float left = c.x - halfW, top = c.y + halfH;

    batches_ = 0;
    vertices_.clear();
    indices_.clear();
    const Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    bool batchClip = false;
    Rect batchClipRect;
    auto flush = [&] {
        if (indices_.empty()) return;
        device.DrawTriangles(batchTexture, batchBlend, vertices_.data(), int(vertices_.size()),
                             indices_.data(), int(indices_.size()),
                             batchClip ? &batchClipRect : nullptr);
        ++batches_;
        vertices_.clear();
        indices_.clear();
    };

    for (size_t k = 0; k < items_.size(); ++k) {
        const Item& it = items_[k];
        if (k + 2 < items_.size()) {
            // The mesh two ahead: its data, and the material that draws it.
            const MeshRenderer& ahead = *items_[k + 2].renderer;
            const Mesh& m = *ahead.mesh;
            Prefetch(m.vertices.data());
            Prefetch(m.uv.data());
            Prefetch(m.colors.data());
            Prefetch(m.triangles.data());
            Prefetch(ahead.material);
        }
        const MeshRenderer& r = *it.renderer;
        const Material* mat = r.material;
        const Texture* tex = mat ? mat->texture : nullptr;
        const BlendMode blend = mat ? mat->blend : BlendMode::Alpha;
        const Color tint = mat ? mat->tint : Color::White();
        Rect clipPx;
        if (r.clipEnabled) {
            const float x0 = (r.clipRect.xMin() - left) * sx, x1 = (r.clipRect.xMax() - left) * sx;
            const float y0 = (top - r.clipRect.yMax()) * sy, y1 = (top - r.clipRect.yMin()) * sy;
            clipPx = {x0, y0, x1 - x0, y1 - y0};
        }
        const bool sameBatch = !indices_.empty() && tex == batchTexture && blend == batchBlend &&
                               r.clipEnabled == batchClip &&
                               (!r.clipEnabled || clipPx == batchClipRect);
        if (!sameBatch) {
            flush();
            batchTexture = tex;
            batchBlend = blend;
            batchClip = r.clipEnabled;
            batchClipRect = clipPx;
        }
        const Mesh& m = *r.mesh;
        const Affine& M = it.world;
        const int base = int(vertices_.size());
        const size_t n = m.vertices.size();
        const bool hasUv = m.uv.size() == n, hasColor = m.colors.size() == n;
        const bool plainTint = tint == Color::White();
        for (size_t i = 0; i < n; ++i) {
            const Vec3 w = M.Apply(m.vertices[i]);
            DrawVertex v;
            v.position = {(w.x - left) * sx, (top - w.y) * sy};
            Color32 col = hasColor ? m.colors[i] : Color32{};
            if (!plainTint) col = Color32::From(col.ToColor() * tint);
            v.color = col;
            v.uv = hasUv ? Vec2{m.uv[i].x, 1.0f - m.uv[i].y} : Vec2{};
            vertices_.push_back(v);
        }
        // Whole triangles only: one with a bad index is skipped and the rest stay in step.
        const size_t t = m.triangles.size() / 3 * 3;
        for (size_t k = 0; k < t; k += 3) {
            const int a = m.triangles[k], b = m.triangles[k + 1], c = m.triangles[k + 2];
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n)
                continue;
            indices_.push_back(base + a);
            indices_.push_back(base + b);
            indices_.push_back(base + c);
        }
    }
    flush();
}

}  // namespace pellix
