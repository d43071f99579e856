/*
 * Drives one enemy unit in the physics step and reacts to hits. Init ties the unit to this owner,
 * and ManualFixedUpdate then steps it, applies the aftermath of a hit and walks it toward the
 * player. Damage passes the hit on and marks it in damage_, while the kill waits for DamageEffect
 * in a later step.
 */
#include "game/battle/ZarvikEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/Registries.h"
#include "game/audio/VibrationManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"

namespace zarvik {

namespace {
constexpr float kGravity = 9.81f;         // m/s^2
constexpr float kUnframeAfter = 0.4f;     // s after a hit
constexpr float kWeightlessFor = 0.8f;    // s after a hit
constexpr float kMinDistance = 0.00001f;  // m; closer counts as no direction
constexpr float kRule0Blend = 0.05f;
}  // namespace

void ZarvikEnemy::Init() {
    // WalkVector finds the player through this reference, so the level must be published before
    // Init runs.
    level_ = Registries::level;
    if (!unit) unit = gameObject().GetComponentInChildren<ZarvikUnit>();
    if (unit) unit->Init(nullptr, this);
}

void ZarvikEnemy::ManualFixedUpdate() {
    // DamageEffect and WalkVector use unit without a test of their own and rely on this one.
    if (!gameObject().activeInHierarchy() || !unit) return;
    unit->ManualFixedUpdate();
    DamageEffect();
    zk::Vector3 walk;
    if (useMove && WalkVector(walk)) unit->Move(walk * moveSpeed);
    if (moveForce > 0 && unit->hipsBody)
        unit->hipsBody->AddForce(unit->HipsForward() * moveForce, zk::ForceMode::Force);
}

void ZarvikEnemy::Damage(const ZarvikAttackData& attackData) {
    if (unit) unit->Damage(attackData);
    damage_.SetMain(1);
    if (Registries::vibration) Registries::vibration->Play(0.1f);
    bool byPlayer = attackData.fromUnit && attackData.fromUnit->player;
    // Only sword hits carry a contact point, so other damage vibrates without shaking the camera.
    if (byPlayer && attackData.toPoint) ZarvikCamera::Shake(zk::Vector3{0, 0.35f, 0});
}

void ZarvikEnemy::DamageEffect() {
    if (!damage_.IsMain(1)) return;
    // Every hit kills; a second hit runs the kill again.
    if (damage_.ConsumeMainChanged()) unit->SetKilled();
    // At 0.5 s a killed unit has left the frame but is still lifted; at 0.9 s the lift has ended
    // too.
    float t = damage_.time();
    // A unit that refused the kill (a lunging dinosaur) stays in the frame.
    if (t > kUnframeAfter && unit->killed) unit->cameraTargetEnabled = false;
    if (t < kWeightlessFor) unit->AddBodyAcceleration(zk::Vector3{0, kGravity, 0});
    damage_.AddTime(zk::Time::fixedDeltaTime());
}

bool ZarvikEnemy::WalkVector(zk::Vector3& walk) const {
    ZarvikLevel* level = level_.get();
    ZarvikUnit* target = level && level->player ? level->player->unit.get() : nullptr;
    zk::Vector3 from = unit->HipsPosition();
    zk::Vector3 to = target ? target->HipsPosition() : from;
    zk::Vector3 toPlayer = to - from;
    if (rotVersion == 0) {
        float distance = toPlayer.magnitude();
        // Without a target, from equals to, and this guard avoids dividing by zero.
        zk::Vector3 d = distance > kMinDistance ? toPlayer / distance : zk::Vector3::zero();
        zk::Vector3 f = unit->HipsForward();
        // Facing (0,0,1) with the player along +x gives (0.05, 0, 0.95). The result is not
        // normalised, so a turning unit walks slightly slower.
        walk = {f.x + (d.x - f.x) * kRule0Blend, 0, f.z + (d.z - f.z) * kRule0Blend};
        return true;
    }
    if (rotVersion == 1) {
        zk::Vector3 flat{toPlayer.x, 0, toPlayer.z};
        float distance = flat.magnitude();
        zk::Vector3 d = distance > kMinDistance ? flat / distance : zk::Vector3::zero();
        zk::Vector3 f = unit->HipsTargetForward();
        float s = zk::Mathf::Clamp01(rotSpeed);
        // A rotSpeed of 0 keeps the target heading and 1 heads straight for the player. With no
        // player d is zero, so 0.25 leaves three quarters of f.
        walk = f + (d - f) * s;
        return true;
    }
    // Other rotVersion values mean no walking; moveForce still applies.
    return false;
}

ZK_COMPONENT_IMPL(ZarvikEnemy)

}  // namespace zarvik
