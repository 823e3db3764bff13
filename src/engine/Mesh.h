#pragma once
// Geometry in object space: vertices, texture coordinates (v up: 0 at the bottom of the
// texture, as in the sprite tables), vertex colours and triangles.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace pellix {

class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;  // empty: white
    std::vector<int> triangles;   // three indices per triangle
    unsigned version = 1;         // bump after a change (renderers may cache by it)

    void Clear() {
        vertices.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
        ++version;
    }
    void MarkChanged() { ++version; }
    // Appends an axis-aligned quad (two triangles) from lower-left (x0, y0) to upper-right (x1,
    // y1).
    void AddQuad(Vec3 lowerLeft, Vec2 size, Vec2 uv0, Vec2 uv1, Color32 color);
};

}  // namespace pellix
