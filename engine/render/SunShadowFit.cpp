#include "engine/render/SunShadowFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/Frustum.h"

namespace zk {

namespace {

Matrix4x4 LookView(const Vector3& forward) {
    Vector3 up = std::fabs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Matrix4x4 lightToWorld =
        Matrix4x4::TRS(Vector3::zero(), Quaternion::LookRotation(forward, up), Vector3::one());
    return Matrix4x4::Scale({1, 1, -1}) * lightToWorld.inverse();
}

// The eight corners of the view frustum between its near plane and
// `distance` metres, in world space: near ones first, in the order
// (-x,-y) (+x,-y) (-x,+y) (+x,+y).
void SliceCorners(const ViewData& view, float distance, Vector3 out[8]) {
    Matrix4x4 invViewProj = (view.projection * view.view).inverse();
    const float depthSpan = std::max(view.farClip - view.nearClip, 1e-4f);
    const float t = std::clamp((distance - view.nearClip) / depthSpan, 0.0f, 1.0f);
    int i = 0;
    for (float sy : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Vector3 n = invViewProj.MultiplyPoint({sx, sy, -1});
            Vector3 f = invViewProj.MultiplyPoint({sx, sy, 1});
            // View depth runs linearly along a frustum edge (perspective or
            // not), so the edge's fraction t lands at `distance`.
            out[i] = n;
            out[i + 4] = n + (f - n) * t;
            ++i;
        }
}

constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Corners indexed by bits: x = bit 0, y = bit 1, z = bit 2 (the slice's
// near/far is its z), matching SliceCorners and BoxCorners.
void BoxCorners(const Bounds& b, Vector3 out[8]) {
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i)
        out[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

bool SegmentPlane(const Vector3& a, const Vector3& b, const Vector4& p, Vector3& hit) {
    float da = p.x * a.x + p.y * a.y + p.z * a.z + p.w;
    float db = p.x * b.x + p.y * b.y + p.z * b.z + p.w;
    if ((da < 0) == (db < 0) || da == db) return false;
    hit = a + (b - a) * (da / (da - db));
    return true;
}

Vector4 BoxPlane(const Bounds& b, int face) {
    // Inward planes: x >= lo.x, -x >= -hi.x, ...
    Vector3 lo = b.min(), hi = b.max();
    switch (face) {
        case 0:
            return {1, 0, 0, -lo.x};
        case 1:
            return {-1, 0, 0, hi.x};
        case 2:
            return {0, 1, 0, -lo.y};
        case 3:
            return {0, -1, 0, hi.y};
        case 4:
            return {0, 0, 1, -lo.z};
        default:
            return {0, 0, -1, hi.z};
    }
}

}  // namespace

SunShadowFit SunShadowFit::Fit(const ViewData& view, const Vector3& sunDirection,
                               float shadowDistance, int mapSize, const Bounds* receivers,
                               const std::vector<DrawItem>& casters) {
    SunShadowFit fit;
    Vector3 dir = sunDirection.normalized();
    if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
    fit.lightView = LookView(dir);

    const float reach = std::min(view.farClip, std::max(shadowDistance, view.nearClip + 0.01f));
    Vector3 slice[8];
    SliceCorners(view, reach, slice);

    // The points of (slice ∩ receivers): corners of each inside the other,
    // and where the edges of each cross the faces of the other.
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    int points = 0;
    auto add = [&](const Vector3& world) {
        Vector3 l = fit.lightView.MultiplyPoint3x4(world);
        lo = Vector3::Min(lo, l);
        hi = Vector3::Max(hi, l);
        ++points;
    };
    if (!receivers) {
        for (const Vector3& c : slice) add(c);
    } else {
        Bounds box = *receivers;
        box.Expand(0.02f);
        Vector3 boxCorners[8];
        BoxCorners(box, boxCorners);
        // The slice as planes: the view frustum's sides and near plane, and
        // a far plane at `reach` across the view direction.
        Frustum viewFrustum(view.projection * view.view);
        Vector3 forward = view.view.inverse().MultiplyVector({0, 0, -1}).normalized();
        Vector4 farPlane(-forward.x, -forward.y, -forward.z, Vector3::Dot(forward, slice[4]));
        auto insideSlice = [&](const Vector3& p) {
            const float slack = 0.01f;
            return viewFrustum.Contains(p, slack) &&
                   farPlane.x * p.x + farPlane.y * p.y + farPlane.z * p.z + farPlane.w >= -slack;
        };
        for (const Vector3& c : slice)
            if (box.Contains(c)) add(c);
        for (const Vector3& c : boxCorners)
            if (insideSlice(c)) add(c);
        Bounds loose = box;
        loose.Expand(0.02f);
        for (const auto& e : kBoxEdges) {
            Vector3 hit;
            for (int face = 0; face < 6; ++face)
                if (SegmentPlane(slice[e[0]], slice[e[1]], BoxPlane(box, face), hit) &&
                    loose.Contains(hit))
                    add(hit);
            for (int plane = 0; plane < 6; ++plane) {
                const Vector4& p = plane == 5 ? farPlane : viewFrustum.plane(plane);
                if (SegmentPlane(boxCorners[e[0]], boxCorners[e[1]], p, hit) && insideSlice(hit))
                    add(hit);
            }
        }
    }
    if (points == 0) return fit;

    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float size = std::max(kSizeStep, std::ceil(extent / kSizeStep) * kSizeStep);
    const float texel = size / static_cast<float>(std::max(mapSize, 1));
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    const float half = size * 0.5f + texel;

    // Light space looks down -z: the sun side has the larger z. Reach back
    // to every caster whose box overlaps the map's column.
    float towardsSun = hi.z + 1.0f;
    for (const DrawItem& c : casters) {
        if (!c.hasBounds) {
            towardsSun = std::max(towardsSun, hi.z + 100.0f);
            continue;
        }
        Bounds lb = c.bounds.Transformed(fit.lightView);
        if (lb.max().x < cx - half || lb.min().x > cx + half || lb.max().y < cy - half ||
            lb.min().y > cy + half)
            continue;
        towardsSun = std::max(towardsSun, lb.max().z + 0.5f);
    }
    const float zNear = -towardsSun, zFar = -lo.z + 1.0f;
    fit.lightViewProj =
        Matrix4x4::Ortho(cx - half, cx + half, cy - half, cy + half, zNear, zFar) * fit.lightView;
    fit.worldTexel = 2 * half / static_cast<float>(std::max(mapSize, 1));
    fit.depthRange = zFar - zNear;
    fit.lightBox.SetMinMax({cx - half, cy - half, -zFar}, {cx + half, cy + half, -zNear});
    fit.valid = true;
    return fit;
}

}  // namespace zk
