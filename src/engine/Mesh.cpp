/*
 * Appends quads to a mesh's parallel arrays, adding four entries to each per-vertex array and six
 * indices.
 */
#include "engine/Mesh.h"

namespace pellix {

void Mesh::AddQuad(Vec3 ll, Vec2 size, Vec2 uv0, Vec2 uv1, Color32 color) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({ll.x, ll.y, ll.z});
    vertices.push_back({ll.x, ll.y + size.y, ll.z});
    vertices.push_back({ll.x + size.x, ll.y + size.y, ll.z});
    vertices.push_back({ll.x + size.x, ll.y, ll.z});
    uv.push_back({uv0.x, uv0.y});
    uv.push_back({uv0.x, uv1.y});
    uv.push_back({uv1.x, uv1.y});
    uv.push_back({uv1.x, uv0.y});
    for (int i = 0; i < 4; ++i) colors.push_back(color);
    // The triangles share the diagonal from corner 0 to corner 2; with four vertices already
    // present, base is 4 and the indices become 4, 5, 6, 6, 7, 4.
    const int tris[6] = {0, 1, 2, 2, 3, 0};
    for (int t : tris) triangles.push_back(base + t);
    ++version;
}

}  // namespace pellix
