/*
 * Draws one quad in its vertex colours; a changed size or color shows only after Commit.
 */
#include "presentation/SolidRect.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

namespace pellix {

void SolidRect::Awake() {
    Commit();
}

void SolidRect::EnsureRenderer() {
    if (renderer_ || !gameObject()) return;
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>();
    material_.name = "SolidRect";
    // The renderer points at this component's own members, so later commits just refill the same
    // mesh.
    renderer_->material = &material_;
    renderer_->mesh = &mesh_;
}

void SolidRect::Commit() {
    EnsureRenderer();
    mesh_.Clear();
    // A size of 100 by 40 starts at {-50, -20}.
    mesh_.AddQuad({-size.x / 2, -size.y / 2, 0}, size, {0, 0}, {0, 0}, Color32::From(color));
}

}  // namespace pellix
