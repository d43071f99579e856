#pragma once
// Triangulates flat outlines in 2D: any number of closed loops, nested in any
// way. Loops are grouped by containment (a loop inside an odd number of
// others is a hole of the smallest loop around it), each hole is bridged into
// its outline, and the result is ear-clipped. Collinear points are kept, so
// the triangles meet every point of the outline (no T-junctions against the
// mesh the loops came from).
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace zarvik {

class PolygonTriangulator {
public:
    /// Triangles as index triples into the concatenation of `loops` (loop 0's
    /// points first), each counter-clockwise in the (x, y) plane. Points of
    /// a loop must not repeat its first point at the end.
    static std::vector<uint32_t> Triangulate(const std::vector<std::vector<zk::Vector2>>& loops);
};

}  // namespace zarvik
