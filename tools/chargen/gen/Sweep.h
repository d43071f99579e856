#pragma once
// Smooth closed surfaces made of rings: a shape is a list of cross-sections
// (superellipses around a centre) joined into bands. A ring of zero radius is
// a pole. Each band carries a region colour; where the colour changes the
// ring is emitted once per side with identical position, normal and weights,
// so the regions share no vertex and no triangle, yet the surface shows no
// crease until a cut moves the two sides apart. A band's smoothing group
// splits normals instead, for hard edges (lid rims, blade base).
#include <functional>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"
#include "tools/chargen/gen/MeshData.h"

namespace chargen {

struct SweepRing {
    zk::Vector3 center;
    zk::Vector3 u, v;      ///< unit axes of the cross-section
    float ru = 0, rv = 0;  ///< half extents along u and v (m)
    float exponent = 2;    ///< superellipse exponent: 2 ellipse, 1 diamond, >2 boxier
};

struct SweepBand {
    zk::Color32 region{255, 255, 255, 255};
    int smoothGroup = 0;
};

/// Weights of one vertex: (bone, weight) pairs in any order, any sum.
using BoneWeights = std::vector<std::pair<int, float>>;
using WeightFunction = std::function<BoneWeights(const zk::Vector3& position)>;

/// Appends the closed surface through 'rings' (band i joins ring i and
/// i + 1; the first and last rings must be poles) with 'segments' vertices
/// per ring, faces turned outward. 'weights' may be empty for a rigid mesh;
/// colours are written only when 'colored'.
void AppendSweep(MeshData& mesh, const std::vector<SweepRing>& rings,
                 const std::vector<SweepBand>& bands, int segments, const WeightFunction& weights,
                 bool colored);

/// A shallow dish closing 'ring' (its rim just inside the ring, its centre
/// sunk away from 'facing'), its faces toward 'facing'. Two opposite caps at a cut line stay hidden
/// inside the closed surface until the cut opens it; then each side shows
/// its own.
void AppendCap(MeshData& mesh, const SweepRing& ring, int segments, const zk::Vector3& facing,
               const zk::Color32& region, const WeightFunction& weights);

/// Keeps the four largest influences, merges repeats and normalises.
SkinInfluence NormalizeInfluences(const BoneWeights& weights);

/// A tube along 'axis' from a profile: keys (distance along the axis, half
/// extents, offsets of the centre along u and v, exponent), interpolated by a
/// smooth cubic. Each end is rounded over the given length; a length of 0
/// closes it flat (a hard-edged disc) unless its radius is already 0 (a point).
struct TubeKey {
    float s, ru, rv, du = 0, dv = 0, exponent = 2;
};
struct TubeDesc {
    zk::Vector3 origin, axis, u, v;
    std::vector<TubeKey> keys;
    float capStart = 0, capEnd = 0;
    int capRings = 6;
    float step = 0.03f;        ///< largest ring spacing in the middle (m)
    std::vector<float> seams;  ///< distances that must get a ring of their own
};
struct TubeSurface {
    std::vector<SweepRing> rings;
    std::vector<float> s;        ///< distance of each ring along the axis
    std::vector<int> bandGroup;  ///< smoothing group per band (flat ends apart)
};
TubeSurface TubeRings(const TubeDesc& spec);

/// Smooth cubic interpolation through keys (Catmull-Rom tangents on uneven
/// spacing, clamped at the ends).
TubeKey SampleTube(const std::vector<TubeKey>& keys, float s);

/// A surface of revolution about 'axis' through 'origin' from a profile of
/// (radius, height) points, pole to pole.
std::vector<SweepRing> RevolveRings(const zk::Vector3& origin, const zk::Vector3& axis,
                                    const zk::Vector3& u,
                                    const std::vector<std::pair<float, float>>& profile);

float SmoothStep(float edge0, float edge1, float x);

}  // namespace chargen
