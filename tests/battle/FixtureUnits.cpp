/*
 * Gives battle tests simple units on a single rigid body and records what happens to them.
 * UpdateEvent turns the stick into a direction, Move stores it as a pending force, and
 * ManualFixedUpdate applies that force in the physics step. The sword passes its collisions to the
 * struck enemy as damage. Trace is one record for the whole process, so its values outlast a world
 * and carry over into the next test unless they are reset.
 */
#include "FixtureUnits.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik::testing {

FixtureTrace& Trace() {
    static FixtureTrace trace;
    return trace;
}

// A unit without a rigid body is allowed: the list stays empty and no force is applied later.
// Clearing the list first keeps a second Init from adding the body twice.
void FixtureUnit::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    hipsBody = gameObject().GetComponent<zk::Rigidbody>();
    bodies.clear();
    if (hipsBody) bodies.push_back(hipsBody);
    cameraTarget = &transform();
}

void FixtureUnit::UpdateEvent() {
    if (!readStick || !Registries::level || !Registries::level->ui || !Registries::level->ui->stick)
        return;
    zk::Vector3 xz = Registries::level->ui->stick->xz;
    if (xz.magnitude() <= 0.01f) {
        // The force has to be cleared here, because for a player ManualFixedUpdate keeps it from
        // step to step and the unit would go on being pushed after the stick is let go.
        pendingForce = zk::Vector3::zero();
        return;
    }
    // Camera-relative, as the swordsman walks.
    zk::Camera* cam = zk::Camera::main();
    zk::Vector3 fwd = cam ? cam->transform().forward() : zk::Vector3::forward();
    // Dropping the height and normalizing again keeps a camera that looks down from slowing the
    // walk. The right vector below is the forward one turned by 90 degrees: (0, 0, 1) gives (1, 0,
    // 0).
    fwd.y = 0;
    fwd = fwd.normalized();
    zk::Vector3 right{fwd.z, 0, -fwd.x};
    FixtureTrace& trace = Trace();
    if (!trace.playerMoved) {
        trace.playerMoved = true;
        trace.player = instanceId();
        trace.playerStart = transform().position();
        trace.cameraForward = fwd;
    }
    // Keeps the strongest deflection seen from the first unit that moved, not the latest.
    if (trace.player == instanceId() && xz.magnitude() > trace.stick.magnitude()) trace.stick = xz;
    Move(right * xz.x + fwd * xz.z);
}

void FixtureUnit::Damage(const ZarvikAttackData&) {
    ++damageCount;
    // An enemy just counts the hit here; its killed flag waits for SetKilled.
    if (player) killed = true;  // the player decides its own death
}

void FixtureUnit::Move(const zk::Vector3& direction) {
    moves.push_back(direction);
    pendingForce = direction * force;
}

void FixtureUnit::SetKilled() {
    ++killCount;
    if (enemy) ++Trace().enemyKills;
    killed = true;
}

void FixtureUnit::ManualFixedUpdate() {
    ++stepCount;
    FixtureTrace& trace = Trace();
    // Only the first level's player: the table starts over after a clear.
    if (player && trace.player == instanceId()) trace.playerEnd = transform().position();
    if (enemy && killed) {
        trace.enemyPeakWeightlessY = std::max(trace.enemyPeakWeightlessY, transform().position().y);
        if (!cameraTargetEnabled) trace.enemyUnframed = true;
    }
    if (hipsBody && !killed) hipsBody->AddForce(pendingForce, zk::ForceMode::Force);
    // An enemy's push lasts one physics step and needs a new Move, while a player's holds over the
    // several steps of a frame.
    if (enemy) pendingForce = zk::Vector3::zero();
}

void FixtureSword::OnCollisionEnter(const zk::Collision& collision) {
    zk::GameObject* other = collision.gameObject();
    ZarvikUnit* struck = other ? other->GetComponentInParent<ZarvikUnit>() : nullptr;
    // Hits on scenery, on the sword's owner and on units that are not enemies do not count. The
    // search goes up through the parents, so a collider on a child object still finds its unit.
    if (!struck || struck == owner.get() || !struck->enemy) return;
    ZarvikAttackData hit;
    hit.fromUnit = owner;
    hit.toUnit = struck;
    if (collision.contactCount() > 0) hit.toPoint = collision.GetContact(0).point;
    ++hits;
    struck->enemy->Damage(hit);
}

ZK_COMPONENT_IMPL(FixtureUnit)
ZK_COMPONENT_IMPL(FixtureSword)

void RegisterFixtureTypes() {
    zk::ComponentRegistry::Register<FixtureUnit>();
    zk::ComponentRegistry::Register<FixtureSword>();
}

}  // namespace zarvik::testing
