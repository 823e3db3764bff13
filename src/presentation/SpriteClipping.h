#pragma once
// Cutting triangles against an axis-aligned rectangle in the x-y plane, for sprites shown only
// inside a window. The rectangle is given as its four edges (left, top, right, bottom), each a
// segment between two corners; pieces come back as loose triangles, three points each.
#include <array>
#include <vector>

#include "engine/Math.h"

namespace pellix {

class SpriteClipping {
public:
    SpriteClipping() = delete;

    using Edges = std::array<std::array<Vec3, 2>, 4>;

    // Where a triangle side crosses a rectangle edge, and which edge (0..3).
    struct Intersection {
        Vec3 point;
        int line = -1;
    };

    // Nested cuts are followed at most this deep; deeper pieces that still reach outside the
    // rectangle are dropped (this only happens for degenerate input).
    static constexpr int kMaxRecursion = 8;

    // The rectangle's edges from its corners bottom-left, top-left, top-right, bottom-right.
    static Edges EdgesOf(const std::array<Vec3, 4>& corners);

    // Every whole group of three points is one triangle; the result lists the pieces inside.
    static std::vector<Vec3> SliceQuad(std::vector<Vec3> points, const Edges& edges, int recursion);
    // One triangle against the four edges; more than three points means the pieces need
    // another cut. `needsRecursion` reports a third crossing.
    static std::vector<Vec3> SliceTriangle(const std::array<Vec3, 3>& tri, const Edges& edges,
                                           bool& needsRecursion);

    // Positive when p lies left of the direction a -> b.
    static float Side(Vec3 p, Vec3 a, Vec3 b);
    // -1 outside, 0 on a side, 1 strictly inside the rectangle from min to max.
    static int PointInRect(Vec3 p, Vec3 min, Vec3 max);
    // Segments p1 -> p2 and p3 -> p4; touching at an end counts. Parallel ones never meet.
    static bool SegmentIntersection(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4, Vec3& point);
    static bool SegmentCrossesTriangle(Vec3 p0, Vec3 p1, Vec3 t0, Vec3 t1, Vec3 t2);
    // Clockwise about the centroid (y up), the farther point first where two line up.
    static void ClockwiseOrder(std::vector<Vec3>& points);
};

}  // namespace pellix
