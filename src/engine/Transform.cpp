/*
 * Composes 2D transforms up the chain of parents. The local matrix comes from TRS,
 * LocalToWorldMatrix multiplies in each ancestor's, and the inverse takes world points back into
 * local space.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace pellix {

Affine Affine::Inverse() const {
    Affine r;
    float det = a * d - b * c;
    // A zero scale would divide by zero; the tiny determinant keeps the factors finite, though
    // huge.
    if (det == 0) det = 1e-12f;
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The inverse offset is the old one sent through the inverted linear part and negated, so the
    // old origin maps back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0 ? 1.0f / sz : 1e12f;
    r.tz = -tz * r.sz;
    return r;
}

Affine Affine::TRS(Vec3 p, float rotationDegrees, Vec3 s) {
    Affine m;
    // Without rotation, b and c keep their default 0 and no trigonometry is needed.
    if (rotationDegrees == 0) {
        m.a = s.x;
        m.d = s.y;
    } else {
        const float cs = std::cos(rotationDegrees * kDeg2Rad),
                    sn = std::sin(rotationDegrees * kDeg2Rad);
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
    }
    m.tx = p.x;
    m.ty = p.y;
    m.sz = s.z;
    m.tz = p.z;
    return m;
}

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform : nullptr;
}

Affine Transform::LocalToWorldMatrix() const {
    Affine m = LocalMatrix();
    // Parents multiply from the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Transform* t = parent(); t; t = t->parent()) m = t->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    return LocalToWorldMatrix().Apply({0, 0, 0});
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* t = parent(); t; t = t->parent()) s = Vec3::Scale(s, t->localScale);
    return s;
}

}  // namespace pellix
