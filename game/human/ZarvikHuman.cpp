/*
 * Runs the swordsman's body by torques and forces. Init binds the bones to the rig table and
 * gathers eyes, sword and feet; UpdateEvent turns touch input into Move or Stop once per frame.
 * ManualFixedUpdate then does the physical work in a fixed order: bone drives, walking, eyes and,
 * for the player, the sword. Damage leads through Cut to SetKilled, after which the physics step
 * runs only the short head turn of the dead body. `cutBones` is the shared record of lost limbs
 * that the posture, push, sword and death rules consult.
 */
#include "game/human/ZarvikHuman.h"

#include <cmath>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/effects/BloodMarks.h"
#include "game/effects/BloodSplatter.h"
#include "game/effects/Tween.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RagdollParts.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikEye2.h"
#include "game/human/ZarvikFootBody.h"
#include "game/human/ZarvikSword.h"
#include "game/input/InputManager.h"
#include "game/ui/UiVirtualStick.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {

using zk::Quaternion;
using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

namespace {

void PlaySe(std::string_view name, float volume, float pitch) {
    if (Registries::sound) Registries::sound->PlaySe(name, volume, pitch, 0);
}

float Frac(float v) {
    return v - std::floor(v);
}

}  // namespace

// The order must match the Role enum, because Init uses the role number as the index into the
// binding made from these names.
const std::array<const char*, ZarvikHuman::kRoleCount> ZarvikHuman::kRoleNames = {
    "hips",     "head",          "spine",         "chest",     "leftUpperArm", "leftLowerArm",
    "leftHand", "rightUpperArm", "rightLowerArm", "rightHand", "leftUpperLeg", "leftLowerLeg",
    "leftFoot", "rightUpperLeg", "rightLowerLeg", "rightFoot"};

ZarvikHuman::ZarvikHuman() {
    cameraTargetEnabled = true;
    moveState_.SetMain(static_cast<int>(MoveState::Stop));
}

ZarvikFootBody* ZarvikHuman::leftFootBody() const {
    return leftFootBody_.get();
}
ZarvikFootBody* ZarvikHuman::rightFootBody() const {
    return rightFootBody_.get();
}

void ZarvikHuman::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    sword = gameObject().GetComponentInChildren<ZarvikSword>(true);
    weight = gameObject().GetComponentInChildren<SkinnedMeshWeight>(true);
    level_ = Registries::level;

    GatherRagdollParts(gameObject(), joints, bodies, ignoreCollisions);
    // Cuts land inside a physics step, where nothing may allocate: room
    // for every cut, and on each bone for its eyes, its wound and a hit.
    cutBones.reserve(joints.size());
    for (const auto& j : joints)
        if (j) j->gameObject().ReserveChildren(6);
    if (!rig) rig.Set(rig.name.empty() ? kDefaultRig : rig.name);
    if (!rig) zk::Log::Error(std::string("[ZarvikHuman.Init] no rig table ") + rig.name);
    rig_.Bind(rig.ptr, kRoleNames, joints);
    // Looked up by name once here, so the posture pass can use the index for each bone in each
    // step.
    alivePosture_ = rig_.PostureIndex("alive");
    zk::Ref<RagdollJoint>* const byRole[kRoleCount] = {
        &hips,     &head,          &spine,         &chest,     &leftUpperArm, &leftLowerArm,
        &leftHand, &rightUpperArm, &rightLowerArm, &rightHand, &leftUpperLeg, &leftLowerLeg,
        &leftFoot, &rightUpperLeg, &rightLowerLeg, &rightFoot};
    // Copies the bound bones into the named members; `byRole` has to list them in the order of the
    // Role enum. The code below reads `hips`, `head` and the legs, so it must come after this.
    for (int role = 0; role < kRoleCount; ++role) *byRole[role] = rig_.joint(role);
    if (hips) hipsBody = hips->rigidbody.get();
    foots.clear();
    // The entries of `foots` are the lower legs, not the foot bones.
    foots.emplace_back(leftLowerLeg.get());
    foots.emplace_back(rightLowerLeg.get());

    eyes.clear();
    if (level_ && level_->useEye && head && Registries::objects) {
        for (int i = 0; i < 2; ++i) {
            // Local to the head: 0.05 to either side, a little up and forward.
            const Vector3 pos{i == 0 ? -0.05f : 0.05f, 0.15f, 0.1f};
            auto* eye = Registries::objects->SetParentLocal<ZarvikEye2>(
                "ZarvikEye", &head->transform(), pos, Quaternion::identity());
            // The pool may hand out nothing; the human then has fewer eyes, and the code that
            // loops over them copes with that.
            if (!eye) continue;
            eye->Init(head->rigidbody.get());
            eyes.emplace_back(eye);
        }
    }

    // With free position axes the hips are not held in place by their joint, so the push in
    // UpdateMove can carry the body along.
    if (hips) hips->SetJointPosMotion(Motion::Free);

    // The head is the fallback; a sword with a body takes over as the camera's target below.
    if (head) cameraTarget = &head->transform();
    if (sword) {
        sword->Set();
        if (sword->body) cameraTarget = &sword->body->transform();
    }

    if (owner) {
        // Only the feet touch the floor (the leg colliders are switched off
        // by the posture pass), so the landings are counted on the feet.
        for (auto [bone, slot] : {std::pair{leftFoot.get(), &leftFootBody_},
                                  std::pair{rightFoot.get(), &rightFootBody_}}) {
            if (!bone) continue;
            auto* fb = bone->gameObject().GetComponent<ZarvikFootBody>();
            // Added only where the bone has none, so running Init again does not stack a second
            // contact counter on the foot.
            if (!fb) fb = bone->gameObject().AddComponent<ZarvikFootBody>();
            *slot = fb;
        }
    }

    if (weight) weight->Init();

    auto material =
        zk::Assets::Load<zk::Material>(owner ? "Materials/MatUrp_Y" : "Materials/MatUrp_P");
    if (material) {
        if (weight && weight->renderer()) {
            // Works on the whole slot list so that only slot 0 changes and further materials of
            // the mesh are kept.
            auto slots = weight->renderer()->sharedMaterials();
            if (slots.empty()) slots.resize(1);
            slots[0] = material;
            weight->renderer()->SetSharedMaterials(slots);
        }
        // The lids take the same material as the body, so they match the skin of their side.
        for (auto& eye : eyes) {
            if (!eye) continue;
            if (eye->eyelidUpMesh) eye->eyelidUpMesh->SetSharedMaterial(material);
            if (eye->eyelidDownMesh) eye->eyelidDownMesh->SetSharedMaterial(material);
        }
    }
}

void ZarvikHuman::UpdateEvent() {
    InputManager* input = Registries::input;
    if (!input) return;
    if (input->justDown || input->justUp) LatchTouchEdge();
    if (input->justDown && !killed) PlaySe("throw_blade", 1, 1);
    if (input->down) {
        // Stays zero when the level, its UI or the stick is absent, which leads to Stop below.
        Vector3 s{};
        if (level_ && level_->ui && level_->ui->stick) s = level_->ui->stick->xz;
        // Dead zone: a finger resting near the stick's centre counts as standing still.
        if (s.magnitude() > 0.01f) {
            Move(StickToWorld(s));
        } else {
            Stop();
        }
    }
    if (input->justUp) {
        if (!killed) PlaySe("throw_blade", 1, 1);
        Stop();
    }
}

void ZarvikHuman::Move(const Vector3& dir) {
    // Entered once per walk. Move is called each frame while the stick is held, and skipping
    // SetMain leaves the running stride timer alone.
    if (!moveState_.IsMain(static_cast<int>(MoveState::Move)))
        moveState_.SetMain(static_cast<int>(MoveState::Move));
    moving = true;
    // A zero vector has no heading: the body keeps facing where it faced.
    if (moveRoot && dir.sqrMagnitude() > 1e-10f)
        moveRoot->SetRotation(Quaternion::LookRotation(dir));
    // Sets the pace of the stride in UpdateMove; the forward push there does not depend on it.
    moveSpeed = dir.magnitude();
}

void ZarvikHuman::Stop() {
    moving = false;
    moveState_.SetMain(static_cast<int>(MoveState::Stop));
}

void ZarvikHuman::Rotate(const Vector3& dir, bool useCameraRot) {
    if (!moveRoot) return;
    Quaternion heading = Quaternion::identity();
    if (useCameraRot && Registries::camera && Registries::camera->mainCamera) {
        Vector3 f = Registries::camera->mainCamera->transform().forward();
        // Drops the camera's pitch so that looking down does not tilt the body.
        f.y = 0;
        heading = Quaternion::LookRotation(f);
    }
    const Quaternion goal = Quaternion::LookRotation(dir) * heading;
    // Covers about 40 % of the remaining turn per call, so after three calls roughly 0.6 * 0.6 *
    // 0.6 = 22 % is left. The turning speed therefore depends on how often this is called.
    // Normalizing keeps the blend a valid rotation.
    moveRoot->SetRotation(Quaternion::Lerp(moveRoot->rotation(), goal, 0.4f).normalized());
}

Vector3 ZarvikHuman::HipsTargetForward() const {
    if (hips && hips->target) return hips->target->forward();
    return HipsForward();
}

// Feeds the gap between the body's rotation and its target bone to the bone's own controller and
// applies the result as torque. The gains are whatever was set last, so set them before calling.
// Does nothing once the human is dead.
void ZarvikHuman::UpdateRot(RagdollJoint* joint) {
    if (killed || !joint || !joint->pidRot || !joint->rigidbody || !joint->target) return;
    const Vector3 torque = joint->pidRot->ManualUpdate(
        joint->rigidbody->rotation(), joint->target->rotation(), zk::Time::fixedDeltaTime(), 1);
    joint->rigidbody->AddTorque(torque);
}

bool ZarvikHuman::IsCut(const RagdollJoint* joint) const {
    if (!joint) return false;
    for (const auto& c : cutBones)
        if (c.get() == joint) return true;
    return false;
}

bool ZarvikHuman::LeftArmCut() const {
    // One lost bone anywhere along the arm disables the whole arm, even if the hand itself was not
    // hit.
    return IsCut(leftUpperArm.get()) || IsCut(leftLowerArm.get()) || IsCut(leftHand.get());
}

bool ZarvikHuman::RightArmCut() const {
    return IsCut(rightUpperArm.get()) || IsCut(rightLowerArm.get()) || IsCut(rightHand.get());
}

RigBinding::RoleMask ZarvikHuman::CutMask() const {
    RigBinding::RoleMask mask = 0;
    for (const auto& c : cutBones) mask |= rig_.Bit(c.get());
    return mask;
}

bool ZarvikHuman::IsCuttable(const RagdollJoint* joint) const {
    return rig_.Cuttable(joint);
}

void ZarvikHuman::ManualFixedUpdate() {
    // A body that left the numbers poisons everything it touches; say so once.
    if (!nanReported_ && hipsBody && !hipsBody->position().IsFinite()) {
        nanReported_ = true;
        zk::Log::Error("[ZarvikHuman.ManualFixedUpdate] the hips left the finite range");
    }
    // A dead body gets no posture, walking or sword forces, which leaves it to fall as a ragdoll.
    if (killed) {
        FixedUpdateKilledJoint();
        return;
    }
    // Drives come first, so the hips take the sword's reaction from the force stored before this
    // step's sword update.
    UpdateJoint();
    UpdateMove();
    UpdateEyes();
    if (player) {
        UpdateSwordPos();
        UpdateSwordRot();
    }
    // Cleared after the sword has read it, so an edge latched in a frame acts in exactly one
    // physics step, even if no step ran in that frame.
    swordTouchEdge_ = false;
}

void ZarvikHuman::UpdateJoint() {
    // Built once before the loop, so each bone is posed against the same set of cuts.
    const RigBinding::RoleMask cut = CutMask();
    const auto follow = [this](RagdollJoint* j) { UpdateRot(j); };
    for (auto& ref : joints) {
        RagdollJoint* j = ref.get();
        if (!j) continue;
        // The gains are reset and then set anew between the begin and end calls; a bone that
        // skipped the end call would leave its pass open.
        j->BeginDrivePass();
        j->ResetJoint();
        if (j != hips.get()) {
            // The head looks where the body walks.
            if (j == head.get()) j->target = moveRoot.get();
            // The posture row decides the bone's gains, with the cuts taken into account; `follow`
            // lets it run UpdateRot with those gains.
            rig_.ApplyPosture(alivePosture_, j, cut, follow);
            j->EndDrivePass();
            continue;
        }
        // The hips carry the side's own drive and the sword's reaction.
        if (player) {
            if (rideHorse) j->SetJointRotDrive(15000, 0, 10000);
            j->SetPidRot(10000, 0, 0);
            // Must follow SetPidRot, since the torque is computed with the gains just set.
            UpdateRot(j);
        } else {
            // The other side holds its hips by the joint drive alone, without a controller torque.
            j->SetJointRotDrive(10000, 0, 10000);
        }
        j->EndDrivePass();
        // The opposite of the sword's force goes to the hips, so swinging the sword pulls on the
        // body. With the spine cut the hips no longer feel it.
        if (!IsCut(spine.get()) && sword && sword->pidPos && j->rigidbody)
            j->rigidbody->AddForce(-sword->pidPos->force);
    }
}

void ZarvikHuman::UpdateFootTarget(TwoBoneIk* ik, float phase) {
    if (!ik || !ik->target) return;
    // Height runs between -0.8 and -0.3 and reach between -1 and 1, in the local space of the
    // goal's parent; the curves shape the way between those ends.
    const float y = Tween::Curve(footCurveY, -0.8f, -0.3f, phase);
    const float z = Tween::Curve(footCurveZ, -1.0f, 1.0f, phase);
    ik->target->SetLocalPosition({0, y, z});
}

void ZarvikHuman::PlayFootstep(ZarvikFootBody* foot) {
    if (!foot || !foot->se) return;
    // Lowered before playing, so one landing gives one sound; the foot raises it again at its next
    // landing.
    foot->se = false;
    ++footstepCount_;
    const float volume = zk::Random::Range(0.28f, 0.32f);
    const float pitch = zk::Random::Range(0.9f, 1.1f);
    PlaySe("walk", volume, pitch);
}

void ZarvikHuman::UpdateMove() {
    if (moveState_.IsMain(static_cast<int>(MoveState::Stop))) return;
    const float dt = zk::Time::fixedDeltaTime();
    // Time is scaled by speed, so a faster walk steps faster. One cycle takes 0.25 of this time:
    // 0.25 s at speed 1 and 0.5 s at speed 0.5.
    moveState_.AddTime(dt * moveSpeed);
    // Four cycles per unit of time: 0.3 gives 1.2, and so phase 0.2.
    const float phase = zk::Mathf::Clamp01(Frac(moveState_.time() * 4));
    UpdateFootTarget(leftFootIk.get(), phase);
    // The right foot runs half a cycle apart from the left: when the left is at 0.7, the right is
    // at 0.2.
    UpdateFootTarget(rightFootIk.get(), zk::Mathf::Clamp01(Frac(phase + 0.5f)));
    if (player && leftFootBody_ && rightFootBody_) {
        PlayFootstep(leftFootBody_.get());
        PlayFootstep(rightFootBody_.get());
    }
    if (killed) return;
    Vector3 v{};
    int count = 0;
    for (auto& j : joints) {
        if (!j || !j->rigidbody) continue;
        v += j->rigidbody->velocity();
        ++count;
    }
    // A plain average over the bones that have a body, regardless of mass, so one swinging limb
    // does not pass for the speed of the whole human.
    if (count > 0) v = v / static_cast<float>(count);
    if (IsCut(spine.get())) return;
    if (!hips || !hips->target || !hips->rigidbody) return;
    const Vector3 f = hips->target->rotation() * Vector3::forward();
    // Only the speed along the target's forward direction counts, so a body sliding sideways or
    // backward is still pushed.
    if (Vector3::Dot(v, f) < 1) hips->rigidbody->AddForce(f * 100.0f);
}

void ZarvikHuman::UpdateEyes() {
    if (!level_ || !level_->useEye) return;
    zk::Transform* lookAt = nullptr;
    bool chosen = false;
    if (player) {
        float best = 0;
        const Vector3 from = head ? head->transform().position() : transform().position();
        for (auto& e : level_->enemies) {
            // Enemies without a head or with `cameraTargetEnabled` off are not looked at.
            if (!e || !e->unit || !e->unit->cameraTargetEnabled || !e->unit->head) continue;
            const float d = Vector3::Distance(e->unit->head->transform().position(), from);
            // The null test accepts the first candidate whatever its distance, because `best`
            // starts at 0 and no distance could beat that.
            if (!lookAt || d < best) {
                lookAt = &e->unit->head->transform();
                best = d;
            }
        }
        if (!lookAt && Registries::camera && Registries::camera->mainCamera)
            lookAt = &Registries::camera->mainCamera->transform();
        chosen = lookAt != nullptr;
    } else if (level_->player && level_->player->unit && level_->player->unit->head) {
        lookAt = &level_->player->unit->head->transform();
        chosen = true;
    }
    ZarvikEye2* first = eyes.empty() ? nullptr : eyes[0].get();
    for (auto& ref : eyes) {
        ZarvikEye2* eye = ref.get();
        if (!eye) continue;
        eye->ManualUpdate();
        if (first) {
            // The first eye has already stepped its routine when the second copies these values,
            // so both blink together; the second eye's own random draws are overwritten. If the
            // first entry is null, the other eye blinks by itself.
            eye->SetOpenDuration(first->openDuration());
            eye->openRotX = first->openRotX;
            eye->openRotY = first->openRotY;
        }
        // With nothing to look at, the eye keeps its former target.
        if (chosen) eye->SetTarget(lookAt);
    }
}

void ZarvikHuman::UpdateSwordPos() {
    // The sword stays under control while either arm is whole.
    if (killed || (LeftArmCut() && RightArmCut())) return;
    if (!sword || !sword->pidPos || !sword->body || !hips) return;
    const bool touching = Registries::input && Registries::input->down;
    // The touch edges are seen in the frame; the step after them clears the
    // controller's memory so the jump of the goal does not kick.
    if (swordTouchEdge_) sword->pidPos->ResetError();
    const Vector3 p = hips->transform().position();
    const Vector3 f = hips->transform().forward();
    // A point 3 ahead of the hips, low during a touch and high otherwise. With the hips at (0, 1,
    // 0) facing +z it is (0, 0, 3) while touching and (0, 3, 3) when released. Only x and z of the
    // forward vector are used, so leaning hips bring the point nearer.
    const Vector3 goal =
        Vector3{p.x + 3 * f.x, p.y, p.z + 3 * f.z} + Vector3{0, touching ? -1.0f : 2.0f, 0};
    sword->pidPos->SetPid(500, 0, 50);
    const Vector3 force =
        sword->pidPos->ManualUpdate(sword->body->position(), goal, zk::Time::fixedDeltaTime());
    sword->body->AddForce(force);
}

void ZarvikHuman::UpdateSwordRot() {
    if (killed || (LeftArmCut() && RightArmCut())) return;
    if (!sword || !sword->pidRot || !sword->body || !sword->target || !hips) return;
    const bool touching = Registries::input && Registries::input->down;
    sword->pidRot->SetPid(0, 0, 0);
    const Vector3 f = hips->transform().forward();
    // Touching points the sword forward and about 56 degrees down. Otherwise it points up and back
    // over the hips: facing +z gives (0, 1, -1), which is 45 degrees up.
    const Vector3 d = touching ? Vector3{0, -1.5f, 1} : Vector3{-f.x, 1, -f.z};
    sword->target->SetLocalRotation(Quaternion::LookRotation(d));
    sword->pidRot->SetPid(10000, 0, 100);
    const Vector3 torque = sword->pidRot->ManualUpdate(
        sword->body->rotation(), sword->target->rotation(), zk::Time::fixedDeltaTime(), 1);
    sword->body->AddTorque(torque);
}

void ZarvikHuman::Damage(const ZarvikAttackData& attackData) {
    PlaySe("cut_body", 1, 1);
    RagdollJoint* bone = attackData.toJoint.get();
    if (!bone) return;
    // A hit without a recorded contact point bleeds from the bone's own position.
    const Vector3 point = attackData.toPoint ? *attackData.toPoint : bone->transform().position();
    if (Registries::objects) {
        // Has to be asked before Cut below, which puts the bone on the list; a limb already cut
        // gives no second burst here.
        if (!IsCut(bone))
            LandOnFloor(Registries::objects->SetWorld<BloodSplatter>("BloodExplosionSpiky", point,
                                                                     Quaternion::identity()));
        if (bone == head.get()) {
            zk::Transform& h = head->transform();
            LandOnFloor(Registries::objects->SetParentWorld<BloodSplatter>(
                "BloodSplatDirectional", &h, h.position(), Quaternion::LookRotation(-h.up())));
        }
    }
    Cut(bone);
}

void ZarvikHuman::SpawnBlood(RagdollJoint* bone) {
    // The level's blood switch governs this wound spray only; the bursts in Damage do not consult
    // it.
    if (!bone || !Registries::objects || !level_ || !level_->useBlood) return;
    LandOnFloor(Registries::objects->SetParentLocal<BloodSplatter>(
        "Blood", &bone->transform(), Vector3::zero(), Quaternion::Euler(90, 0, 0)));
}

void ZarvikHuman::LandOnFloor(BloodSplatter* blood) const {
    // The marks belong to the level and go when it does.
    if (blood && level_) blood->marks = BloodMarks::On(level_->gameObject());
}

void ZarvikHuman::Cut(RagdollJoint* joint) {
    if (!IsCuttable(joint)) return;
    // Recorded before the rules below run, because CutMask is built from this list. A repeated hit
    // adds no duplicate, yet the remaining steps run again for it.
    if (!IsCut(joint)) cutBones.emplace_back(joint);
    if (rig_.KillsAtOnce(joint)) SetKilled();
    if (level_) level_->Slow();
    rig_.Rebind(weight.get(), joint);
    // Blood pours from the wound of the limb that was cut.
    SpawnBlood(joint);
    joint->SetKilled();
    // Judges the whole set of cuts, the new one included, so limbs that are harmless to lose
    // singly can kill together. If the bone already killed above, SetKilled returns at once.
    if (rig_.KilledByCuts(CutMask())) SetKilled();
}

void ZarvikHuman::SetKilled() {
    // Makes death happen once: Cut can call this twice for one hit, and later cuts of a dead body
    // come here as well.
    if (killed) return;
    zk::Log::Info("[DrovaskPlayer.SetKilled]");
    killed = true;
    killedState_.SetMain(KilledState_Killed);
    for (auto& ref : joints) {
        RagdollJoint* j = ref.get();
        if (!j) continue;
        // The hips are left out and keep the rotation setting they had; losing the drive below
        // applies to them too.
        if (j != hips.get()) j->SetJointRotMotion(Motion::Limited);
        j->SetJointRotDrive(0, 0, 0);
    }
    for (auto& ic : ignoreCollisions)
        if (ic) ic->SetEnabled(false);
    for (auto& eye : eyes)
        if (eye) eye->SetKill();
    PlaySe("human_killed", 1, zk::Random::Range(1.0f, 1.4f));
    // Starts below any possible speed, so even with each body at rest the first one is chosen.
    float fastest = -1;
    for (auto& ref : joints) {
        if (!ref || !ref->rigidbody) continue;
        const float speed = ref->rigidbody->velocity().magnitude();
        if (speed > fastest) {
            fastest = speed;
            // The camera follows the part that flies off fastest at the moment of death.
            cameraTarget = &ref->transform();
        }
    }
}

void ZarvikHuman::FixedUpdateKilledJoint() {
    const float dt = zk::Time::fixedDeltaTime();
    // The head turns only for the first quarter second. The timer is tested before it advances, so
    // counting from 0 in steps of 0.02 s the turn runs for 13 steps, at 0 to 0.24.
    if (lookAtCameraWhenKilled_ && killedState_.time() < 0.25f && head) {
        head->SetJointRotMotion(Motion::Limited);
        head->SetJointRotDrive(0, 0, 0);
        if (level_ && level_->camera && level_->camera->lookAtTarget)
            head->target = level_->camera->lookAtTarget.get();
        head->SetPidPos(0, 0, 0);
        // Far weaker than the 10000 used for the living player's hips, so the dead head turns
        // softly.
        head->SetPidRot(50, 0, 5);
        if (head->pidRot && head->rigidbody && head->target) {
            // Computed here because UpdateRot refuses to act once `killed` is set.
            const Vector3 torque = head->pidRot->ManualUpdate(head->rigidbody->rotation(),
                                                              head->target->rotation(), dt, 1);
            head->rigidbody->AddTorque(torque);
        }
    }
    killedState_.AddTime(dt);
}

ZK_COMPONENT_IMPL(ZarvikHuman)

}  // namespace zarvik
