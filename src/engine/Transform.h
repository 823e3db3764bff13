#pragma once
// Position, rotation about the view axis and scale of a scene object, relative to its parent.
#include "engine/Math.h"

namespace pellix {

class GameObject;

// A 2D affine map (rotation and scale in x/y, translation) plus an independent z scale and offset.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // This after o. Inline: the renderer multiplies a few hundred a frame.
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        r.sz = sz * o.sz;
        r.tz = sz * o.tz + tz;
        return r;
    }
    Affine Inverse() const;
    static Affine TRS(Vec3 position, float rotationDegrees, Vec3 scale);
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition{};
    float localRotation = 0;  // degrees about the view axis
    Vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Affine LocalMatrix() const { return Affine::TRS(localPosition, localRotation, localScale); }
    Affine LocalToWorldMatrix() const;
    // LocalToWorldMatrix, computed once for each `pass` (never 0): a renderer draws a scene that
    // does not move meanwhile, and many renderers share a parent.
    const Affine& LocalToWorldMatrixForPass(unsigned pass) const {
        if (worldPass_ != pass) {
            world_ = LocalToWorldMatrix();
            worldPass_ = pass;
        }
        return world_;
    }
    Affine WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    float rotation() const;   // world rotation in degrees
    Vec3 lossyScale() const;  // world scale, ignoring rotation skew

    Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().Apply(world); }

private:
    GameObject* owner_;
    mutable unsigned worldPass_ = 0;
    mutable Affine world_;
};

}  // namespace pellix
