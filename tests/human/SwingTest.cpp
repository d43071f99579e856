// The swinging swordsman on the real prefab: a tap on empty sky pulls the
// body up by its hand (the hands take turns), and a tap on an enemy locks
// the line on the tapped bone and flings the whole body at it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/PidPos.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikHumanSwing.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

using zk::Vector3;

// The swordsman's body with the grapple unit in place of the walking one,
// as the swinging levels build it.
ZarvikHumanSwing* SpawnSwinger(HumanWorld& w, const Vector3& position) {
    zk::GameObject* go = w.world.CreateGameObject("Player");
    go->transform().SetPosition(position);
    auto* player = go->AddComponent<ZarvikPlayer>();
    auto* pid = go->AddComponent<PidPos>();
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikHuman");
    if (!prefab || !prefab->root) return nullptr;
    zk::GameObject* body = w.world.Instantiate(*prefab->root, &go->transform());
    body->GetComponent<ZarvikHuman>()->SetEnabled(false);
    auto* swing = body->AddComponent<ZarvikHumanSwing>();
    swing->swingPid = pid;
    swing->swingTo = &w.world.CreateGameObject("SwingTo", &go->transform())->transform();
    player->Init();
    w.players.push_back(player);
    return player->unit.get() == swing ? swing : nullptr;
}

TEST(ZarvikHumanSwing, TapOnTheSkyLiftsTheHipsThreeMetresInASecondFromAlternatingHands) {
    HumanWorld w;
    ZarvikHumanSwing* swing = SpawnSwinger(w, {0, 0, 0});
    ASSERT_NE(swing, nullptr);
    w.Run(0.5f);  // settles on the floor, limp
    const float start = swing->HipsPosition().y;
    swing->Tap({270, 800, 0});
    EXPECT_TRUE(swing->swinging());
    EXPECT_EQ(swing->ActiveHand(), swing->leftHand.get());  // the first tap flips false to true
    EXPECT_EQ(swing->attackTargetJoint(), nullptr);
    float highest = start;
    w.Run(1.0f, [&] { highest = std::max(highest, swing->HipsPosition().y); });
    EXPECT_GE(highest - start, 3.0f);
    for (const auto& b : swing->bodies) EXPECT_TRUE(b->velocity().IsFinite());
    // The pull along the arm did not tear the hand from the forearm.
    const float wrist =
        (swing->leftHand->transform().position() - swing->leftLowerArm->transform().position())
            .magnitude();
    EXPECT_LT(wrist, 0.45f);
    swing->Tap({270, 800, 0});
    EXPECT_EQ(swing->ActiveHand(), swing->rightHand.get());
}

TEST(ZarvikHumanSwing, TapOnAnEnemyLocksOnTheBoneAndFlingsTheBodyAtIt) {
    HumanWorld w;
    zk::Screen::SetNativeSize(540, 960);
    zk::Screen::SetResolution(540, 960, false);
    zk::GameObject* camObject = w.world.CreateGameObject("Camera");
    camObject->transform().SetPosition({0, 3, -5});
    camObject->transform().SetRotation(zk::Quaternion::LookRotation({0, -0.15f, 1}));
    auto* cam = camObject->AddComponent<zk::Camera>();
    auto* cams = camObject->AddComponent<CameraManageer>();
    cams->mainCamera = cam;
    Registries::camera = cams;
    ZarvikHumanSwing* swing = SpawnSwinger(w, {-1.5f, 0, 0});
    ASSERT_NE(swing, nullptr);
    ZarvikHuman* enemy = w.SpawnEnemy({0, 0, 7});
    ASSERT_NE(enemy, nullptr);
    w.Run(0.5f);
    const Vector3 aim = enemy->chest->transform().position();
    const Vector3 screen = cam->WorldToScreenPoint(aim);
    swing->Tap(screen);
    ASSERT_NE(swing->attackTargetJoint(), nullptr);
    EXPECT_NE(swing->attackTargetJoint()->gameObject().GetComponentInParent<ZarvikEnemy>(),
              nullptr);
    const float before = (swing->HipsPosition() - aim).magnitude();
    float closest = before;
    w.Run(1.5f, [&] {
        closest = std::min(
            closest, (swing->HipsPosition() - enemy->hips->transform().position()).magnitude());
    });
    EXPECT_GT(before, 6.0f);
    EXPECT_LT(closest, 1.5f);
    Registries::camera = nullptr;
}

}  // namespace
}  // namespace zarvik::test
