// The camera rig (target group, virtual camera, impulses) and the battle
// camera's lens by screen orientation.
#include <gtest/gtest.h>

#include "BattleWorld.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikLevel.h"

namespace zarvik::testing {
namespace {

TEST(CameraRig, GroupCentreAndRadiusFollowTheWeights) {
    zk::World world;
    auto* a = world.CreateGameObject("A");
    auto* b = world.CreateGameObject("B");
    a->transform().SetPosition({0, 0, 0});
    b->transform().SetPosition({4, 0, 0});
    auto* group = world.CreateGameObject("G")->AddComponent<zk::CameraTargetGroup>();
    group->targets = {{&a->transform(), 3, 1}, {&b->transform(), 1, 0.5f}};
    zk::Vector3 c;
    float r;
    ASSERT_TRUE(group->GetBounds(c, r));
    EXPECT_NEAR(c.x, 1, 1e-5f);
    EXPECT_NEAR(r, 3.5f, 1e-5f);  // B's sphere reaches 3 + 0.5 from the centre
    group->SetTarget(1, nullptr);
    ASSERT_TRUE(group->GetBounds(c, r));
    EXPECT_NEAR(c.x, 0, 1e-5f);
    EXPECT_NEAR(r, 1, 1e-5f);
    group->targets[0].weight = 0;
    EXPECT_FALSE(group->GetBounds(c, r));
}

TEST(CameraRig, VirtualCameraDampsTowardTheOffsetAndNeverLosesTheAnchor) {
    zk::World world;
    world.MakeActive();
    auto* camObj = world.CreateGameObject("Cam");
    auto* cam = camObj->AddComponent<zk::Camera>();
    auto* target = world.CreateGameObject("T");
    auto* vc = world.CreateGameObject("VC")->AddComponent<zk::VirtualCamera>();
    vc->follow = &target->transform();
    vc->output = cam;
    vc->followOffset = {0, 3, -4};
    vc->positionDamping = 0.2f;
    vc->fieldOfView = 70;
    vc->Snap();  // placed when enabled, before it had a target
    vc->UpdateCamera(0.016f);
    EXPECT_NEAR((cam->transform().position() - zk::Vector3{0, 3, -4}).magnitude(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    // Looking back along the offset, at the target.
    EXPECT_NEAR(zk::Vector3::Dot(cam->transform().forward(), zk::Vector3{0, -3, 4}.normalized()), 1,
                1e-4f);
    // A small step is followed with the damping...
    target->transform().SetPosition({0.5f, 0, 0});
    vc->UpdateCamera(0.2f);  // one time constant: 63% of the way
    EXPECT_NEAR(cam->transform().position().x, 0.5f * (1 - std::exp(-1.0f)), 0.01f);
    // ...a jump is not: the target is held inside its band at once, and the
    // heading never turns.
    target->transform().SetPosition({10, 0, 0});
    vc->UpdateCamera(0.016f);
    const zk::Vector3 v = cam->WorldToViewportPoint(target->transform().position());
    EXPECT_GE(v.x, 0.5f - 0.5f * (1 - vc->screenMargin) - 1e-4f);
    EXPECT_LE(v.x, 0.5f + 0.5f * (1 - vc->screenMargin) + 1e-4f);
    EXPECT_GT(v.z, 0);
    EXPECT_NEAR(zk::Vector3::Dot(cam->transform().forward(), zk::Vector3{0, -3, 4}.normalized()), 1,
                1e-4f);
    for (int i = 0; i < 100; ++i) vc->UpdateCamera(0.05f);
    EXPECT_NEAR(cam->transform().position().x, 10, 1e-3f);

    // A wide group pushes the camera back along the offset.
    auto* groupObj = world.CreateGameObject("G");
    auto* group = groupObj->AddComponent<zk::CameraTargetGroup>();
    group->targets = {{&target->transform(), 1, 8}};
    vc->followGroup = group;
    vc->positionDamping = 0;
    vc->UpdateCamera(0.016f);
    EXPECT_GT((cam->transform().position() - target->transform().position()).magnitude(), 8.0f);
}

// Members anywhere around the anchor (ahead, behind, to the sides, close to
// the camera) end inside the frame less its margins, the anchor inside its
// band, and the camera no farther back than that needs.
TEST(CameraRig, GroupFramingKeepsEveryMemberInsideAndTheAnchorInItsBand) {
    zk::World world;
    world.MakeActive();
    auto* cam = world.CreateGameObject("Cam")->AddComponent<zk::Camera>();
    auto* a = world.CreateGameObject("A");
    auto* b = world.CreateGameObject("B");
    auto* group = world.CreateGameObject("G")->AddComponent<zk::CameraTargetGroup>();
    group->targets = {{&a->transform(), 1, 0.8f}, {&b->transform(), 0.6f, 0.8f}};
    auto* vc = world.CreateGameObject("VC")->AddComponent<zk::VirtualCamera>();
    vc->followGroup = group;
    vc->output = cam;
    vc->followOffset = {0, 4, -5};
    vc->fieldOfView = 62;
    vc->framingPadding = 1;
    vc->positionDamping = 0;
    vc->anchorY = -0.2f;
    vc->anchorMinY = -0.35f;
    vc->anchorMaxY = 0.3f;
    const float closest = zk::Vector3{0, 4, -5}.magnitude();
    struct Case {
        zk::Vector3 other;
        bool fitsClosest;  // the closest view already holds it
    } const cases[] = {{{0, 0, 3}, true},   {{1.5f, 0, 5}, true}, {{0, 0, 12}, true},
                       {{6, 0, 6}, false},  {{-6, 0, 2}, false},  {{0, 0, -4}, false},
                       {{3, 0, -6}, false}, {{0, 2.5f, 0}, true}, {{0, 0, 0.5f}, true}};
    for (const Case& c : cases) {
        b->transform().SetPosition(c.other);
        vc->Snap();
        vc->UpdateCamera(0.016f);
        const zk::Vector3 va = cam->WorldToViewportPoint(a->transform().position());
        if (c.fitsClosest) {
            EXPECT_NEAR(va.y * 2 - 1, -0.2f, 1e-3f) << c.other.x << "," << c.other.z;
        }
        EXPECT_GE(va.y * 2 - 1, -0.35f - 1e-3f);
        EXPECT_LE(va.y * 2 - 1, 0.3f + 1e-3f);
        for (zk::Transform* t : {&a->transform(), &b->transform()}) {
            // The sphere's extreme points along the view's right and up axes.
            for (const zk::Vector3 dir : {cam->transform().right(), cam->transform().up()}) {
                for (float s : {-0.8f, 0.8f}) {
                    const zk::Vector3 v = cam->WorldToViewportPoint(t->position() + dir * s);
                    EXPECT_GT(v.z, 0) << c.other.x << "," << c.other.z;
                    EXPECT_GE(v.x, 0.0f) << c.other.x << "," << c.other.z;
                    EXPECT_LE(v.x, 1.0f) << c.other.x << "," << c.other.z;
                    EXPECT_GE(v.y, 0.0f) << c.other.x << "," << c.other.z;
                    EXPECT_LE(v.y, 1.0f) << c.other.x << "," << c.other.z;
                }
            }
        }
        const float depth = zk::Vector3::Dot(
            a->transform().position() - cam->transform().position(), cam->transform().forward());
        if (c.fitsClosest) {
            EXPECT_NEAR(depth, closest, 1e-3f) << c.other.x << "," << c.other.z;
        } else {
            EXPECT_GT(depth, closest + 0.1f) << c.other.x << "," << c.other.z;
        }
    }
}

TEST(CameraRig, ImpulseShakesAlongItsVelocityAndDiesOut) {
    zk::World world;
    world.MakeActive();
    auto* src = world.CreateGameObject("S")->AddComponent<zk::ImpulseSource>();
    src->amplitudeGain = 1;
    src->duration = 0.4f;
    src->GenerateImpulse({0, 0.35f, 0});
    double t0 = 0;
    zk::Vector3 kick = zk::ImpulseSource::SumOffsets(&world, t0);
    EXPECT_NEAR(kick.y, 0.35f, 1e-5f);
    EXPECT_EQ(kick.x, 0);
    float late = std::abs(zk::ImpulseSource::SumOffsets(&world, t0 + 0.3).y);
    EXPECT_LT(late, 0.35f * 0.1f);
    EXPECT_EQ(zk::ImpulseSource::SumOffsets(&world, t0 + 0.5), zk::Vector3::zero());
    // A chain of explosions (five impulses of 5 m/s at once) is eased in
    // below the cap instead of throwing the view 25 m.
    for (int i = 0; i < 5; ++i) src->GenerateImpulse({0, 5, 0});
    float blast = zk::ImpulseSource::SumOffsets(&world, t0).y;
    EXPECT_GT(blast, 0.5f * src->maxDisplacement);
    EXPECT_LE(blast, src->maxDisplacement);
}

// Portrait and square take fovH, landscape fovW; the lens is written only
// when the orientation changes.
TEST(BattleCamera, FieldOfViewByOrientation) {
    BattleWorld w(FixtureLevelJson(1));
    ZarvikCamera* camera = w.level->camera;
    zk::VirtualCamera* vc = camera->vc;
    camera->UpdateScreen(1080, 1920);
    EXPECT_FLOAT_EQ(vc->fieldOfView, 100);
    vc->fieldOfView = 42;  // someone else's change survives until the next turn
    camera->UpdateScreen(1080, 1920);
    EXPECT_FLOAT_EQ(vc->fieldOfView, 42);
    camera->UpdateScreen(1920, 1080);
    EXPECT_FLOAT_EQ(vc->fieldOfView, 60);
    camera->UpdateScreen(1000, 1000);
    EXPECT_FLOAT_EQ(vc->fieldOfView, 100);
    EXPECT_EQ(camera->screenState().state(), ZarvikCamera::ScreenState_Height);
}

}  // namespace
}  // namespace zarvik::testing
