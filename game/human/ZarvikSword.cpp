/*
 * Turns contacts of a sword's blade into damage records for whoever owns the struck unit. Set
 * finds the holder and hooks CollisionEnter to the blade's body; from then on each contact passes
 * a chain of tests that drops scenery, the holder and units of the same player. What is left is
 * sent to the player or enemy found above the struck bone. Set must run after the sword is placed
 * under its holder, since it looks for the unit among its parents.
 */
#include "game/human/ZarvikSword.h"

#include "engine/physics/Collider.h"
#include "engine/rope/RopeCollider.h"
#include "engine/rope/RopeSolver.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikLevel.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RigidbodyEvent.h"

namespace zarvik {

void ZarvikSword::Set() {
    // Emptied first, so that a second call does not list the joints twice.
    joints.clear();
    for (auto* j : gameObject().GetComponentsInChildren<zk::ConfigurableJoint>(true))
        joints.emplace_back(j);
    if (body) {
        auto* events = body->gameObject().GetComponent<RigidbodyEvent>();
        if (!events) events = body->gameObject().AddComponent<RigidbodyEvent>();
        // Assigned to the one handler, on an event component that is reused if present. It
        // captures this sword, so it must not be called after the sword is gone.
        events->onCollisionEnter = [this](const zk::Collision& c) { CollisionEnter(c); };
        body->SetMaxAngularVelocity(100);
    }
    unit = gameObject().GetComponentInParent<ZarvikUnit>();
    // In a level with ropes the blade joins the ropes' collision world, so
    // ropes collide with it and report where it touched them.
    if (Registries::level && Registries::level->obiSolver)
        for (zk::Collider* c : gameObject().GetComponentsInChildren<zk::Collider>(true))
            if (!c->gameObject().GetComponent<zk::RopeCollider>())
                c->gameObject().AddComponent<zk::RopeCollider>();
}

void ZarvikSword::CollisionEnter(const zk::Collision& other) {
    zk::Rigidbody* otherBody = other.rigidbody;
    if (!otherBody) return;
    RagdollJoint* joint = otherBody->gameObject().GetComponent<RagdollJoint>();
    // The bone may sit below the object that holds the body, so the children are searched when the
    // object itself has no joint.
    if (!joint) joint = otherBody->gameObject().GetComponentInChildren<RagdollJoint>(true);
    if (!joint) return;
    ZarvikUnit* victim = joint->gameObject().GetComponentInParent<ZarvikUnit>();
    if (!victim) return;
    ZarvikUnit* own = unit.get();
    if (victim == own) return;
    // Spares units that share a player. Units without a player pass this test, and so does
    // everything when the sword has no holder.
    if (own && own->player && victim->player && own->player.get() == victim->player.get()) return;
    ZarvikPlayer* player = joint->gameObject().GetComponentInParent<ZarvikPlayer>();
    ZarvikEnemy* enemy = joint->gameObject().GetComponentInParent<ZarvikEnemy>();
    auto record = [&] {
        ZarvikAttackData data;
        data.fromUnit = own;
        data.toUnit = victim;
        data.toJoint = joint;
        // A report without points still names the struck bone; the bone's
        // own position stands in (the receiver does the same).
        if (other.contactCount() > 0) data.toPoint = other.GetContact(0).point;
        return data;
    };
    // The record is built afresh for each receiver, and not at all when the bone has neither owner
    // above it.
    if (player) player->Damage(record());
    if (enemy) enemy->Damage(record());
}

ZK_COMPONENT_IMPL(ZarvikSword)

}  // namespace zarvik
