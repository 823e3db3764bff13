#pragma once
// Where a drawn mesh lies in the world: for tests that check what covers what on screen.
#include <algorithm>

#include "engine/MeshRenderer.h"
#include "engine/Transform.h"

namespace pellix::test {

struct WorldRect {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    bool Overlaps(const WorldRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The box around a renderer's mesh, in world units.
inline WorldRect Bounds(const MeshRenderer& r) {
    WorldRect b;
    const Affine world = r.transform().LocalToWorldMatrix();
    for (const Vec3& v : r.mesh->vertices) {
        const Vec3 p = world.Apply(v);
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

}  // namespace pellix::test
