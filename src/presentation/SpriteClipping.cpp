/*
 * Cuts a list of loose triangles down to the parts that lie in a rectangle. SliceQuad takes the
 * points three at a time and hands each triangle to SliceTriangle, which finds up to two crossings
 * with the rectangle's edges and builds new triangles from them. A result of three points is
 * final, while a longer one goes back through SliceQuad, since some of its pieces may still reach
 * outside. The edges must come in the order EdgesOf gives, because the rectangle's extremes are
 * read from fixed places in that array. No state is kept between calls.
 */
#include "presentation/SpriteClipping.h"

#include <algorithm>
#include <cmath>

namespace pellix {
namespace {
// A squared distance, so corners closer than 0.00001 units count as the same point.
constexpr float kCornerEpsilonSq = 1e-10f;

void EmitQuad(std::vector<Vec3> quad, std::vector<Vec3>& out) {
    SpriteClipping::ClockwiseOrder(quad);
    // With the points in order around the outline, 1-3 is a diagonal, so the two triangles share
    // it and do not overlap. A square becomes top-left, top-right, bottom-left and then top-right,
    // bottom-right, bottom-left.
    out.insert(out.end(), {quad[0], quad[1], quad[3], quad[1], quad[2], quad[3]});
}

bool AllInsideOrOn(const Vec3* p, int n, Vec3 min, Vec3 max) {
    for (int i = 0; i < n; ++i)
        if (SpriteClipping::PointInRect(p[i], min, max) < 0) return false;
    return true;
}
}  // namespace

SpriteClipping::Edges SpriteClipping::EdgesOf(const std::array<Vec3, 4>& c) {
    std::array<Vec3, 4> p = c;
    // Depth is dropped so that later distance tests between corners compare x and y only.
    for (Vec3& v : p) v.z = 0;
    return {{{p[0], p[1]}, {p[1], p[2]}, {p[2], p[3]}, {p[3], p[0]}}};
}

float SpriteClipping::Side(Vec3 p, Vec3 a, Vec3 b) {
    // The cross product of a -> b and a -> p: its sign gives the side, and zero means p is on the
    // line.
    return (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
}

int SpriteClipping::PointInRect(Vec3 p, Vec3 min, Vec3 max) {
    if (p.y > max.y || p.x < min.x || p.y < min.y || p.x > max.x) return -1;
    // Exact comparison: a point that rounding has moved slightly off a side counts as inside or
    // outside, not as on it.
    if (p.x == min.x || p.y == max.y || p.x == max.x || p.y == min.y) return 0;
    return 1;
}

bool SpriteClipping::SegmentIntersection(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4, Vec3& point) {
    const Vec2 A{p2.x - p1.x, p2.y - p1.y};
    // B runs backwards, from p4 to p3, so the box tests below read its sign the other way round
    // from A's.
    const Vec2 B{p3.x - p4.x, p3.y - p4.y};
    const Vec2 C{p1.x - p3.x, p1.y - p3.y};
    // Bounding boxes first.
    float x1lo, x1hi, y1lo, y1hi;
    if (A.x < 0) {
        x1lo = p2.x;
        x1hi = p1.x;
    } else {
        x1hi = p2.x;
        x1lo = p1.x;
    }
    if (B.x > 0) {
        if (x1hi < p4.x || p3.x < x1lo) return false;
    } else if (x1hi < p3.x || p4.x < x1lo)
        return false;
    if (A.y < 0) {
        y1lo = p2.y;
        y1hi = p1.y;
    } else {
        y1hi = p2.y;
        y1lo = p1.y;
    }
    if (B.y > 0) {
        if (y1hi < p4.y || p3.y < y1lo) return false;
    } else if (y1hi < p3.y || p4.y < y1lo)
        return false;

    // The determinant of the two directions; zero means parallel, and leaving here also avoids
    // dividing by it below.
    const float f = A.y * B.x - A.x * B.y;
    if (f == 0) return false;
    const float d = B.y * C.x - B.x * C.y;
    // d / f is how far along p1 -> p2 the crossing lies. It must be from 0 to 1, which is tested
    // without dividing, so the comparisons flip when f is negative.
    if (f > 0) {
        if (d < 0 || d > f) return false;
    } else if (d > 0 || d < f)
        return false;
    // The same test for the position along p3 -> p4.
    const float e = A.x * C.y - A.y * C.x;
    if (f > 0) {
        if (e < 0 || e > f) return false;
    } else if (e > 0 || e < f)
        return false;
    point = {p1.x + A.x * d / f, p1.y + A.y * d / f, 0};
    return true;
}

bool SpriteClipping::SegmentCrossesTriangle(Vec3 p0, Vec3 p1, Vec3 t0, Vec3 t1, Vec3 t2) {
    // Positive when p and q lie on the same side of the line a-b, negative when they are on
    // opposite sides, zero when either is on it.
    auto S = [](Vec3 p, Vec3 q, Vec3 a, Vec3 b) { return Side(p, a, b) * Side(q, a, b); };
    // f1 to f6 compare each end of the segment with the triangle's third corner, one side at a
    // time, so a negative value means that end is beyond that side. f7 and f8 tell whether the
    // segment's line parts the triangle's corners.
    const float f1 = S(p0, t2, t0, t1), f2 = S(p1, t2, t0, t1);
    const float f3 = S(p0, t0, t1, t2), f4 = S(p1, t0, t1, t2);
    const float f5 = S(p0, t1, t2, t0), f6 = S(p1, t1, t2, t0);
    const float f7 = S(t0, t1, p0, p1), f8 = S(t1, t2, p0, p1);
    if ((f1 < 0 && f2 < 0) || (f3 < 0 && f4 < 0) || (f5 < 0 && f6 < 0) || (f7 > 0 && f8 > 0))
        return false;
    // A segment running along one of the triangle's sides cuts nothing off.
    if ((f1 == 0 && f2 == 0) || (f3 == 0 && f4 == 0) || (f5 == 0 && f6 == 0)) return false;
    if ((f1 <= 0 && f2 <= 0) || (f3 <= 0 && f4 <= 0) || (f5 <= 0 && f6 <= 0)) return false;
    // The line must strictly part two corners, and at least one end must not be strictly inside; a
    // segment wholly within the triangle never reaches its sides.
    return (f7 < 0 || f8 < 0) && (f1 <= 0 || f2 <= 0 || f3 <= 0 || f4 <= 0 || f5 <= 0 || f6 <= 0);
}

void SpriteClipping::ClockwiseOrder(std::vector<Vec3>& points) {
    if (points.size() < 3) return;
    Vec3 c{};
    for (const Vec3& p : points) c += p;
    c = c / static_cast<float>(points.size());
    // For a convex polygon, sorting by angle about the centroid, largest first, is clockwise.
    struct Keyed {
        Vec3 p;
        float angle, dist;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(points.size());
    for (const Vec3& p : points)
        keyed.push_back({p, std::atan2(p.y - c.y, p.x - c.x), (p - c).SqrMagnitude()});
    // Around a square's centre the angles 135, 45, -45 and -135 degrees give top-left, top-right,
    // bottom-right, bottom-left.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.angle != b.angle) return a.angle > b.angle;
        return a.dist > b.dist;
    });
    for (size_t i = 0; i < points.size(); ++i) points[i] = keyed[i].p;
}

std::vector<Vec3> SpriteClipping::SliceTriangle(const std::array<Vec3, 3>& tri, const Edges& edges,
                                                bool& needsRecursion) {
    std::vector<Vec3> result;
    Intersection hits[2];
    int i = 0, a = 0;
    for (int j = 0; j < 4; ++j) {
        const Vec3 e0 = edges[j][0], e1 = edges[j][1];
        if (!SegmentCrossesTriangle(e0, e1, tri[0], tri[1], tri[2])) continue;
        int count = 0;
        for (int k = 0; k < 3; ++k) {
            Vec3 p;
            if (!SegmentIntersection(e0, e1, tri[k], tri[(k + 1) % 3], p)) continue;
            if (i == 2) {
                needsRecursion = true;
                break;
            }
            // The edge's index is stored with the point, because the code below needs to know
            // whether both crossings came from the same edge.
            hits[i++] = {p, j};
            ++count;
        }
        // The most crossings found on a single edge: 2 means that edge cuts right through, 1 means
        // the crossings are on different edges.
        a = std::max(a, count);
    }
    const Vec3 min = edges[0][0], max = edges[1][1];  // bottom-left and top-right corners
    if (i < 2) {
        if (AllInsideOrOn(tri.data(), 3, min, max)) result.assign(tri.begin(), tri.end());
        return result;
    }
    const Vec3 I0 = hits[0].point, I1 = hits[1].point;
    if (a == 2) {
        const Vec3 ea = edges[hits[0].line][0], eb = edges[hits[0].line][1];
        std::vector<Vec3> plus, rest;
        // The cutting edge leaves one corner alone on one side and two on the other; points
        // exactly on its line go to rest.
        for (const Vec3& p : tri) (Side(p, ea, eb) > 0 ? plus : rest).push_back(p);
        const std::vector<Vec3>& lone = plus.size() < rest.size() ? plus : rest;
        const std::vector<Vec3>& pair = plus.size() < rest.size() ? rest : plus;
        if (lone.size() != 1) {
            // The edge only touches the triangle at a corner.
            if (AllInsideOrOn(tri.data(), 3, min, max)) result.assign(tri.begin(), tri.end());
            return result;
        }
        const Vec3 L = lone[0], P1 = pair[0], P2 = pair[1];
        // Already final, as a corner inside and two points on the edge span nothing outside. In
        // the rectangle 0..10, corners (5,5), (15,2), (15,8) cross the right edge at y = 3.5 and
        // 6.5, leaving (5,5), (10,3.5), (10,6.5).
        if (PointInRect(L, min, max) == 1) return {L, I0, I1};
        if (PointInRect(P1, min, max) == 1 || PointInRect(P2, min, max) == 1) {
            EmitQuad({P1, P2, I0, I1}, result);
            return result;
        }
        // No corner is strictly inside, so this edge alone cannot tell which part to keep. Both
        // are returned as nine points, and SliceQuad cuts them again.
        result = {L, I0, I1};
        EmitQuad({P1, P2, I0, I1}, result);
        return result;
    }
    // One crossing on each of two edges: they must meet at a corner of the rectangle.
    const auto& ea = edges[hits[0].line];
    const auto& eb = edges[hits[1].line];
    bool found = false;
    Vec3 corner;
    for (int u = 0; u < 2 && !found; ++u)
        for (int v = 0; v < 2 && !found; ++v)
            if ((ea[u] - eb[v]).SqrMagnitude() < kCornerEpsilonSq) {
                corner = ea[u];
                found = true;
            }
    if (!found) return result;
    std::vector<Vec3> inside;
    for (const Vec3& p : tri)
        if (PointInRect(p, min, max) == 1 && inside.size() < 2) inside.push_back(p);
    if (inside.size() == 2) {
        std::vector<Vec3> pent{corner, inside[0], inside[1], I0, I1};
        ClockwiseOrder(pent);
        // A fan from the first point splits the five-sided piece into three triangles, which works
        // because the points are in order around it.
        result = {pent[0], pent[1], pent[2], pent[0], pent[2], pent[3], pent[0], pent[3], pent[4]};
    } else if (inside.size() == 1) {
        EmitQuad({corner, inside[0], I0, I1}, result);
    } else {
        result = {corner, I0, I1};
    }
    return result;
}

std::vector<Vec3> SpriteClipping::SliceQuad(std::vector<Vec3> points, const Edges& edges,
                                            int recursion) {
    for (Vec3& p : points) p.z = 0;
    std::vector<Vec3> out;
    const Vec3 min = edges[0][0], max = edges[1][1];
    for (size_t t = 0; t + 3 <= points.size(); t += 3) {
        bool needsRecursion = false;
        std::vector<Vec3> piece =
            SliceTriangle({points[t], points[t + 1], points[t + 2]}, edges, needsRecursion);
        if (piece.size() > 3) {
            // The depth is passed along by hand and bounds the recursion even if cutting keeps
            // giving more than three points.
            if (recursion < kMaxRecursion) {
                piece = SliceQuad(std::move(piece), edges, recursion + 1);
            } else {
                // Out of depth: keep only what is known to lie inside.
                std::vector<Vec3> kept;
                for (size_t k = 0; k + 3 <= piece.size(); k += 3)
                    if (AllInsideOrOn(&piece[k], 3, min, max))
                        kept.insert(kept.end(), piece.begin() + k, piece.begin() + k + 3);
                piece = std::move(kept);
            }
        }
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

}  // namespace pellix
