/*
 * Drives a swinging saw and turns its contacts into damage. Start hooks SawContact to the saw
 * body's collision event. FixedUpdate advances the clock and applies the righting torque, while
 * Update turns the blade models from that clock and checks for falls. The physical body and the
 * visible spin are separate, so the spin adds nothing to the collision.
 */
#include "game/levels/Level_RopeSaw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RigidbodyEvent.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_RopeSaw)

void Level_RopeSaw::Start() {
    level = Registries::level;
    if (zk::Rigidbody* saw = body.get()) {
        auto* events = saw->gameObject().GetComponent<RigidbodyEvent>();
        // An event component already on the saw is reused, though its onCollisionEnter handler is
        // replaced.
        if (!events) events = saw->gameObject().AddComponent<RigidbodyEvent>();
        // The handler sits on the saw's object, so it holds a reference and tests it on each call
        // instead of relying on this script still being there.
        zk::Ref<Level_RopeSaw> self(this);
        events->onCollisionEnter = [self](const zk::Collision& c) {
            if (Level_RopeSaw* s = self.get()) s->SawContact(c);
        };
    }
}

void Level_RopeSaw::FixedUpdate() {
    const float dt = zk::Time::fixedDeltaTime();
    // Advanced before the early return, so the blades keep spinning even without a body or
    // controller.
    time += dt;
    zk::Rigidbody* saw = body.get();
    PidRot* pid = pidRot.get();
    if (!saw || !pid) return;
    // Forward straight up: the blade stands upright under its rope (the
    // second axis, which the look rotation leaves open, as the saw hangs at
    // rest: its y toward world -z).
    const zk::Quaternion upright =
        zk::Quaternion::LookRotation(zk::Vector3::up(), zk::Vector3{0, 0, -1});
    // The controller turns the difference between the current and upright rotation into a torque,
    // which leaves the saw free to swing where setting the rotation would not.
    saw->AddTorque(pid->ManualUpdate(saw->rotation(), upright, dt, 1));
}

void Level_RopeSaw::Update() {
    // The angle is computed from the total time, not added up per frame: at 0.5 s and 500 degrees
    // per second it is -250 degrees.
    for (const auto& m : models)
        if (zk::Transform* t = m.get())
            t->SetLocalRotation(zk::Quaternion::Euler(0, 0, -time * rotSpeed));
    ZarvikLevel* lv = level.get();
    if (!lv) return;
    if (lv->player && lv->player->unit && lv->player->unit->HipsPosition().y < kFallHeight)
        lv->player->unit->SetKilled();
    for (const auto& e : lv->enemies)
        if (e && e->unit && e->unit->HipsPosition().y < kFallHeight) e->unit->SetKilled();
}

void Level_RopeSaw::SawContact(const zk::Collision& other) {
    zk::Rigidbody* hit = other.rigidbody;
    zk::Rigidbody* saw = body.get();
    if (!hit || !saw) return;
    RagdollJoint* joint = hit->gameObject().GetComponent<RagdollJoint>();
    // Bodies without a joint, and joints already killed, end here: no damage, sound, sparks or
    // kick.
    if (!joint || joint->killed) return;
    ZarvikPlayer* player = hit->gameObject().GetComponentInParent<ZarvikPlayer>();
    // The enemy is looked up only when no player owns the body, so one contact hurts one fighter.
    ZarvikEnemy* enemy = player ? nullptr : hit->gameObject().GetComponentInParent<ZarvikEnemy>();
    if (!player && !enemy) return;
    ZarvikAttackData attack;
    attack.toJoint = joint;
    if (player) {
        attack.toUnit = player->unit;
        player->Damage(attack);
    } else {
        attack.toUnit = enemy->unit;
        enemy->Damage(attack);
    }
    // Only now is it known that a fighter was cut.
    if (Registries::sound) Registries::sound->PlaySe("cut_body", 1, 1);
    // Sparks appear at the struck body's position, not at the contact point.
    const zk::Vector3 at = hit->transform().position();
    if (Registries::objects) {
        Registries::objects->SetWorld("SparkExplosion", at);
        Registries::objects->SetWorld("SparkExplosionYellow", at);
    }
    // A random kick of up to 50 per axis, given as a single impulse, so the saw leaves the fighter
    // in an unpredictable direction.
    saw->AddForce(zk::Vector3{float(zk::Random::Range(-50, 50)), float(zk::Random::Range(-50, 50)),
                              float(zk::Random::Range(-50, 50))},
                  zk::ForceMode::Impulse);
}

}  // namespace zarvik
