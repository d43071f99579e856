#include "game/tools/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zarvik {

namespace {

/// Points are handled in double precision inside.
struct Vector2 {
    double x = 0, y = 0;
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(double s) const { return {x * s, y * s}; }
    bool operator==(const Vector2&) const = default;
};

double Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double SignedArea(const std::vector<Vector2>& pts, const std::vector<uint32_t>& loop) {
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2& p = pts[loop[i]];
        const Vector2& q = pts[loop[(i + 1) % loop.size()]];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5;
}

bool Inside(const std::vector<Vector2>& pts, const std::vector<uint32_t>& loop, const Vector2& p) {
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vector2& a = pts[loop[i]];
        const Vector2& b = pts[loop[j]];
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) in = !in;
        }
    }
    return in;
}

/// A point strictly inside the loop's area near its first edge, for testing
/// which loops contain it (a vertex may touch a neighbour's outline).
Vector2 ProbePoint(const std::vector<Vector2>& pts, const std::vector<uint32_t>& loop) {
    double area = SignedArea(pts, loop);
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2& a = pts[loop[i]];
        const Vector2& b = pts[loop[(i + 1) % loop.size()]];
        Vector2 e = b - a;
        double len = std::sqrt(e.x * e.x + e.y * e.y);
        if (len < 1e-9) continue;
        // Left of a counter-clockwise edge is inside.
        double s = (area > 0 ? 1 : -1) * std::min(len * 1e-3, 1e-5);
        Vector2 inward{-e.y / len * s, e.x / len * s};
        return (a + b) * 0.5 + inward;
    }
    return pts[loop[0]];
}

bool PointInTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    // Counter-clockwise a, b, c; points on the border count as inside.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Joins a hole (clockwise) into an outline (counter-clockwise) through a
/// bridge from the hole's rightmost point to an outline point it can see.
void Bridge(const std::vector<Vector2>& pts, std::vector<uint32_t>& outer,
            const std::vector<uint32_t>& hole) {
    size_t hm = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (pts[hole[i]].x > pts[hole[hm]].x) hm = i;
    const Vector2 m = pts[hole[hm]];
    // Nearest crossing of the ray +x from m with the outline.
    double bestX = INFINITY;
    size_t edge = SIZE_MAX;
    for (size_t i = 0; i < outer.size(); ++i) {
        const Vector2& a = pts[outer[i]];
        const Vector2& b = pts[outer[(i + 1) % outer.size()]];
        if (a.y == b.y) continue;
        if ((m.y < std::min(a.y, b.y)) || (m.y > std::max(a.y, b.y))) continue;
        double x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= m.x && x < bestX) {
            bestX = x;
            edge = i;
        }
    }
    size_t target = 0;
    if (edge == SIZE_MAX) {
        // Degenerate: the nearest outline point will do.
        double best = INFINITY;
        for (size_t i = 0; i < outer.size(); ++i) {
            Vector2 d = pts[outer[i]] - m;
            double dd = d.x * d.x + d.y * d.y;
            if (dd < best) best = dd, target = i;
        }
    } else {
        size_t a = edge, b = (edge + 1) % outer.size();
        target = pts[outer[a]].x > pts[outer[b]].x ? a : b;
        const Vector2 hit{bestX, m.y};
        const Vector2 p = pts[outer[target]];
        // An outline point inside the triangle (m, hit, p) may block the
        // view: take the one at the smallest angle to the ray.
        double bestAngle = INFINITY;
        for (size_t i = 0; i < outer.size(); ++i) {
            const Vector2& q = pts[outer[i]];
            if (i == target || q.x < m.x) continue;
            Vector2 t0 = m, t1 = hit, t2 = p;
            if (Cross(t0, t1, t2) < 0) std::swap(t1, t2);
            if (!PointInTriangle(q, t0, t1, t2)) continue;
            double angle = std::atan2(std::fabs(q.y - m.y), q.x - m.x);
            if (angle < bestAngle) bestAngle = angle, target = i;
        }
    }
    std::vector<uint32_t> joined;
    joined.reserve(outer.size() + hole.size() + 2);
    joined.insert(joined.end(), outer.begin(), outer.begin() + long(target) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(hm + k) % hole.size()]);
    joined.push_back(outer[target]);
    joined.insert(joined.end(), outer.begin() + long(target) + 1, outer.end());
    outer.swap(joined);
}

void EarClip(const std::vector<Vector2>& pts, std::vector<uint32_t> poly,
             std::vector<uint32_t>& out) {
    auto same = [&](uint32_t a, uint32_t b) { return pts[a] == pts[b]; };
    while (poly.size() > 3) {
        const size_t n = poly.size();
        size_t ear = SIZE_MAX;
        double flattest = INFINITY;
        size_t fallback = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            double turn = Cross(pts[a], pts[b], pts[c]);
            if (std::fabs(turn) < flattest) flattest = std::fabs(turn), fallback = i;
            if (turn <= 0) continue;  // reflex or collinear: not an ear
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                uint32_t q = poly[k];
                if (same(q, a) || same(q, b) || same(q, c)) continue;
                blocked = PointInTriangle(pts[q], pts[a], pts[b], pts[c]);
            }
            if (!blocked) {
                ear = i;
                break;
            }
        }
        // No clean ear (rounding on a nearly flat run): drop the flattest
        // corner, which loses no area worth speaking of.
        if (ear == SIZE_MAX) ear = fallback;
        uint32_t a = poly[(ear + n - 1) % n], b = poly[ear], c = poly[(ear + 1) % n];
        if (Cross(pts[a], pts[b], pts[c]) > 0) out.insert(out.end(), {a, b, c});
        poly.erase(poly.begin() + long(ear));
    }
    if (poly.size() == 3 && Cross(pts[poly[0]], pts[poly[1]], pts[poly[2]]) > 0)
        out.insert(out.end(), poly.begin(), poly.end());
}

}  // namespace

std::vector<uint32_t> PolygonTriangulator::Triangulate(
    const std::vector<std::vector<zk::Vector2>>& loops) {
    std::vector<Vector2> pts;
    std::vector<std::vector<uint32_t>> idx;
    for (const auto& loop : loops) {
        if (loop.size() < 3) continue;
        std::vector<uint32_t> l(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) {
            l[i] = uint32_t(pts.size());
            pts.push_back({double(loop[i].x), double(loop[i].y)});
        }
        idx.push_back(std::move(l));
    }
    // Indices must follow the caller's numbering, which counts short loops too.
    std::vector<uint32_t> remap;
    uint32_t caller = 0;
    for (const auto& loop : loops) {
        if (loop.size() >= 3)
            for (size_t i = 0; i < loop.size(); ++i) remap.push_back(caller + uint32_t(i));
        caller += uint32_t(loop.size());
    }

    const size_t n = idx.size();
    std::vector<double> area(n);
    std::vector<int> depth(n, 0), parent(n, -1);
    for (size_t i = 0; i < n; ++i) area[i] = SignedArea(pts, idx[i]);
    for (size_t i = 0; i < n; ++i) {
        Vector2 probe = ProbePoint(pts, idx[i]);
        for (size_t j = 0; j < n; ++j) {
            if (i == j || std::fabs(area[j]) <= std::fabs(area[i])) continue;
            if (!Inside(pts, idx[j], probe)) continue;
            ++depth[i];
            if (parent[i] < 0 || std::fabs(area[j]) < std::fabs(area[size_t(parent[i])]))
                parent[i] = int(j);
        }
    }
    std::vector<uint32_t> out;
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0 || std::fabs(area[i]) < 1e-12) continue;
        std::vector<uint32_t> outer = idx[i];
        if (area[i] < 0) std::reverse(outer.begin(), outer.end());
        // Holes: loops one level deeper whose nearest container is this one,
        // bridged rightmost first so later bridges cannot cross earlier ones.
        std::vector<size_t> holes;
        for (size_t j = 0; j < n; ++j)
            if (parent[j] == int(i) && depth[j] == depth[i] + 1) holes.push_back(j);
        auto rightmost = [&](size_t h) {
            double x = -INFINITY;
            for (uint32_t k : idx[h]) x = std::max(x, pts[k].x);
            return x;
        };
        std::sort(holes.begin(), holes.end(),
                  [&](size_t a, size_t b) { return rightmost(a) > rightmost(b); });
        for (size_t h : holes) {
            std::vector<uint32_t> hole = idx[h];
            if (area[h] > 0) std::reverse(hole.begin(), hole.end());
            Bridge(pts, outer, hole);
        }
        EarClip(pts, std::move(outer), out);
    }
    for (uint32_t& k : out) k = remap[k];
    return out;
}

}  // namespace zarvik
