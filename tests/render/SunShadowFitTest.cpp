// The sun's shadow box around a battle view: everything visible that can be
// shadowed is inside it, casters above reach into its depth, and it is much
// tighter than the frustum slice it replaced.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/render/Frustum.h"
#include "engine/render/SunShadowFit.h"

namespace zk {
namespace {

// The battle camera of the levels: high behind the player, looking down.
ViewData BattleView() {
    ViewData v;
    const Vector3 eye(0, 7, -7);
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(eye, Quaternion::Euler(40, 0, 0), Vector3::one());
    v.view = Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
    v.fovY = 100;
    v.aspect = 540.0f / 960.0f;
    v.nearClip = 0.1f;
    v.farClip = 200;
    v.projection = Matrix4x4::Perspective(v.fovY, v.aspect, v.nearClip, v.farClip);
    v.position = eye;
    return v;
}

Vector3 SunDirection() {
    return Quaternion::Euler(50, -30, 0) * Vector3::forward();
}

DrawItem Box(const Vector3& centre, const Vector3& size) {
    DrawItem d;
    d.bounds = Bounds(centre, size);
    d.hasBounds = true;
    return d;
}

// Where a world point lands in the map: xy in [0, 1] inside, z its depth.
Vector3 MapPoint(const SunShadowFit& fit, const Vector3& world) {
    Vector3 c = fit.lightViewProj.MultiplyPoint(world);
    return {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f, c.z * 0.5f + 0.5f};
}

TEST(SunShadowFit, CoversTheVisibleFloorReachesCastersAndIsTighterThanTheSlice) {
    const ViewData view = BattleView();
    const Bounds floor({0, -0.5f, 8}, {24, 1, 40});
    // A fighter on the floor and, off screen towards the sun, something tall.
    std::vector<DrawItem> casters = {Box(floor.center, floor.size()), Box({1, 1, 4}, {1, 2, 1}),
                                     Box({-6, 9, 0}, {1, 1, 1})};
    Bounds receivers = floor;
    receivers.Encapsulate(casters[1].bounds);
    const float shadowDistance = 30;

    SunShadowFit fit =
        SunShadowFit::Fit(view, SunDirection(), shadowDistance, 1024, &receivers, casters);
    SunShadowFit slice =
        SunShadowFit::Fit(view, SunDirection(), shadowDistance, 1024, nullptr, casters);
    ASSERT_TRUE(fit.valid);
    ASSERT_TRUE(slice.valid);

    // Every visible floor point within the shadow distance is in the map.
    Frustum frustum(view.projection * view.view);
    int visible = 0;
    for (float x = -12; x <= 12; x += 0.5f)
        for (float z = -12; z <= 28; z += 0.5f) {
            for (float y : {0.0f, 2.0f}) {
                const Vector3 p(x, y, z);
                if (y > 0 && !casters[1].bounds.Contains(p)) continue;
                if (!frustum.Contains(p) || (p - view.position).magnitude() > shadowDistance)
                    continue;
                ++visible;
                Vector3 m = MapPoint(fit, p);
                EXPECT_TRUE(m.x >= 0 && m.x <= 1 && m.y >= 0 && m.y <= 1 && m.z >= 0 && m.z <= 1)
                    << "(" << x << ", " << y << ", " << z << ") maps to " << m.x << ", " << m.y
                    << ", " << m.z;
            }
        }
    EXPECT_GT(visible, 200);

    // The high block's top is inside the depth range, nearer the sun than the floor.
    Vector3 high = MapPoint(fit, {-6, 9.5f, 0});
    EXPECT_GE(high.z, 0);
    EXPECT_LT(high.z, MapPoint(fit, {-6, 0, 0}).z);

    // The whole slice would reach into the sky; the floor is much smaller.
    EXPECT_LT(fit.worldTexel * 2, slice.worldTexel)
        << fit.worldTexel << " m against " << slice.worldTexel << " m";
}

TEST(SunShadowFit, NothingToShadowInViewAndSizeSteps) {
    const ViewData view = BattleView();
    const Bounds behind({0, 0, -60}, {2, 2, 2});  // behind the camera
    EXPECT_FALSE(SunShadowFit::Fit(view, SunDirection(), 30, 1024, &behind, {}).valid);

    // A small move of the receivers keeps the box's size: its texels stay put.
    const Bounds a({0, -0.5f, 8}, {24, 1, 40});
    Bounds b = a;
    b.center.x += 0.01f;
    SunShadowFit fa = SunShadowFit::Fit(view, SunDirection(), 30, 1024, &a, {});
    SunShadowFit fb = SunShadowFit::Fit(view, SunDirection(), 30, 1024, &b, {});
    EXPECT_FLOAT_EQ(fa.worldTexel, fb.worldTexel);
}

}  // namespace
}  // namespace zk
