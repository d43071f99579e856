/*
 * Moves a ragdoll by pulling it toward a goal point, swingTo, for as long as the pointer is held.
 * UpdateEvent runs on input: a press goes to Tap, which changes hands and either locks onto an
 * enemy's bone or sets a point ahead, and then the line and the camera are brought up to date.
 * FixedUpdate_Swing does the physics from the state Tap left behind, pulling the whole body toward
 * a locked bone or one arm toward a free point. Init has to come first, since it fills the joints,
 * bodies and level that the rest reads.
 */
#include "game/human/ZarvikHumanSwing.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/effects/Tween.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/PidPos.h"
#include "game/human/RagdollJoint.h"
#include "game/human/RagdollParts.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/ZarvikEye2.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "game/input/InputManager.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikHumanSwing)

using zk::Vector3;

namespace {

constexpr float kTapReach = 50;      // metres of the tap's ray
constexpr int kTapHits = 8;          // hits the tap's ray keeps
constexpr float kSteerForce = 1000;  // N per screen width of sideways drag
constexpr float kLiftAhead = 15;     // metres ahead of the hand
constexpr float kLiftUp = 15;        // metres above it
constexpr float kSideReach = 5;      // metres sideways at a screen edge
// Shares of the grapple's pull along the arm, hand first.
constexpr std::array<float, 4> kArmShare = {0.25f, 0.25f, 0.25f, 0.25f};

// Gives the horizontal heading of a vector at length 1. A vector that points almost straight up or
// down has no heading and gives zero, which must be ruled out before LookRotation is used on the
// result.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.magnitude() > 0.00001f ? v.normalized() : Vector3::zero();
}

}  // namespace

ZarvikHumanSwing::ZarvikHumanSwing() : hitInfos_(kTapHits) {
    cameraTargetEnabled = true;
}

void ZarvikHumanSwing::Init(ZarvikPlayer* owner, ZarvikEnemy* enemyOwner) {
    ZarvikUnit::Init(owner, enemyOwner);
    level_ = Registries::level;

    // This fills joints and bodies, which the rig binding and the loops below work on, so it has
    // to run before them.
    GatherRagdollParts(gameObject(), joints, bodies, ignoreCollisions);
    // The same names as the walking swordsman's.
    zk::Asset<RigTable> rig;
    rig.Set(ZarvikHuman::kDefaultRig);
    rig_.Bind(rig.ptr, ZarvikHuman::kRoleNames, joints);
    // The place in this table is the role number passed to rig_.joint, so the order must follow
    // the role numbering of ZarvikHuman. Swapping two entries would swap two limbs.
    zk::Ref<RagdollJoint>* const byRole[ZarvikHuman::kRoleCount] = {
        &hips,     &head,          &spine,         &chest,     &leftUpperArm, &leftLowerArm,
        &leftHand, &rightUpperArm, &rightLowerArm, &rightHand, &leftUpperLeg, &leftLowerLeg,
        &leftFoot, &rightUpperLeg, &rightLowerLeg, &rightFoot};
    for (int role = 0; role < ZarvikHuman::kRoleCount; ++role) *byRole[role] = rig_.joint(role);
    if (hips) hipsBody = hips->rigidbody.get();
    foots.clear();
    foots.emplace_back(leftLowerLeg.get());
    foots.emplace_back(rightLowerLeg.get());

    for (auto& j : joints)
        if (j) j->SetJointRotMotion(RagdollJoint::Motion::Limited);
    if (hips) {
        // The hips are freed after the loop, because the loop sets Limited on the joints it finds
        // and would otherwise undo this.
        hips->SetJointRotMotion(RagdollJoint::Motion::Free);
        hips->SetJointPosMotion(RagdollJoint::Motion::Free);
    }

    eyes.clear();
    if (head && Registries::objects) {
        for (int i = 0; i < 2; ++i) {
            // Places the eyes 5 cm to either side of the head's centre line: i = 0 gives x =
            // -0.05, i = 1 gives x = 0.05.
            const Vector3 pos{i == 0 ? -0.05f : 0.05f, 0.15f, 0.1f};
            auto* eye = Registries::objects->SetParentLocal<ZarvikEye2>(
                "ZarvikEye", &head->transform(), pos, zk::Quaternion::identity());
            if (!eye) continue;
            eye->Init(head->rigidbody.get());
            eyes.emplace_back(eye);
        }
    }

    // Swords already listed are kept; the children are searched only when the list is empty. Set
    // then runs on the swords from either source.
    if (swords.empty())
        for (auto* s : gameObject().GetComponentsInChildren<ZarvikSword>(true))
            swords.emplace_back(s);
    for (auto& s : swords)
        if (s) s->Set();
    if (hips) cameraTarget = &hips->transform();
    if (zk::LineRenderer* line = lineRenderer.get()) line->SetPositionCount(0);
}

RagdollJoint* ZarvikHumanSwing::ActiveHand() const {
    return swingLeft_ ? leftHand.get() : rightHand.get();
}

// Adds up the bodies that still exist, so the pull cap and the shares by mass follow the present
// body. The result is 0 when there are none, which the division by mass has to guard against.
float ZarvikHumanSwing::BodyMass() const {
    float m = 0;
    for (const auto& b : bodies)
        if (b) m += b->mass();
    return m;
}

// The old lock is dropped first, so a tap that meets no enemy returns to plain swinging. The hand
// changes before anything asks for ActiveHand; as swingLeft_ starts false, the first tap uses the
// left hand.
void ZarvikHumanSwing::Tap(const Vector3& screen) {
    swing_ = true;
    attackTargetJoint_ = nullptr;
    swingLeft_ = !swingLeft_;
    downPosition_ = screen;
    pointer_ = screen;

    CameraManageer* cams = Registries::camera;
    zk::Camera* cam = cams ? cams->mainCamera.get() : nullptr;
    if (cam) {
        const zk::Ray ray = cam->ScreenPointToRay(screen);
        // Resets the buffer to eight blank entries, so no hit from an earlier tap is left in it.
        hitInfos_.assign(kTapHits, zk::RaycastHit{});
        const int n = zk::Physics::RaycastNonAlloc(ray.origin, ray.direction, hitInfos_, kTapReach);
        // Hits come nearest first; the nearest enemy under the finger is the
        // one meant (the last in that order would be the farthest).
        for (int i = 0; i < n; ++i) {
            zk::Collider* c = hitInfos_[size_t(i)].collider;
            if (!c || !c->gameObject().GetComponentInParent<ZarvikEnemy>()) continue;
            RagdollJoint* joint = c->gameObject().GetComponentInParent<RagdollJoint>();
            // The search ends at the first enemy collider even if it has no joint above it. The
            // target is then null and the tap carries on below as a plain swing.
            attackTargetJoint_ = joint;
            if (joint) {
                if (swingPid) swingPid->ResetError();
                // Kept in the bone's own space, so the line stays on the tapped spot while the
                // bone moves and turns.
                attackJointOffset_ =
                    joint->transform().InverseTransformPoint(hitInfos_[size_t(i)].point);
            }
            break;
        }
    }
    zk::LineRenderer* line = lineRenderer.get();
    if (attackTargetJoint_) {
        if (line && attackMaterial) line->SetSharedMaterial(attackMaterial.ptr);
        // swingTo is not placed here: FixedUpdate_Swing moves it to the locked bone on each
        // physics step.
        return;
    }
    RagdollJoint* hand = ActiveHand();
    if (!hand || !swingTo) return;
    // Maps the screen's width to -5..5 m, with the middle at 0. On a screen 1000 wide, x = 750
    // gives 0.75 * 2 * 5 - 5 = 2.5 m to the right.
    const float s = std::clamp(screen.x / float(std::max(1, zk::Screen::width())), 0.0f, 1.0f) * 2 *
                        kSideReach -
                    kSideReach;
    if (line && swingMaterial) line->SetSharedMaterial(swingMaterial.ptr);
    const Vector3 f = cam ? Flat(cam->transform().forward()) : Vector3::forward();
    const Vector3 r = cam ? Flat(cam->transform().right()) : Vector3::right();
    // For a tap in the middle with a level heading, the goal is 15 m ahead and 15 m up, about 21 m
    // from the hand at 45 degrees.
    swingTo->SetPosition(hand->transform().position() + f * kLiftAhead + Vector3{0, kLiftUp, 0} +
                         r * s);
}

void ZarvikHumanSwing::UpdateEvent() {
    InputManager* input = Registries::input;
    if (!input) return;
    // The press is handled before the release. When both fall in one frame, Tap sets swing_ and
    // the release clears it again, so a quick tap does not leave the body hanging on the line.
    if (input->justDown) Tap(input->position);
    if (input->down) pointer_ = input->position;
    if (input->justUp) swing_ = false;
    UpdateLine();
    if (input->down) TurnCamera(zk::Time::deltaTime());
}

void ZarvikHumanSwing::UpdateLine() {
    zk::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    RagdollJoint* hand = ActiveHand();
    if (!swing_ || !hand || !swingTo) {
        // No points means no line, so a release or a missing hand hides it.
        line->SetPositionCount(0);
        return;
    }
    line->SetPositionCount(2);
    line->SetPosition(0, hand->transform().position());
    line->SetPosition(1, swingTo->position());
}

void ZarvikHumanSwing::TurnCamera(float dt) {
    ZarvikLevel* lv = level_.get();
    if (!lv || !hips) return;
    const Vector3 from = hips->transform().position();
    ZarvikUnit* nearest = nullptr;
    float best = 0;
    for (const auto& e : lv->enemies) {
        if (!e || !e->unit || e->unit->killed) continue;
        // Squared distances order the enemies just as true distances do, without a square root.
        const float d = (e->unit->HipsPosition() - from).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = e->unit.get();
            best = d;
        }
    }
    if (!nearest || !lv->camera || !lv->camera->vc) return;
    const Vector3 d = Flat(nearest->HipsPosition() - from);
    // An enemy straight above or below gives no heading to turn to, so the view stays as it is.
    if (d == Vector3::zero()) return;
    // The rig looks back along its offset: turning the view turns the offset.
    zk::VirtualCamera& vc = *lv->camera->vc;
    const Vector3 offset = vc.followOffset;
    const Vector3 back = Flat(offset);
    if (back == Vector3::zero()) return;
    // The horizontal length of the offset is kept, and its height is put back below, so the camera
    // circles without coming closer. From offset (0, 3, -8), a finished turn toward +x ends at
    // (-8, 3, 0).
    const float along = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const zk::Quaternion now = zk::Quaternion::LookRotation(-back);
    const zk::Quaternion goal = zk::Quaternion::LookRotation(d);
    const zk::Quaternion q = zk::Quaternion::Slerp(now, goal, Tween::FixedRatio(0.05f, dt));
    vc.followOffset = q * Vector3::forward() * -along + Vector3{0, offset.y, 0};
}

void ZarvikHumanSwing::ManualFixedUpdate() {
    FixedUpdate_Swing();
}

void ZarvikHumanSwing::FixedUpdate_Swing() {
    const float dt = zk::Time::fixedDeltaTime();
    // Runs even when the pointer is up, so the goal keeps following the locked bone. It comes
    // before the goal is read below, so the pull aims at where the bone is in this step.
    if (RagdollJoint* target = attackTargetJoint_.get(); target && swingTo)
        swingTo->SetPosition(target->transform().TransformPoint(attackJointOffset_));
    if (!swing_ || !swingTo || !swingPid) {
        // Takes off the drag of 1 that an attack puts on the bodies, so that they fall freely
        // after the release.
        for (const auto& b : bodies)
            if (b) b->SetDrag(0);
        return;
    }
    const Vector3 goal = swingTo->position();
    swingPid->SetPid(100, 0, 10);
    // With gravity at 9.81, a body of 16 kg is pulled by at most 3 * 16 * 9.81, about 471 N.
    const float cap = kPullWeights * BodyMass() * zk::Physics::gravity().magnitude();
    if (attackTargetJoint_) {
        // Replaces the swing gains set above; they are set on each step, as both kinds of pull use
        // the one controller.
        swingPid->SetPid(30, 5, 0);
        if (!hips) return;
        // The controller's force for every bone, summed, capped and shared
        // by mass: the whole body accelerates as one, the light hands as
        // much as the hips.
        const float mass = BodyMass();
        Vector3 total =
            swingPid->ManualUpdate(hips->transform().position(), goal, dt) * float(bodies.size());
        if (total.magnitude() > cap) total = total.normalized() * cap;
        // Twice gravity's pull, as an acceleration: every bone rises at one g
        // net, whatever it weighs (a force of -2 g would be 19.6 N a bone).
        // Against these gains the hips settle some 1.6 m above the goal, so
        // the body sails over the enemy with the swords hanging through him;
        // with gravity only cancelled it would hug him and cut nothing.
        const Vector3 lift = zk::Physics::gravity() * -2.0f;
        for (const auto& b : bodies) {
            if (!b) continue;
            b->AddForce(lift, zk::ForceMode::Acceleration);
            // Each body gets total / mass as acceleration whatever its own weight. Because of the
            // cap that is never more than 3 g, to which the lift above is added.
            if (mass > 0) b->AddForce(total * (b->mass() / mass), zk::ForceMode::Force);
            b->SetDrag(1);
        }
    } else {
        RagdollJoint* hand = ActiveHand();
        if (!hand) return;
        Vector3 force = swingPid->ManualUpdate(hand->transform().position(), goal, dt);
        if (force.magnitude() > cap) force = force.normalized() * cap;
        // Shared along the arm, so no one joint carries the whole pull.
        const bool left = swingLeft_;
        // Runs from the hand inward to match the order of kArmShare.
        RagdollJoint* arm[4] = {hand, left ? leftLowerArm.get() : rightLowerArm.get(),
                                left ? leftUpperArm.get() : rightUpperArm.get(), chest.get()};
        float unused = 0;
        for (int i = 0; i < 4; ++i) {
            if (arm[i] && arm[i]->rigidbody)
                arm[i]->rigidbody->AddForce(force * kArmShare[size_t(i)], zk::ForceMode::Force);
            else
                unused += kArmShare[size_t(i)];
        }
        if (unused > 0 && hand->rigidbody) hand->rigidbody->AddForce(force * unused);
        for (const auto& b : bodies)
            if (b) b->SetDrag(0);
    }
    // Sideways steering by the drag since the tap.
    if (hipsBody) {
        CameraManageer* cams = Registries::camera;
        zk::Camera* cam = cams ? cams->mainCamera.get() : nullptr;
        const Vector3 f = cam ? Flat(cam->transform().forward()) : Vector3::forward();
        // Tap sets both positions to the same point, so steering starts at 0 with each press. A
        // drag over a quarter of the screen to the right gives 250 N, and to the left -250 N.
        const float value =
            (pointer_.x - downPosition_.x) / float(std::max(1, zk::Screen::width())) * kSteerForce;
        if (f != Vector3::zero())
            hipsBody->AddForce(zk::Quaternion::LookRotation(f) * Vector3{value, 0, 0},
                               zk::ForceMode::Force);
    }
}

}  // namespace zarvik
