/*
 * Turns tube descriptions into painted, weighted skin with wound caps, and moves finished meshes
 * between poses. AddTube paints through Bands and calls the caller's weight function, which can be
 * put together from Chain and Mix.
 */
#include "tools/chargen/gen/BodyBuild.h"

#include "engine/math/Matrix4x4.h"

namespace chargen {

using zk::Color32;
using zk::Vector3;

// Needs one bone more than zones, and zones in ascending order. With bones {A, B} and zone {1, 2},
// t = 1 gives A alone, 1.5 an even blend, 2 B alone.
BoneWeights Chain(float t, std::initializer_list<int> bones, std::initializer_list<Zone> zones) {
    const int* bone = bones.begin();
    for (const Zone& zone : zones) {
        if (t <= zone.start) return {{*bone, 1.0f}};
        if (t < zone.end) {
            const float w = SmoothStep(zone.start, zone.end, t);
            return {{bone[0], 1.0f - w}, {bone[1], w}};
        }
        ++bone;
    }
    return {{*bone, 1.0f}};
}

// Appends without merging, so a bone may occur twice; the shares given to one vertex should add up
// to 1.
void Mix(BoneWeights& into, const BoneWeights& part, float share) {
    for (auto [b, w] : part) into.push_back({b, w * share});
}

namespace {

std::vector<SweepBand> Bands(const TubeSurface& tube, const std::function<Color32(float)>& region) {
    std::vector<SweepBand> bands;
    for (size_t k = 0; k + 1 < tube.rings.size(); ++k) {
        // Sampled midway between two rings, so a ring lying on a colour border leaves no doubt
        // about either band.
        bands.push_back({region(0.5f * (tube.s[k] + tube.s[k + 1])), tube.bandGroup[k]});
    }
    return bands;
}

}  // namespace

void AddTube(BodyMeshes& body, const TubeDesc& spec, int segments,
             const std::function<Color32(float)>& region, const WeightFunction& weights,
             const std::vector<float>& cuts) {
    const TubeSurface tube = TubeRings(spec);
    AppendSweep(body.skin, tube.rings, Bands(tube, region), segments, weights, true);
    for (float cut : cuts) {
        for (size_t k = 0; k < tube.rings.size(); ++k) {
            // An exact comparison: a cut must be the very value given as a seam, or it gets no
            // caps.
            if (tube.s[k] != cut) continue;
            const float e = 1e-4f;
            AppendCap(body.wounds, tube.rings[k], segments, spec.axis, region(cut - e), weights);
            AppendCap(body.wounds, tube.rings[k], segments, -spec.axis, region(cut + e), weights);
        }
    }
}

void RePose(MeshData& mesh, const std::vector<RigBone>& from, const std::vector<RigBone>& to) {
    std::vector<zk::Matrix4x4> palette;
    for (size_t i = 0; i < from.size(); ++i) {
        const auto a = zk::Matrix4x4::TRS(from[i].position, from[i].rotation, Vector3::one());
        const auto b = zk::Matrix4x4::TRS(to[i].position, to[i].rotation, Vector3::one());
        // Undoes the old pose, then applies the new one; both skeletons need the same bone order.
        palette.push_back(b * a.inverse());
    }
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        Vector3 p, n;
        const SkinInfluence& s = mesh.skin[v];
        for (int k = 0; k < 4; ++k) {
            if (s.weights[k] <= 0) continue;
            const zk::Matrix4x4& m = palette[s.joints[k]];
            p += m.MultiplyPoint3x4(mesh.positions[v]) * s.weights[k];
            n += m.MultiplyVector(mesh.normals[v]) * s.weights[k];
        }
        mesh.positions[v] = p;
        mesh.normals[v] = n.normalized();
    }
}

}  // namespace chargen
