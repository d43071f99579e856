/*
 * Runs a drum-throwing enemy on two clocks. Update decides what to do: it takes a pooled drum into
 * the right hand, turns moveRoot toward the player and changes the pose state. ManualFixedUpdate
 * then rebuilds the whole posture from that state, and the poses build on each other: Throw calls
 * Stand, and Stand calls Idle. A drum is in oilDrum while held, in throwDrum while the hand chases
 * it, and in thrown_ until ReturnDrums takes it off the stage. Init binds the rig before it looks
 * up a joint by role. Death stops the posing, but not the collecting of drums.
 */
#include "game/creatures/ZarvikGorilla.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/ZarvikOilDrum.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/input/InputManager.h"
#include "game/tools/AimShoot.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikGorilla)

using zk::Quaternion;
using zk::Vector3;
using Role = GorillaRole;
using Motion = zk::ConfigurableJointMotion;

namespace {

constexpr float kMaxAngularVelocity = 50;  // rad/s, every body
constexpr float kSupportMass = 10;         // kg: the feet and the planted hand
constexpr float kStandAfterIdle = 1.5f;    // s before a touch stands it up
constexpr float kTurnFor = 1.0f;           // s of turning before the throw
constexpr float kFollowThrough = 0.4f;     // s of the hand chasing the drum
constexpr float kRelaxBy = 1.0f;           // s
// Throw speed grows with the distance: a target 10 m away gives 8.5 m/s.
constexpr float kThrowSpeedPerMetre = 0.85f;
constexpr float kSpinDegrees = 360;
constexpr float kLostBelow = -30;  // m        // spin per axis drawn in [0, 359] deg/s

bool IsRightArm(Role r) {
    return r == Role::RightUpperArm || r == Role::RightLowerArm || r == Role::RightHand;
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

RagdollJoint* ZarvikGorilla::joint(GorillaRole role) const {
    return rig_.joint(static_cast<int>(role));
}

void ZarvikGorilla::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    level = Registries::level;

    joints.clear();
    bodies.clear();
    for (RagdollJoint* j : gameObject().GetComponentsInChildren<RagdollJoint>(true)) {
        if (j->rigidbody) {
            j->rigidbody->SetMaxAngularVelocity(kMaxAngularVelocity);
            bodies.emplace_back(j->rigidbody.get());
        }
        j->Init();
        joints.emplace_back(j);
    }
    // An unresolved rig is looked up by its own name; kDefaultRig is used only when that name is
    // empty.
    if (!rig) rig.Set(rig.name.empty() ? kDefaultRig : rig.name);
    if (!rig) zk::Log::Error(std::string("[ZarvikGorilla.Init] no rig table ") + rig.name);
    rig_.Bind(rig.ptr, kGorillaRoleNames, joints);
    hips = joint(Role::Hips);
    head = joint(Role::Head);
    hipsBody = hips && hips->rigidbody ? hips->rigidbody.get() : nullptr;
    cameraTarget = head ? &head->transform() : nullptr;

    // The body never collides with itself, except the throwing arm, which
    // must not swing through the chest and head.
    const auto roleOf = [&](const RagdollJoint* j) { return static_cast<Role>(rig_.RoleOf(j)); };
    for (const auto& a : joints) {
        for (const auto& b : joints) {
            if (a == b || !a->collider || !b->collider) continue;
            if (IsRightArm(roleOf(a.get())) || IsRightArm(roleOf(b.get()))) continue;
            zk::Physics::IgnoreCollision(a->collider.get(), b->collider.get(), true);
        }
    }
    ignoreCollisions.clear();
    for (IgnoreCollision* ic : gameObject().GetComponentsInChildren<IgnoreCollision>())
        ignoreCollisions.emplace_back(ic);

    // Order matters: this loop limits all joints, and only then is the right arm freed, so that
    // its controllers can turn it past the joint limits.
    for (const auto& j : joints) j->SetJointRotMotion(Motion::Limited);
    for (Role r : {Role::RightUpperArm, Role::RightLowerArm, Role::RightHand})
        if (RagdollJoint* j = joint(r)) j->SetJointRotMotion(Motion::Free);

    if (!weight) weight = gameObject().GetComponentInChildren<SkinnedMeshWeight>(true);
    if (weight) weight->Init();
    renderer = gameObject().GetComponent<zk::SkinnedMeshRenderer>();
    if (!renderer) renderer = gameObject().GetComponentInChildren<zk::SkinnedMeshRenderer>(true);
    if (renderer && defaultMaterial)
        renderer->SetSharedMaterials({defaultMaterial.ptr, defaultMaterial.ptr});
}

void ZarvikGorilla::ManualFixedUpdate() {
    // Runs even when killed: with the gains cleared and no pose to set them again, the body goes
    // limp. Below the killed check, the last pose's gains would stay on.
    ResetJoint();
    if (killed) return;
    if (pose.IsEqual("Idle")) Idle();
    if (pose.IsEqual("Stand")) Stand();
    if (pose.IsEqual("Throw")) Throw();
    FootIk();
    Look();
}

void ZarvikGorilla::Update() {
    // Both go on after death. Action can still change states, but SetOilDrum then refuses a drum
    // and no pose is applied; ReturnDrums still has to collect the drums lying about.
    Action();
    ReturnDrums();
}

void ZarvikGorilla::ResetJoint() {
    for (const auto& j : joints)
        if (j) j->ResetJoint();
}

void ZarvikGorilla::Idle() {
    for (const auto& j : joints)
        if (j) j->pidRotWorld = true;
    for (const GorillaPoseRow& row : kGorillaIdlePose) {
        RagdollJoint* j = joint(row.role);
        if (!j) continue;
        if (row.setTarget) j->SetTargetLRot(row.x, row.y, row.z);
        j->SetPidRot(row.p, row.i, row.d);
    }
    if (head) head->pidPosWorld = true;
    for (Role r : {Role::LeftLowerLeg, Role::RightLowerLeg, Role::LeftHand})
        if (RagdollJoint* j = joint(r); j && j->rigidbody) j->rigidbody->SetMass(kSupportMass);
}

void ZarvikGorilla::Stand() {
    // Stand starts from the Idle pose and then overrides the right arm, so the two steps cannot be
    // swapped.
    Idle();
    RagdollJoint* upper = joint(Role::RightUpperArm);
    if (upper)
        upper->SetTargetLRot(kGorillaRaisedArm[0], kGorillaRaisedArm[1], kGorillaRaisedArm[2]);
    for (Role r : {Role::RightUpperArm, Role::RightLowerArm, Role::RightHand})
        if (RagdollJoint* j = joint(r)) j->SetPidRot(100, 0, 10);
    RagdollJoint* hand = joint(Role::RightHand);
    if (hand && upper)
        hand->SetTargetRot(Quaternion::LookRotation(PlayerHead() - upper->transform().position()));
}

void ZarvikGorilla::Throw() {
    // Stand aims the hand at the player's present head. The aim set further down replaces that
    // with targetPos, the point fixed at release, until kRelaxBy has passed; then Stand's aim
    // holds again.
    Stand();
    for (Role r : {Role::RightUpperArm, Role::RightLowerArm, Role::RightHand})
        if (RagdollJoint* j = joint(r)) j->SetPidRot(100, 0, 10);
    RagdollJoint* hand = joint(Role::RightHand);
    RagdollJoint* lower = joint(Role::RightLowerArm);
    // Done once, when the pose begins. The target point, speed and spin are fixed here, so a
    // player who moves afterwards does not bend the throw.
    if (pose.ConsumeChanged()) {
        targetPos = PlayerHead();
        Vector3 velocity;
        if (aimShoot) {
            const float speed =
                kThrowSpeedPerMetre * (aimShoot->transform().position() - targetPos).magnitude();
            velocity = aimShoot->CalcVelocity(targetPos, speed);
        }
        if (ZarvikOilDrum* drum = oilDrum.get()) {
            const int n = static_cast<int>(kSpinDegrees);
            const Vector3 spin(float(zk::Random::Range(0, n)), float(zk::Random::Range(0, n)),
                               float(zk::Random::Range(0, n)));
            // The spin is drawn in degrees and Release takes radians: 180 deg/s becomes about 3.14
            // rad/s.
            Release(*drum, velocity, spin * zk::Mathf::Deg2Rad);
        }
        // The reference moves over so that the hand can chase the flying drum, while the emptied
        // oilDrum lets SetOilDrum take the next one.
        throwDrum = oilDrum;
        oilDrum = nullptr;
    }
    if (hand) {
        const Vector3 handPos = hand->transform().position();
        const Quaternion aim = Quaternion::LookRotation(targetPos - handPos);
        // The pose clock splits the throw. Before 0.4 s the hand is pulled after the drum by
        // position gains; from 0.4 s to 1.0 s the hand and forearm only turn, at half the rotation
        // gains (50 against 100); later Stand alone holds the arm.
        if (pose.time() < kFollowThrough) {
            hand->pidPosWorld = true;
            hand->SetPidPos(500, 0, 20);
            if (throwDrum) {
                Vector3 toDrum = throwDrum->transform().position() - handPos;
                const float len = toDrum.magnitude();
                toDrum = len > 0.00001f ? toDrum / len : Vector3::zero();
                // The goal lies one metre from the hand toward the drum, however far the drum has
                // flown, so the pull does not grow with the distance.
                const Vector3 goal = handPos + toDrum;
                if (hand->target) hand->target->SetPosition(goal);
                if (lower && lower->target) lower->target->SetPosition(goal);
            }
            hand->SetTargetRot(aim);
        } else if (pose.time() < kRelaxBy) {
            if (lower) lower->SetPidRot(50, 0, 10);
            hand->SetPidRot(50, 0, 10);
            hand->SetTargetRot(aim);
        }
    }
    pose.AddTime(zk::Time::fixedDeltaTime());
}

void ZarvikGorilla::FootIk() {
    // `run` is never set: the feet keep the phases they start with.
    const float t = 2 * footTime;
    // With footTime at 0 the left foot stays at phase 0.5 and the right at 0, half a step apart.
    const float phases[2] = {zk::Mathf::Clamp01(std::fmod(t + 0.5f, 1.0f)),
                             zk::Mathf::Clamp01(std::fmod(t, 1.0f))};
    if (!moveRoot) return;
    if (hips) moveRoot->SetPosition(hips->transform().position());
    TwoBoneIk* legs[2] = {leftLegIk.get(), rightLegIk.get()};
    for (int side = 0; side < 2; ++side) {
        if (!legs[side] || !legs[side]->target) continue;
        const float phase = phases[side];
        // The offset is in moveRoot's frame: 0.8 m to either side, footY lowered by 1.65 m from
        // the hips, and footZ stretched so that 0 to 1 becomes -1 to 1 m, back to front.
        const Vector3 offset(side == 0 ? -0.8f : 0.8f, footY.Evaluate(phase) - 1.65f,
                             2 * footZ.Evaluate(phase) - 1);
        zk::Transform& target = *legs[side]->target;
        target.SetLocalPosition(Quaternion::Inverse(target.rotation()) *
                                (moveRoot->rotation() * offset));
    }
}

void ZarvikGorilla::Look() {
    if (!look.IsEqual("Target") || !enemy || !head) return;
    const Vector3 d = Flat(PlayerHead() - head->transform().position());
    head->SetTargetRot(Quaternion::Euler(0, 90, 40) * Quaternion::LookRotation(d));
}

void ZarvikGorilla::Action() {
    if (action.IsEqual("Idle")) {
        if (action.ConsumeChanged()) SetOilDrum();
        const InputManager* input = Registries::input;
        if (action.time() > kStandAfterIdle && input && input->down) action.SetState("Stand");
    }
    if (action.IsEqual("Stand")) {
        if (action.ConsumeChanged()) {
            // After a throw the hand is empty and gets a new drum here. Coming from Idle it
            // normally still holds the first one, and the call returns at once.
            SetOilDrum();
            pose.SetState("Stand");
        }
        if (action.time() < kTurnFor) {
            const Vector3 d = Flat(PlayerHips() - HipsPosition());
            // Without a player, PlayerHips gives the gorilla's own hips and d is zero. That is no
            // direction to face, so the old facing stays.
            if (moveRoot && d.sqrMagnitude() > 1e-10f)
                moveRoot->SetRotation(Quaternion::LookRotation(d));
        } else {
            action.SetState("Throw");
        }
    }
    if (action.IsEqual("Throw")) {
        if (action.ConsumeChanged()) {
            pose.SetState("Throw");
            // The wait before the next turn is drawn anew for each throw: with 1.5 s drawn, a full
            // round takes about 2.5 s, turning included.
            action.floatValue = zk::Random::Range(1.0f, 2.0f);
        }
        if (action.time() > action.floatValue) action.SetState("Stand");
    }
    action.AddTime(zk::Time::deltaTime());
}

void ZarvikGorilla::SetOilDrum() {
    // A dead hand takes no drum: held kinematic, it would follow the limp
    // hand through the floor.
    if (oilDrum || killed) return;
    RagdollJoint* hand = joint(Role::RightHand);
    ObjectsManager* pool = Registries::objects;
    if (!hand || !pool) return;
    const Vector3 at(kDrumInHand[0], kDrumInHand[1], kDrumInHand[2]);
    ZarvikOilDrum* drum =
        pool->SetParentLocal<ZarvikOilDrum>("ZarvikOilDrum", &hand->transform(), at);
    if (!drum) return;
    drum->Rearm();
    if (drum->body) drum->body->SetIsKinematic(true);
    for (const auto& c : drum->colliders)
        if (c) c->SetEnabled(false);
    // Each body collider is paired with each drum collider, because the drum starts its flight
    // right beside the arm and would otherwise strike its thrower.
    for (const auto& j : joints)
        if (j && j->collider)
            for (const auto& c : drum->colliders)
                if (c) zk::Physics::IgnoreCollision(j->collider.get(), c.get(), true);
    drum->transform().SetLocalRotation(
        Quaternion::Euler(kDrumInHandEuler[0], kDrumInHandEuler[1], kDrumInHandEuler[2]));
    if (enemy) drum->ignoreEnemies.emplace_back(enemy.get());
    oilDrum = drum;
    ++drumsTaken_;
}

void ZarvikGorilla::Release(ZarvikOilDrum& drum, const Vector3& velocity, const Vector3& spin) {
    // Off the hand first: a body under a moving transform is carried by it.
    if (level) drum.transform().SetParent(&level->transform(), true);
    if (drum.body) {
        drum.body->SetIsKinematic(false);
        drum.body->SetVelocity(velocity);
        drum.body->SetAngularVelocity(spin);
    }
    for (const auto& c : drum.colliders)
        if (c) c->SetEnabled(true);
    // The two lists run in parallel by index, so they must grow and shrink together. -1 marks a
    // drum that has not burst.
    thrown_.emplace_back(&drum);
    thrownBurstTime_.push_back(-1);
}

void ZarvikGorilla::ReturnDrums() {
    ObjectsManager* pool = Registries::objects;
    zk::Transform* root = pool ? pool->GetRoot("ZarvikOilDrum") : nullptr;
    const float dt = zk::Time::deltaTime();
    for (size_t i = 0; i < thrown_.size();) {
        ZarvikOilDrum* drum = thrown_[i].get();
        float& burst = thrownBurstTime_[i];
        // The first frame that finds the drum burst sets its clock to 0, and later frames add dt.
        // An intact drum's -1 is also below kDrumReturnAfter, so it passes the test below and
        // stays listed.
        if (drum && drum->killed) burst = burst < 0 ? 0 : burst + dt;
        // A drum that fell off the stage never bursts; it is done too.
        const bool lost = drum && drum->transform().position().y < kLostBelow;
        if (drum && !lost && burst < kDrumReturnAfter) {
            ++i;
            continue;
        }
        if (drum && root) {
            drum->transform().SetParent(root, true);
            drum->gameObject().SetActive(false);
        }
        // i is not advanced after erasing, since the next entry has moved into its place. The
        // burst reference must not be used once its element is erased.
        thrown_.erase(thrown_.begin() + static_cast<std::ptrdiff_t>(i));
        thrownBurstTime_.erase(thrownBurstTime_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ZarvikGorilla::Damage(const ZarvikAttackData& attackData) {
    RagdollJoint* j = attackData.toJoint.get();
    if (!j || j->killed) return;
    if (!rig_.Cuttable(j)) return;  // the hips and the spine are never cut
    zk::Log::Editor("[ZarvikGorilla.Damage] " + j->gameObject().name());
    if (level) level->Slow();
    if (renderer && defaultMaterial)
        renderer->SetSharedMaterials({defaultMaterial.ptr, damageMaterial.ptr});
    rig_.Rebind(weight.get(), j);
    j->SetKilled();
}

void ZarvikGorilla::SetKilled() {
    killed = true;
    // The drum in hand drops with the body instead of staying stuck to it.
    if (ZarvikOilDrum* drum = oilDrum.get()) {
        // Zero velocity lets the drum simply fall. Release also lists it in thrown_, so
        // ReturnDrums deals with it once it has burst or dropped below kLostBelow.
        Release(*drum, Vector3::zero(), Vector3::zero());
        oilDrum = nullptr;
    }
    for (const auto& ic : ignoreCollisions)
        if (ic) ic->SetEnabled(false);
}

// Falls back from the player's head to the player's hips, and without a player unit to the
// gorilla's own hips, so callers get a point in each case.
Vector3 ZarvikGorilla::PlayerHead() const {
    ZarvikPlayer* p = level ? level->player.get() : nullptr;
    ZarvikUnit* u = p ? p->unit.get() : nullptr;
    if (u && u->head) return u->head->transform().position();
    return u ? u->HipsPosition() : HipsPosition();
}

Vector3 ZarvikGorilla::PlayerHips() const {
    ZarvikPlayer* p = level ? level->player.get() : nullptr;
    ZarvikUnit* u = p ? p->unit.get() : nullptr;
    return u ? u->HipsPosition() : HipsPosition();
}

}  // namespace zarvik
