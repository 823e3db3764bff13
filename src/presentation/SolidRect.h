#pragma once
// A rectangle of one colour, drawn from vertex colours alone, without a texture. Large plain
// areas (the board's backing, gallery tiles) use it instead of a small picture stretched many
// times: SDL's software renderer cuts texture coordinates down to whole texels and does not keep
// to the picture's rectangle, so at a twentyfold stretch one texel of error becomes a band of
// the atlas's padding or neighbours twenty pixels wide. A filled shape is exact on any renderer.
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace pellix {

class MeshRenderer;

class SolidRect : public Cloneable<SolidRect> {
public:
    SolidRect() { frameCalls = false; }
    SolidRect(const SolidRect& o) : Cloneable<SolidRect>(o), size(o.size), color(o.color) {}

    Vec2 size{1, 1};  // in the object's local units, centred on the object
    Color color = Color::White();

    void Awake() override;
    // Rebuilds the rectangle from `size` and `color`.
    void Commit();

    const Mesh& mesh() const { return mesh_; }

private:
    void EnsureRenderer();

    Mesh mesh_;
    Material material_;  // no texture: plain vertex colours
    MeshRenderer* renderer_ = nullptr;
};

}  // namespace pellix
