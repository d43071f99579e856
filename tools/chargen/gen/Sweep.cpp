/*
 * Builds closed surfaces by joining a list of cross-section rings into triangles, with normals,
 * colours and bone weights. TubeRings turns a few keys along an axis into rings, sampling between
 * them with SampleTube, and RevolveRings does the same for a radius and height profile. The caller
 * pairs the rings with bands, one per gap between neighbouring rings, and hands both to
 * AppendSweep. AppendSweep and AppendCap add to whatever the mesh already holds, so several parts
 * can share one mesh if they agree on having colours and skin.
 */
#include "tools/chargen/gen/Sweep.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace chargen {

using zk::Color32;
using zk::Vector3;

// The edges must differ, since their distance is the divisor. With edges 1 and 3, x = 1.5 gives t
// = 0.25 and a result of about 0.156. Passing the larger edge first gives a falling ramp instead.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Adds up repeated bones, keeps the four strongest and rescales them: bone 3 at 0.5, bone 5 at
// 0.25 and bone 3 again at 0.25 become 0.75 and 0.25. The map orders by bone index and the sort is
// stable, so ties go to the lower index. At least one weight must be positive, or the result stays
// all zero, and indices must fit in eight bits.
SkinInfluence NormalizeInfluences(const BoneWeights& weights) {
    std::map<int, float> merged;
    for (auto [bone, w] : weights) {
        if (w > 0) merged[bone] += w;
    }
    std::vector<std::pair<int, float>> sorted(merged.begin(), merged.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (sorted.size() > 4) sorted.resize(4);
    float total = 0;
    for (auto& e : sorted) total += e.second;
    // Slivers below half a percent only add noise to the skin stream.
    std::erase_if(sorted, [&](const auto& e) { return e.second < 0.005f * total; });
    // Summed again because the dropped slivers no longer count; dividing by the old total would
    // leave the shares short of 1.
    total = 0;
    for (auto& e : sorted) total += e.second;
    SkinInfluence out;
    float assigned = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        out.joints[i] = static_cast<uint8_t>(sorted[i].first);
        // The last weight takes the rounding remainder so the sum is 1.
        out.weights[i] = i + 1 == sorted.size() ? 1.0f - assigned : sorted[i].second / total;
        assigned += out.weights[i];
    }
    return out;
}

namespace {

// Exponent 2 gives the plain cosine and so an ellipse, 1 a diamond, and larger values a boxier
// section. The power is taken of the absolute value because a negative base with a fractional
// exponent gives NaN; the sign is put back afterwards.
float SuperCos(float angle, float exponent) {
    const float c = std::cos(angle);
    return std::copysign(std::pow(std::fabs(c), 2.0f / exponent), c);
}

Vector3 RingPoint(const SweepRing& ring, int j, int segments) {
    const float angle = 2.0f * std::numbers::pi_v<float> * float(j) / float(segments);
    return ring.center + ring.u * (ring.ru * SuperCos(angle, ring.exponent)) +
           ring.v * (ring.rv * SuperCos(angle - std::numbers::pi_v<float> / 2, ring.exponent));
}

// The test is exact, so whoever builds rings has to write a true zero. A radius that is merely
// tiny would produce a full ring of sliver triangles instead of one shared vertex.
bool IsPole(const SweepRing& ring) {
    return ring.ru == 0 && ring.rv == 0;
}

uint32_t PackColor(const Color32& c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

}  // namespace

// Expects one band fewer than rings, and rings that close the surface, normally with a pole at
// each end, because the orientation test relies on an enclosed volume. An empty weight function
// leaves the skin stream untouched.
void AppendSweep(MeshData& mesh, const std::vector<SweepRing>& rings,
                 const std::vector<SweepBand>& bands, int segments, const WeightFunction& weights,
                 bool colored) {
    // Shared geometry first: one vertex per pole, 'segments' per ring.
    std::vector<Vector3> points;
    std::vector<int> ringStart;
    for (const SweepRing& ring : rings) {
        ringStart.push_back(static_cast<int>(points.size()));
        if (IsPole(ring)) {
            points.push_back(ring.center);
            continue;
        }
        for (int j = 0; j < segments; ++j) points.push_back(RingPoint(ring, j, segments));
    }
    // Wraps the last column back to the first, and gives a pole the same index for each j. The
    // loop below relies on that to spot collapsed edges.
    const auto at = [&](size_t ring, int j) {
        return IsPole(rings[ring]) ? ringStart[ring] : ringStart[ring] + (j % segments);
    };
    struct Tri {
        int a, b, c;
        size_t band;
    };
    std::vector<Tri> tris;
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            // Each quad splits into a-b-c and b-d-c. Next to a pole one of them has two equal
            // corners and is skipped, so with 8 segments a band between full rings has 16
            // triangles and one at a pole has 8.
            const int a = at(k, j), b = at(k, j + 1), c = at(k + 1, j), d = at(k + 1, j + 1);
            if (a != b) tris.push_back({a, b, c, k});
            if (c != d) tris.push_back({b, d, c, k});
        }
    }
    // The parametrisation is consistently oriented; a negative enclosed
    // volume means every face points inward.
    double volume = 0;
    for (const Tri& t : tris) {
        volume += double(Vector3::Dot(points[t.a], Vector3::Cross(points[t.b], points[t.c])));
    }
    // Flipped before the normals are summed, so they come out pointing outward too.
    if (volume < 0) {
        for (Tri& t : tris) std::swap(t.b, t.c);
    }
    // Area-weighted normals per smoothing group.
    std::map<std::pair<int, int>, Vector3> normals;
    for (const Tri& t : tris) {
        // Left unnormalised: its length is twice the triangle's area, which does the weighting.
        const Vector3 n = Vector3::Cross(points[t.b] - points[t.a], points[t.c] - points[t.a]);
        // The key leaves out the region, so shading runs smoothly across a colour seam and breaks
        // only where the smoothing group changes.
        const int group = bands[t.band].smoothGroup;
        for (int v : {t.a, t.b, t.c}) normals[{v, group}] += n;
    }
    // One output vertex per (point, region, group): regions never share one.
    std::map<std::tuple<int, uint32_t, int>, uint32_t> emitted;
    const auto emit = [&](int point, const SweepBand& band) {
        const auto key = std::tuple{point, PackColor(band.region), band.smoothGroup};
        if (auto it = emitted.find(key); it != emitted.end()) return it->second;
        // Counted from the mesh's current size, which keeps indices right when earlier parts are
        // already in it.
        const auto index = static_cast<uint32_t>(mesh.positions.size());
        mesh.positions.push_back(points[point]);
        mesh.normals.push_back(normals[{point, band.smoothGroup}].normalized());
        if (colored) mesh.colors.push_back(band.region);
        if (weights) mesh.skin.push_back(NormalizeInfluences(weights(points[point])));
        emitted.emplace(key, index);
        return index;
    };
    for (const Tri& t : tris) {
        const SweepBand& band = bands[t.band];
        for (int v : {t.a, t.b, t.c}) mesh.indices.push_back(emit(v, band));
    }
}

// Builds a fan from a sunken centre to a rim of its own, wound to face 'facing'. Colours are
// written unconditionally, so the mesh should be a coloured one. For radii 0.10 and 0.06 the
// centre sinks 0.2 * 0.08 = 0.016.
void AppendCap(MeshData& mesh, const SweepRing& ring, int segments, const Vector3& facing,
               const Color32& region, const WeightFunction& weights) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const Vector3 normal = facing.normalized();
    const auto add = [&](const Vector3& p, const Vector3& n) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.colors.push_back(region);
        if (weights) mesh.skin.push_back(NormalizeInfluences(weights(p)));
    };
    // A shallow dish a little inside the ring: where a bend folds the skin
    // next to the ring inward, the skin still covers the cap, and its rim
    // never shares a depth with the skin's edge. Shaded as the bowl it is
    // (rim normals lean toward the middle), so the wound has some depth.
    const Vector3 center = ring.center - normal * (0.2f * 0.5f * (ring.ru + ring.rv));
    add(center, normal);
    for (int j = 0; j < segments; ++j) {
        const Vector3 out = RingPoint(ring, j, segments) - ring.center;
        add(ring.center + out * 0.97f, (normal - out.normalized() * 0.7f).normalized());
    }
    const Vector3 fan =
        Vector3::Cross(mesh.positions[base + 1] - center, mesh.positions[base + 2] - center);
    // One triangle settles the winding for the whole fan, since the rim points run round in a
    // single direction.
    const bool forward = Vector3::Dot(fan, normal) > 0;
    for (int j = 0; j < segments; ++j) {
        const uint32_t a = base + 1 + uint32_t(j), b = base + 1 + uint32_t((j + 1) % segments);
        mesh.indices.insert(mesh.indices.end(), {base, forward ? a : b, forward ? b : a});
    }
}

// Keys must be non-empty and ascending in s. Outside their range the end key is returned as it is,
// including its own s.
TubeKey SampleTube(const std::vector<TubeKey>& keys, float s) {
    if (s <= keys.front().s) return keys.front();
    if (s >= keys.back().s) return keys.back();
    size_t i = 0;
    while (keys[i + 1].s < s) ++i;
    // Numbers the fields so one formula serves all five; the order has to match the braced return
    // at the end.
    const auto field = [](const TubeKey& k, int f) {
        switch (f) {
            case 0:
                return k.ru;
            case 1:
                return k.rv;
            case 2:
                return k.du;
            case 3:
                return k.dv;
            default:
                return k.exponent;
        }
    };
    // Catmull-Rom tangents for uneven spacing; flat at both ends so rounded
    // caps meet the tube without a kink.
    const auto tangent = [&](size_t k, int f) {
        if (k == 0 || k + 1 == keys.size()) return 0.0f;
        return (field(keys[k + 1], f) - field(keys[k - 1], f)) / (keys[k + 1].s - keys[k - 1].s);
    };
    // Cubic Hermite blend; tangents are per unit of s, hence the factor h. For radii 0.016, 0.020,
    // 0.016 at s = 0, 0.12, 0.24 the tangents are all zero, so s = 0.06 gives 0.018.
    const float h = keys[i + 1].s - keys[i].s;
    const float t = (s - keys[i].s) / h, t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2,
                h11 = t3 - t2;
    float value[5];
    for (int f = 0; f < 5; ++f) {
        value[f] = h00 * field(keys[i], f) + h10 * h * tangent(i, f) + h01 * field(keys[i + 1], f) +
                   h11 * h * tangent(i + 1, f);
    }
    return {s, value[0], value[1], value[2], value[3], value[4]};
}

// Emits rings strictly from start to end: start cap, body, end cap, with out.s holding the
// position of each. Needs at least one key, a positive step, and a positive capRings where a cap
// is rounded.
TubeSurface TubeRings(const TubeDesc& spec) {
    TubeSurface out;
    const auto ring = [&](float s, const TubeKey& k, float scale) {
        SweepRing r;
        r.center = spec.origin + spec.axis * s + spec.u * k.du + spec.v * k.dv;
        r.u = spec.u;
        r.v = spec.v;
        r.ru = k.ru * scale;
        r.rv = k.rv * scale;
        r.exponent = k.exponent;
        out.rings.push_back(r);
        out.s.push_back(s);
    };
    const TubeKey& first = spec.keys.front();
    const TubeKey& last = spec.keys.back();
    const float halfPi = std::numbers::pi_v<float> / 2;
    int startBands = 0;
    // An end key with zero radii is already a pole and gets no cap, as at the tip of the sword
    // blade.
    if (first.ru > 0 || first.rv > 0) {
        if (spec.capStart > 0) {
            for (int i = spec.capRings; i >= 1; --i) {
                // Walks a quarter ellipse from the pole inward and stops one short of phi = 0,
                // because the full-size ring at first.s comes from the body below. The pole's
                // scale is a literal zero, as the computed cosine would miss it slightly.
                const float phi = halfPi * float(i) / float(spec.capRings);
                ring(first.s - spec.capStart * std::sin(phi), first,
                     i == spec.capRings ? 0.0f : std::cos(phi));
            }
            startBands = spec.capRings;
        } else {
            ring(first.s, first, 0.0f);
            startBands = -1;  // one flat band, its own smoothing group
        }
    }
    // Each key and each inner seam gets a ring exactly at its position, so a colour change can
    // fall on a ring edge. Duplicates are removed to avoid bands of no length.
    std::vector<float> breaks;
    for (const TubeKey& k : spec.keys) breaks.push_back(k.s);
    for (float s : spec.seams) {
        if (s > first.s && s < last.s) breaks.push_back(s);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    for (size_t b = 0; b + 1 < breaks.size(); ++b) {
        // Rounded up so no piece is longer than step: from 0.075 to 0.20 with step 0.08 gives 2
        // pieces, with rings at 0.075 and 0.1375. The ring at 0.20 belongs to the next span.
        const int pieces = std::max(1, int(std::ceil((breaks[b + 1] - breaks[b]) / spec.step)));
        for (int p = 0; p < pieces; ++p) {
            const float s = breaks[b] + (breaks[b + 1] - breaks[b]) * float(p) / float(pieces);
            ring(s, SampleTube(spec.keys, s), 1.0f);
        }
    }
    // Closes the last span; with a single key it is the only full-size ring, between the two caps.
    ring(last.s, last, 1.0f);
    bool flatEnd = false;
    if (last.ru > 0 || last.rv > 0) {
        if (spec.capEnd > 0) {
            for (int i = 1; i <= spec.capRings; ++i) {
                const float phi = halfPi * float(i) / float(spec.capRings);
                ring(last.s + spec.capEnd * std::sin(phi), last,
                     i == spec.capRings ? 0.0f : std::cos(phi));
            }
        } else {
            ring(last.s, last, 0.0f);
            flatEnd = true;
        }
    }
    const size_t bandCount = out.rings.size() - 1;
    out.bandGroup.assign(bandCount, 0);
    // A flat cap gets a group of its own for a hard edge at the rim, while rounded caps stay in
    // group 0 and shade smoothly into the tube.
    if (startBands < 0) out.bandGroup[0] = 1;
    if (flatEnd) out.bandGroup[bandCount - 1] = 2;
    return out;
}

// Keeps the profile's order, and heights may turn back, as in the eyelids, which run out along one
// surface and return along another. The axis and u should be perpendicular unit vectors, or the
// rings come out stretched or skewed.
std::vector<SweepRing> RevolveRings(const Vector3& origin, const Vector3& axis, const Vector3& u,
                                    const std::vector<std::pair<float, float>>& profile) {
    const Vector3 v = Vector3::Cross(axis, u);
    std::vector<SweepRing> rings;
    for (auto [radius, height] : profile) {
        SweepRing r;
        r.center = origin + axis * height;
        r.u = u;
        r.v = v;
        r.ru = r.rv = radius;
        rings.push_back(r);
    }
    return rings;
}

}  // namespace chargen
