/*
 * Gives fighters their shared base: default operations that do nothing, hips queries that fall
 * back to the unit's own transform, and a push applied to all listed bodies.
 */
#include "game/battle/ZarvikUnit.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/CameraManageer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"

namespace zarvik {

void ZarvikUnit::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    player = owner;
    enemy = enemyOwner;
}

void ZarvikUnit::Damage(const ZarvikAttackData&) {}

void ZarvikUnit::Move(const zk::Vector3&) {}

// Both rotations are turns about the vertical, so they add up: with the camera facing +x, stick up
// gives +x and stick right gives -z. The stick's length is lost, so a caller wanting pace must
// scale the result.
zk::Vector3 ZarvikUnit::StickToWorld(const zk::Vector3& stick) {
    zk::Vector3 camForward = zk::Vector3::forward();
    if (Registries::camera && Registries::camera->mainCamera)
        camForward = Registries::camera->mainCamera->transform().forward();
    camForward.y = 0;
    return zk::Quaternion::LookRotation(stick) * zk::Quaternion::LookRotation(camForward) *
           zk::Vector3::forward();
}

zk::Vector3 ZarvikUnit::HipsTargetForward() const {
    return HipsForward();
}

zk::Vector3 ZarvikUnit::HipsPosition() const {
    return hipsBody ? hipsBody->transform().position() : transform().position();
}

zk::Vector3 ZarvikUnit::HipsForward() const {
    return hipsBody ? hipsBody->transform().forward() : transform().forward();
}

void ZarvikUnit::AddBodyAcceleration(const zk::Vector3& acceleration) {
    // Body parts whose reference has gone null are skipped.
    for (auto& body : bodies)
        if (body) body->AddForce(acceleration, zk::ForceMode::Acceleration);
}

ZK_COMPONENT_IMPL(ZarvikUnit)

}  // namespace zarvik
