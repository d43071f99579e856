/*
 * Draws the rope on the same object as a tube whose mesh is rebuilt in LateUpdate. Awake makes
 * sure a MeshFilter and a MeshRenderer exist and hands the filter the mesh that later updates
 * refill. Each unbroken run of elements becomes a list of points, then a smoothed curve, then
 * rings of vertices joined by triangles, all in this object's local space. The work buffers are
 * members that are cleared and refilled, so their capacity carries over between frames.
 */
#include "engine/rope/RopeRenderer.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"

namespace zk {

ZK_COMPONENT_IMPL(RopeRenderer)

namespace {
constexpr int kRing = 8;
constexpr int kSamplesPerLink = 2;

// Passes through p1 at t = 0 and p2 at t = 1, while p0 and p3 shape the slope there. Evenly spaced
// values 0, 1, 2, 3 give 1.5 at t = 0.5.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// The fallback avoids dividing by a length near zero, as when two curve points coincide.
Vector3 Unit(const Vector3& v, const Vector3& fallback) {
    const float len = std::sqrt(Vector3::Dot(v, v));
    return len > 1e-6f ? v * (1.0f / len) : fallback;
}
}  // namespace

void RopeRenderer::Awake() {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<MeshFilter>();
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    if (auto m = Assets::Load<Material>(material)) renderer->SetSharedMaterial(m);
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Rope";
    mesh_->MarkDynamic();
    mesh_->SetSubMeshCount(1);
    filter->SetSharedMesh(mesh_);
}

void RopeRenderer::LateUpdate() {
    Rope* rope = gameObject().GetComponent<Rope>();
    if (!rope || !mesh_) return;
    const auto particles = rope->Particles();
    const auto elements = rope->Elements();
    if (particles.empty()) return;
    // Element indices are offset from the rope's own span, so the first one is subtracted: with
    // first = 40, particle 43 is particles[3]. This relies on the first element starting at the
    // rope's first particle.
    const int first = rope->Elements().empty() ? 0 : elements[0].particle1;
    const float radius = rope->radius * radiusScale;
    std::vector<Vector3>& verts = verts_;
    std::vector<Vector3>& normals = normals_;
    std::vector<Vector2>& uvs = uvs_;
    std::vector<uint32_t>& idx = indices_;
    verts.clear(), normals.clear(), uvs.clear(), idx.clear();
    // Starts inverted so that the first vertex sets both corners.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // Runs of consecutive elements: a tear ends one run and starts the next.
    size_t e = 0;
    while (e < elements.size()) {
        size_t end = e + 1;
        // Links 4-5, 5-6, 7-8 give one run of two elements and one run of one.
        while (end < elements.size() && elements[end].particle1 == elements[end - 1].particle2)
            ++end;
        // Points of the run, local to this object.
        std::vector<Vector3>& pts = points_;
        pts.clear();
        pts.push_back(
            transform().InverseTransformPoint(particles[size_t(elements[e].particle1 - first)]));
        for (size_t k = e; k < end; ++k)
            pts.push_back(transform().InverseTransformPoint(
                particles[size_t(elements[k].particle2 - first)]));
        curve_.clear();
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            // At the ends of a run the missing neighbour is replaced by the end point itself.
            const Vector3& p0 = pts[k == 0 ? 0 : k - 1];
            const Vector3& p3 = pts[std::min(k + 2, pts.size() - 1)];
            for (int s = 0; s < kSamplesPerLink; ++s)
                curve_.push_back(
                    CatmullRom(p0, pts[k], pts[k + 1], p3, float(s) / float(kSamplesPerLink)));
        }
        // The samples stop short of t = 1, so the last point is added once here: 3 links give 3 *
        // 2 + 1 = 7 curve points.
        curve_.push_back(pts.back());
        // Rings along the curve, turned by parallel transport so the tube
        // does not twist.
        const uint32_t base = uint32_t(verts.size());
        // A run has at least one element and so at least three curve points, which makes curve_[1]
        // valid.
        Vector3 tangent = Unit(curve_[1] - curve_[0], {0, -1, 0});
        // Any direction across the tangent will do to start; the x axis steps in when the tangent
        // is parallel to the helper vector.
        Vector3 side = Unit(Vector3::Cross(tangent, {0.3f, 1, 0.1f}), {1, 0, 0});
        for (size_t c = 0; c < curve_.size(); ++c) {
            const Vector3 next = curve_[std::min(c + 1, curve_.size() - 1)];
            const Vector3 prev = curve_[c == 0 ? 0 : c - 1];
            tangent = Unit(next - prev, tangent);
            // Carries over the previous ring's side, minus its part along the new tangent, so
            // neighbouring rings line up.
            side = Unit(side - tangent * Vector3::Dot(side, tangent), side);
            const Vector3 up = Vector3::Cross(tangent, side);
            for (int k = 0; k < kRing; ++k) {
                const float a = 6.2831853f * float(k) / kRing;
                const Vector3 n = side * std::cos(a) + up * std::sin(a);
                const Vector3 p = curve_[c] + n * radius;
                verts.push_back(p);
                normals.push_back(n);
                uvs.push_back({float(k) / kRing, float(c) * 0.25f});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            // The first ring of a run has no ring before it to join, which also keeps separate
            // runs unconnected.
            if (c == 0) continue;
            const uint32_t r0 = base + uint32_t((c - 1) * kRing), r1 = base + uint32_t(c * kRing);
            for (int k = 0; k < kRing; ++k) {
                // Wraps from the last vertex of the ring to the first, closing the tube.
                const uint32_t k1 = uint32_t((k + 1) % kRing);
                idx.insert(idx.end(), {r0 + uint32_t(k), r1 + uint32_t(k), r1 + k1});
                idx.insert(idx.end(), {r0 + uint32_t(k), r1 + k1, r0 + k1});
            }
        }
        e = end;
    }
    mesh_->SetVertices(verts);
    mesh_->SetNormals(normals);
    mesh_->SetUVs(uvs);
    mesh_->SetTriangles(idx, 0, false);
    // The corners were gathered from the ring vertices, so the box includes the tube's thickness.
    mesh_->SetBounds(Bounds((lo + hi) * 0.5f, hi - lo));
}

}  // namespace zk
