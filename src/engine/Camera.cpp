#include "engine/Camera.h"

#include "engine/GameObject.h"

namespace pellix {

namespace {
// Cameras register themselves, so asking for the main camera (input and buttons do it every
// frame) never searches the scene.
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    ActiveCameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(ActiveCameras(), this);
}
const std::vector<Camera*>& Camera::Active() {
    return ActiveCameras();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : ActiveCameras())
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
    return {center.x - halfW + pixel.x * sx,
            center.y + orthographicSize - pixel.y * (2 * orthographicSize / h)};
}

Vec2 Camera::WorldToScreen(Vec3 world, int w, int h) const {
    if (w <= 0 || h <= 0) return {};
    const Vec3 center = transform().position();
    const float halfW = orthographicSize * EffectiveAspect(w, h);
    return {(world.x - (center.x - halfW)) * w / (2 * halfW),
            ((center.y + orthographicSize) - world.y) * h / (2 * orthographicSize)};
}

}  // namespace pellix
