/*
 * Drives a ragdoll dinosaur that turns to the player, charges, lunges with its head and rests,
 * over and over. Init gathers the joints, binds them to the rig table and creates the CoAction
 * routine, which Update advances. The routine mostly sets the flags run and attack and turns the
 * hips' target; FixedUpdate reads these and applies the forces, masses, foot goals and posture.
 * Collisions of the head do damage only during the lunge, while Damage accepts cuts only outside
 * it. A cut restarts the routine, and death ends it, leaving FixedUpdate to hold the dead posture.
 */
#include "game/creatures/ZarvikDinosaur.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/app/Registries.h"
#include "game/audio/VibrationManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RigidbodyEvent.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"

namespace zarvik {

using zk::Quaternion;
using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

namespace {

constexpr float kAngularSpeedCap = 20;  // rad/s, every bone
constexpr float kHeadPullCap = 1000;    // N, the lunge's pull on the head
constexpr float kCloseToPlayer = 1.5f;  // m, head to head: the legs stop
constexpr float kFootSide = 0.8f;       // m, a foot goal out from the hips
constexpr float kFootDrop = 1.65f;      // m, a foot goal below the hips
constexpr float kLungeLegMass = 80, kLegMass = 10, kHipsMass = 1, kCutLegHipsMass = 20;  // kg
// The lunge's hips: a 1 kg body between the 15 kg spine and the 80 kg legs
// that anchor the 1000 N pull on the head is more than the solver's
// iterations can hold (its joint to the spine opened 3.5 cm); at 5 kg it
// holds within 1 cm, and the legs still outweigh it sixteen to one.
constexpr float kLungeHipsMass = 5;      // kg
const Vector3 kStumpCenter{0, 1.3f, 0};  // the rump's sphere once the leg below is gone

float Frac(float v) {
    return v - std::floor(v);
}

// Each foot goes through two cycles while footTime runs from 0 to 1, with the left half a cycle
// apart from the right. At footTime 0.1 the left phase is 0.7 and the right 0.2.
void Phases(float footTime, float& left, float& right) {
    left = zk::Mathf::Clamp01(Frac(2 * footTime + 0.5f));
    right = zk::Mathf::Clamp01(Frac(2 * footTime));
}

}  // namespace

// The order must match the byRole table in Init, which pairs joints with roles by index. The last
// two roles, the feet, have no joint member there.
const std::array<const char*, ZarvikDinosaur::kRoleCount> ZarvikDinosaur::kRoleNames = {
    "hips",     "mouth1",    "mouth2",    "spine1",    "spine2",   "neck",
    "head",     "tail1",     "tail2",     "tail3",     "leftLeg1", "leftLeg2",
    "leftLeg3", "rightLeg1", "rightLeg2", "rightLeg3", "leftFoot", "rightFoot"};

ZarvikDinosaur::ZarvikDinosaur() {
    cameraTargetEnabled = true;
}

ZarvikDinosaur::~ZarvikDinosaur() = default;

// The order of the steps matters: the joints are collected before Bind is given them, the named
// joints are then taken from the binding, and hipsBody, cameraTarget and foots are read from
// those.
void ZarvikDinosaur::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    level = Registries::level;

    joints.clear();
    bodies.clear();
    for (auto* j : gameObject().GetComponentsInChildren<RagdollJoint>(false)) {
        if (j->rigidbody) {
            j->rigidbody->SetMaxAngularVelocity(kAngularSpeedCap);
            bodies.emplace_back(j->rigidbody.get());
        }
        j->Init();
        joints.emplace_back(j);
    }
    // A rig without a name falls back to the default one; a table that still can't be found is
    // logged, and Init carries on.
    if (!rig) rig.Set(rig.name.empty() ? kDefaultRig : rig.name);
    if (!rig) zk::Log::Error("[ZarvikDinosaur.Init] no rig table " + rig.name);
    rig_.Bind(rig.ptr, kRoleNames, joints);
    alive_ = rig_.PostureIndex("alive");
    dead_ = rig_.PostureIndex("dead");
    zk::Ref<RagdollJoint>* const byRole[kRoleCount] = {
        &hips,     &mouth1,    &mouth2,    &spine1,    &spine2,   &neck,
        &head,     &tail1,     &tail2,     &tail3,     &leftLeg1, &leftLeg2,
        &leftLeg3, &rightLeg1, &rightLeg2, &rightLeg3, nullptr,   nullptr};
    for (int role = 0; role < kRoleCount; ++role)
        if (byRole[role]) *byRole[role] = rig_.joint(role);
    hipsBody = hips ? hips->rigidbody.get() : nullptr;

    ignoreCollisions.clear();
    for (auto* ic : gameObject().GetComponentsInChildren<IgnoreCollision>(false))
        ignoreCollisions.emplace_back(ic);
    impulse = gameObject().GetComponent<zk::ImpulseSource>();
    if (!impulse) impulse = gameObject().GetComponentInChildren<zk::ImpulseSource>(false);
    if (!weight) weight = gameObject().GetComponentInChildren<SkinnedMeshWeight>(true);
    if (weight) weight->Init();

    cameraTarget = head ? &head->transform() : nullptr;
    foots.clear();
    foots.emplace_back(leftLeg2.get());
    foots.emplace_back(rightLeg2.get());

    if (head && head->rigidbody) {
        // The listener goes on the object that holds the head's rigidbody, and an existing one is
        // reused, so a second Init adds no second component.
        zk::GameObject& h = head->rigidbody->gameObject();
        auto* events = h.GetComponent<RigidbodyEvent>();
        if (!events) events = h.AddComponent<RigidbodyEvent>();
        events->onCollisionEnter = [this](const zk::Collision& c) { OnHeadCollision(c); };
    }
    coAction = std::make_unique<ManualCoroutine>(CoAction(), true);
}

// Returns the flat offset to the player's hips, its length being the distance. It is zero when
// there is no player unit or no hips, so callers check the length before using it as a direction.
Vector3 ZarvikDinosaur::ToPlayer() const {
    const ZarvikUnit* target = level && level->player ? level->player->unit.get() : nullptr;
    if (!target || !hips) return {};
    Vector3 d = target->HipsPosition() - hips->transform().position();
    d.y = 0;
    return d;
}

Routine ZarvikDinosaur::CoAction() {
    run = false;
    co_yield kStartWait;
    for (;;) {
        // Turn toward the player, easing in at any frame rate.
        run = false;
        for (float t = 0; t < kTurnTime; t += zk::Time::deltaTime()) {
            const Vector3 d = ToPlayer();
            if (hips && hips->target && d.sqrMagnitude() > 1e-8f) {
                // The share depends on the frame time so that the turn keeps its pace: at 60
                // frames a second it is 0.05, and at 30 it is 1 - 0.95^2 = 0.0975, the same as two
                // steps of 0.05.
                const float f = 1 - std::pow(0.95f, 60 * zk::Time::deltaTime());
                hips->target->SetRotation(
                    Quaternion::Lerp(hips->target->rotation(), Quaternion::LookRotation(d), f)
                        .normalized());
            }
            co_yield Wait{};
        }
        // Charge: the legs step for a fixed span of game time, facing the
        // player; close to the player's head the legs stop but the body keeps
        // facing until the time is up.
        run = true;
        for (float t = 0; t < kChargeTime; t += zk::Time::deltaTime()) {
            const Vector3 d = ToPlayer();
            if (hips && hips->target && d.sqrMagnitude() > 1e-8f)
                hips->target->SetRotation(Quaternion::LookRotation(d));
            const ZarvikUnit* target = level && level->player ? level->player->unit.get() : nullptr;
            // Once cleared here, run stays false for the rest of this charge, even if the player
            // backs away again.
            if (enemy && target && target->head && head &&
                Vector3::Distance(head->transform().position(),
                                  target->head->transform().position()) < kCloseToPlayer)
                run = false;
            co_yield Wait{};
        }
        run = false;
        // This one flag opens the whole lunge: FixedUpdateAttack pulls the head and makes the legs
        // heavy, OnHeadCollision starts to do damage, and Damage and SetKilled refuse to act.
        attack = true;
        co_yield kLungeTime;
        attack = false;
        co_yield kRestTime;
    }
}

void ZarvikDinosaur::Update() {
    if (coAction) coAction->MoveNext();
}

void ZarvikDinosaur::FixedUpdate() {
    if (!rig_.table()) return;  // not started by an owner
    for (auto& j : joints) {
        if (!j) continue;
        // The rotation gains are cleared at each step before ApplyPosture runs, so none are
        // carried over from an earlier posture.
        j->pidRotWorld = true;
        j->SetPidRot(0, 0, 0);
    }
    const RigBinding::RoleMask cut = rig_.KilledMask();
    const auto follow = [](RagdollJoint*) {};  // the joints pull themselves
    const int posture = killed ? dead_ : alive_;
    // A dead body gets no steps, charge force or head pull, whatever run and attack were left at;
    // only the posture below still applies.
    if (!killed) {
        FixedUpdateFoot();
        FixedUpdateCharge();
        FixedUpdateAttack();
    }
    for (auto& j : joints)
        if (j) rig_.ApplyPosture(posture, j.get(), cut, follow);
    if (!killed && level && level->camera && level->camera->targetGroup && hips)
        level->camera->targetGroup->SetTarget(1, &hips->transform());
}

void ZarvikDinosaur::FixedUpdateFoot() {
    float left0, right0, left1, right1;
    // The phases are taken before and after the clock advances so that a footfall can be seen as a
    // crossing of 0.25. A step of 0.02 s moves a phase by 0.04, for example from 0.22 to 0.26,
    // which counts once. While the legs stand still both readings are equal and nothing fires.
    Phases(footTime, left0, right0);
    if (run) footTime += zk::Time::fixedDeltaTime();
    footTime = zk::Mathf::Clamp01(Frac(footTime));
    Phases(footTime, left1, right1);
    for (auto [before, after] : {std::pair{left0, left1}, std::pair{right0, right1}}) {
        if (before < 0.25f && after >= 0.25f) {
            ++footfalls_;
            if (impulse) impulse->GenerateImpulse(Vector3::up());
        }
    }
    if (!moveRoot || !hips) return;
    // Only the position follows the hips; the foot goals take their heading from moveRoot's own
    // rotation.
    moveRoot->SetPosition(hips->transform().position());
    // The depth curve's 0 to 1 is spread over -1 to 1 m, so a value of 0.75 puts the goal 0.5 m
    // ahead of the hips. The height curve is measured up from 1.65 m below them.
    SetFootGoal(leftLegIk.get(),
                {-kFootSide, footY.Evaluate(left1) - kFootDrop, 2 * footZ.Evaluate(left1) - 1});
    SetFootGoal(rightLegIk.get(),
                {kFootSide, footY.Evaluate(right1) - kFootDrop, 2 * footZ.Evaluate(right1) - 1});
}

void ZarvikDinosaur::FixedUpdateCharge() {
    if (!run || !hips || !hips->target) return;
    Vector3 heading = hips->target->forward();
    heading.y = 0;
    if (heading.sqrMagnitude() < 1e-8f) return;
    heading = heading.normalized();
    // Up to the player, not over him: the lunge closes the last stretch.
    const ZarvikUnit* target = level && level->player ? level->player->unit.get() : nullptr;
    if (target && head) {
        Vector3 gap = target->HipsPosition() - head->transform().position();
        gap.y = 0;
        // A negative dot product means the head has already passed the player. Returning only
        // stops the push; no braking force is applied, so the body keeps the speed it has.
        if (gap.magnitude() < kCloseToPlayer || Vector3::Dot(gap, heading) < 0) return;
    }
    // The same acceleration on every part, so the drive moves the body
    // without bending it; only the shortfall below the charge speed is made up.
    const float dt = zk::Time::fixedDeltaTime();
    for (const auto& j : joints) {
        // Cut parts are left out, so a severed limb is not driven along with the body.
        if (!j || j->killed || !j->rigidbody) continue;
        zk::Rigidbody& body = *j->rigidbody;
        // Only the speed along the heading counts: sideways motion is left alone, and a part
        // already faster than the charge is not slowed.
        const float shortfall = kChargeSpeed - Vector3::Dot(body.velocity(), heading);
        if (shortfall <= 0 || dt <= 0) continue;
        // shortfall / dt is the acceleration that would reach the charge speed in exactly one
        // step, so the drive doesn't overshoot. Lacking 0.1 m/s with a step of 0.02 s, a part
        // needs 5 m/s², unless the cap is lower.
        const float accel = std::min(kChargeAccel, shortfall / dt);
        body.AddForce(heading * (body.mass() * accel));
    }
}

void ZarvikDinosaur::SetFootGoal(TwoBoneIk* ik, const Vector3& offset) {
    if (!ik || !ik->target) return;
    // moveRoot is used without a check here; FixedUpdateFoot returns before calling this when it
    // is null.
    const Vector3 world = moveRoot->rotation() * offset;
    ik->target->SetLocalPosition(Quaternion::Inverse(ik->target->rotation()) * world);
}

// Runs at each step while alive and writes the masses in both states, so the lunge's values are
// undone at the first step after attack is cleared.
void ZarvikDinosaur::FixedUpdateAttack() {
    const auto setMass = [](RagdollJoint* j, float mass) {
        if (j && j->rigidbody) j->rigidbody->SetMass(mass);
    };
    const auto isCut = [](const RagdollJoint* j) { return j && j->killed; };
    if (attack) {
        if (head) head->SetPidPos(1000, 0, 0);
        // A severed thigh no longer anchors anything, so it is not made heavy.
        if (!isCut(leftLeg2.get())) setMass(leftLeg2.get(), kLungeLegMass);
        if (!isCut(rightLeg2.get())) setMass(rightLeg2.get(), kLungeLegMass);
        float hipsMass = kLungeHipsMass;
        // A side with a cut leg has lost its heavy anchor, and the hips make up part of it: 25 kg
        // with one side cut, 45 kg with both. A side counts once even if both of its upper parts
        // are cut.
        if (isCut(leftLeg1.get()) || isCut(leftLeg2.get())) hipsMass += kCutLegHipsMass;
        if (isCut(rightLeg1.get()) || isCut(rightLeg2.get())) hipsMass += kCutLegHipsMass;
        setMass(hips.get(), hipsMass);
        const ZarvikUnit* target = level && level->player ? level->player->unit.get() : nullptr;
        if (head && head->pidPos && head->rigidbody && target) {
            Vector3 force = head->pidPos->ManualUpdate(
                head->rigidbody->position(), target->HipsPosition(), zk::Time::fixedDeltaTime());
            // The force is scaled down as a whole, so the cap shortens the pull without changing
            // its direction.
            if (force.magnitude() > kHeadPullCap) force = force.normalized() * kHeadPullCap;
            head->rigidbody->AddForce(force);
        }
    } else {
        setMass(hips.get(), kHipsMass);
        setMass(leftLeg2.get(), kLegMass);
        setMass(rightLeg2.get(), kLegMass);
        if (head) head->SetPidPos(0, 0, 0);
    }
}

void ZarvikDinosaur::OnHeadCollision(const zk::Collision& collision) {
    if (!attack || !collision.rigidbody) return;
    // Only bodies that carry a ragdoll joint themselves can be bitten, so plain scenery and loose
    // objects are passed over.
    RagdollJoint* joint = collision.rigidbody->gameObject().GetComponent<RagdollJoint>();
    if (!joint) return;
    ZarvikUnit* unit = joint->gameObject().GetComponentInParent<ZarvikUnit>();
    // The dinosaur's own parts are excluded, but the victim may be a unit other than the player.
    if (!unit || unit == this) return;
    ZarvikAttackData data;
    data.fromUnit = this;
    data.toUnit = unit;
    unit->Damage(data);
    ++bites_;
    if (head && head->rigidbody && joint->rigidbody) {
        // The struck part's velocity is replaced, not added to, with twice the head's velocity up
        // to the limit. This comes after Damage, so it overrides any velocity that call gave the
        // part.
        Vector3 v = head->rigidbody->velocity() * 2.0f;
        if (v.magnitude() > kMaxFlingSpeed) v = v.normalized() * kMaxFlingSpeed;
        joint->rigidbody->SetVelocity(v);
    }
}

void ZarvikDinosaur::Damage(const ZarvikAttackData& attackData) {
    RagdollJoint* joint = attackData.toJoint.get();
    // Blows during the lunge are ignored, as are those that name no joint or one the rig does not
    // list as cuttable.
    if (attack || !joint || !rig_.Cuttable(joint)) return;
    if (Registries::sound) Registries::sound->PlaySe("cut_body", 1, 1, 0);
    if (Registries::vibration) Registries::vibration->Play(0.1f);
    Cut(joint);
    // One accepted cut kills a dinosaur that has no player as its owner; one owned by a player
    // loses the limb and fights on.
    if (!player) SetKilled();
}

void ZarvikDinosaur::Cut(RagdollJoint* joint) {
    if (!joint) return;
    // A joint is cut once only, so another blow to it brings no new slow motion and does not
    // restart the routine.
    for (const auto& c : cutJoints)
        if (c.get() == joint) return;
    zk::Log::Editor("[ZarvikDinosaur.Cut] " + joint->gameObject().name());
    if (level) level->Slow();
    cutJoints.emplace_back(joint);
    rig_.Rebind(weight.get(), joint);
    // The rump keeps a peg where the thigh was, so the stump still stands.
    for (auto [thigh, rump] :
         {std::pair{leftLeg2.get(), leftLeg1.get()}, std::pair{rightLeg2.get(), rightLeg1.get()}}) {
        if (joint != thigh || !rump) continue;
        if (auto* s = rump->gameObject().GetComponent<zk::SphereCollider>())
            s->SetCenter(kStumpCenter);
    }
    joint->SetKilled();
    // Starts again from the opening wait, dropping a turn or charge in progress. Damage rejects
    // blows during the lunge, so a cut that arrives through it does not leave attack set. For a
    // dinosaur without a player owner, the SetKilled that follows discards this new routine.
    if (!killed) coAction = std::make_unique<ManualCoroutine>(CoAction(), true);
}

void ZarvikDinosaur::SetKilled() {
    // Death is refused during the lunge, so the routine is not dropped while attack is set, which
    // would leave the flag on for good.
    if (killed || attack) return;
    zk::Log::Editor("SetKilled");
    killed = true;
    // Freeing the hips' rotation and clearing the drives below takes away what held the body up;
    // FixedUpdate then applies the dead posture to it.
    if (hips) hips->SetJointRotMotion(Motion::Free);
    for (auto& ic : ignoreCollisions)
        if (ic) ic->SetEnabled(false);
    for (auto& j : joints) {
        if (!j) continue;
        j->SetJointPosDrive(0, 0, 0);
        j->SetJointRotDrive(0, 0, 0);
    }
    if (head) head->SetJointRotMotion(Motion::Limited);
    // Update checks for this null, so no further action starts. run may still be true, but
    // FixedUpdate no longer acts on it once killed is set.
    coAction.reset();
}

ZK_COMPONENT_IMPL(ZarvikDinosaur)

}  // namespace zarvik
