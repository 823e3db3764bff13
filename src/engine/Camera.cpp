#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace pellix {

Camera* Camera::main() {
    // Asked every frame by input and buttons: reuse one list so the search never allocates.
    static std::vector<Camera*> cams;
    cams.clear();
    Scene::Get().FindObjectsOfType(cams);
    Camera* best = nullptr;
    for (Camera* c : cams)
        if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, int w, int h) const {
    if (w <= 0 || h <= 0) return {};
    const Vec3 center = transform().position();
    const float halfW = orthographicSize * EffectiveAspect(w, h);
    // The view may be narrower or wider than the output when `aspect` is forced; map the full
    // output onto the view.
    const float sx = (2 * halfW) / w;
    return {center.x - halfW + pixel.x * sx, center.y + orthographicSize - pixel.y * (2 * orthographicSize / h)};
}

Vec2 Camera::WorldToScreen(Vec3 world, int w, int h) const {
    if (w <= 0 || h <= 0) return {};
    const Vec3 center = transform().position();
    const float halfW = orthographicSize * EffectiveAspect(w, h);
    return {(world.x - (center.x - halfW)) * w / (2 * halfW),
            ((center.y + orthographicSize) - world.y) * h / (2 * orthographicSize)};
}

}  // namespace pellix
