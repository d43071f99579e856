/*
 * Builds a ragdoll in three passes that Create runs in order: Clear looks up the bones and strips
 * their old physics parts, CreateColliders measures the skeleton and adds the shapes, and
 * CreateJoints adds bodies, masses and limits. The passes share the bone references and the
 * useSpine and useChest flags, so each relies on what the earlier ones left. Sizes come from the
 * bones' current world positions, so the pose at build time shapes the result.
 */
#include "game/tools/RagdollCreator.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/tools/HumanBones.h"
#include "game/tools/RigTable.h"

namespace zarvik {

using zk::Quaternion;
using zk::Transform;
using zk::Vector3;

// Entry i here, entry i of kBoneNumbers and slot i in Clear must mean the same bone; reorder all
// three together.
const char* const RagdollCreator::kBoneNames[16] = {
    "mixamorig1:Hips",      "mixamorig1:Spine",      "mixamorig1:Spine1",
    "mixamorig1:Head",      "mixamorig1:LeftArm",    "mixamorig1:LeftForeArm",
    "mixamorig1:LeftHand",  "mixamorig1:RightArm",   "mixamorig1:RightForeArm",
    "mixamorig1:RightHand", "mixamorig1:LeftUpLeg",  "mixamorig1:LeftLeg",
    "mixamorig1:LeftFoot",  "mixamorig1:RightUpLeg", "mixamorig1:RightLeg",
    "mixamorig1:RightFoot"};

const int RagdollCreator::kBoneNumbers[16] = {0,  7,  8, 10, 13, 15, 17, 14,
                                              16, 18, 1, 3,  5,  2,  4,  6};

namespace {

// Depth-first search that tests the start node itself first; with duplicate names the first match
// in child order wins, and null means no match.
Transform* FindByName(Transform& from, std::string_view name) {
    if (from.gameObject().name() == name) return &from;
    for (int i = 0; i < from.childCount(); ++i)
        if (Transform* t = FindByName(*from.GetChild(i), name)) return t;
    return nullptr;
}

// Normalising a vector of length 0.00001 or less gives zero.
Vector3 Normalised(const Vector3& v) {
    return v.normalized();
}

}  // namespace

// The flag drops before the build, so one request builds once. Removal must stay the last
// statement, since it destroys this component.
void RagdollCreator::Step() {
    if (dirty) {
        dirty = false;
        Create();
    }
    if (done) RemoveNow(this);
}

// Colliders go before joints because CreateColliders switches off useSpine or useChest for a
// missing bone, and CreateJoints reads both flags to split the torso mass.
void RagdollCreator::Create() {
    if (!Clear()) return;
    CreateColliders();
    CreateJoints();
}

// Falls back to the active world when the component belongs to none; with neither, nothing is
// removed.
void RagdollCreator::RemoveNow(zk::Object* object) {
    zk::World* w = world() ? world() : zk::World::active();
    if (w) w->DestroyImmediate(object);
}

bool RagdollCreator::Clear() {
    // The component's own transform serves as the root: the bone search starts here, and its
    // position and axes stand for the floor and the body's directions.
    root = &transform();
    zk::Ref<Transform>* slots[16] = {&hips,          &spine,         &chest,         &head,
                                     &leftUpperArm,  &leftLowerArm,  &leftHand,      &rightUpperArm,
                                     &rightLowerArm, &rightHand,     &leftUpperLeg,  &leftLowerLeg,
                                     &leftFoot,      &rightUpperLeg, &rightLowerLeg, &rightFoot};
    for (int i = 0; i < 16; ++i)
        *slots[i] = rig ? HumanBones::Find(*rig.get(), transform(), kBoneNumbers[i])
                        : FindByName(transform(), kBoneNames[i]);
    if (!hips) {
        // The rig mapping is what finds the bones; without its root there is none.
        zk::Log::Error("[RagdollCreator.Clear] No Animator found.");
        return false;
    }
    // Each list is gathered before anything is destroyed, so removal does not disturb the walk.
    // Joints go before the bodies they act on.
    for (auto* slot : slots) {
        Transform* bone = slot->get();
        if (!bone) continue;
        zk::GameObject& go = bone->gameObject();
        std::vector<zk::Collider*> colliders;
        go.GetComponents(colliders);
        for (auto* c : colliders) RemoveNow(c);
        std::vector<zk::ConfigurableJoint*> joints;
        go.GetComponents(joints);
        for (auto* j : joints) RemoveNow(j);
        std::vector<zk::Rigidbody*> bodies;
        go.GetComponents(bodies);
        for (auto* b : bodies) RemoveNow(b);
    }
    // CreateFootCollider may have hung a helper object under each foot in an earlier build;
    // without this, a rebuild would stack a second one.
    for (Transform* foot : {leftFoot.get(), rightFoot.get()}) {
        if (!foot) continue;
        if (Transform* old = foot->Find("FootCollider")) RemoveNow(&old->gameObject());
    }
    return true;
}

void RagdollCreator::CreateColliders() {
    // Spine and chest are optional, so a missing one just turns its flag off. The head and limb
    // bones have no such fallback, as the measurements below read their positions.
    if (!spine) useSpine = false;
    if (!chest) useChest = false;
    if (!head || !leftUpperArm || !rightUpperArm || !leftLowerArm || !rightLowerArm || !leftHand ||
        !rightHand || !leftUpperLeg || !rightUpperLeg || !leftLowerLeg || !rightLowerLeg ||
        !leftFoot || !rightFoot) {
        zk::Log::Error("[RagdollCreator.CreateColliders] the rig lacks a limb or head bone");
        return;
    }
    const Vector3 rootPos = root->position();
    const Vector3 headPos = head->position();
    // The neck is estimated halfway between the middle of the shoulders and the head: shoulders at
    // height 1.4 and head at 1.6 give 1.5.
    const Vector3 neck =
        ((leftUpperArm->position() + rightUpperArm->position()) * 0.5f + headPos) * 0.5f;
    Vector3 pelvis = hips->position();
    // Some rigs keep the hips pivot near the floor. When it lies closer to the root than a fifth
    // of the head's distance (0.32 for a head 1.6 away), the middle of the upper legs stands in
    // for the pelvis.
    if (Vector3::Distance(hips->position(), rootPos) < 0.2f * Vector3::Distance(headPos, rootPos)) {
        zk::Log::Info("[RagdollCreator.CreateColliders] hipsの位置を補正しました");
        pelvis = (leftUpperLeg->position() + rightUpperLeg->position()) * 0.5f;
    }
    // The hips shape ends where the next torso shape in use begins, or at the neck when there is
    // none.
    const Vector3 torsoTop = useSpine ? spine->position() : useChest ? chest->position() : neck;
    const float shoulders = Vector3::Distance(rightUpperArm->position(), leftUpperArm->position());
    const float torsoAspect = torsoColliderType == ColliderType::Box ? 0.6f : 0.5f;

    // The start is pushed past the pelvis by a tenth of the neck-to-pelvis span: pelvis at 1.0 and
    // neck at 1.5 start the shape at 0.95.
    CreateCollider(hips.get(), pelvis + (pelvis - neck) * 0.1f, torsoTop,
                   (useSpine || useChest) ? shoulders * 0.8f : shoulders, torsoAspect,
                   torsoColliderType, colliderLengthOverlap);
    if (useSpine) {
        if (useChest)
            CreateCollider(spine.get(), spine->position(), chest->position(), shoulders * 0.75f,
                           torsoAspect, torsoColliderType, colliderLengthOverlap);
        else
            CreateCollider(spine.get(), spine->position(), neck, shoulders, torsoAspect,
                           torsoColliderType, colliderLengthOverlap);
    }
    if (useChest)
        CreateCollider(chest.get(), chest->position(), neck, shoulders, torsoAspect,
                       torsoColliderType, colliderLengthOverlap);

    {
        // The head is sized from the torso, as no bone marks its top: hips at 1.0 and neck at 1.5
        // give a length of 0.225 and a width of 0.18. Projecting onto the head's best-matching
        // axis lines the shape up with the bone and keeps it pointing away from the hips.
        const Vector3 d = (neck - hips->position()) * 0.45f;
        const Vector3 axis =
            head->TransformDirection(GetAxisVectorToDirection(head->rotation(), d));
        const Vector3 u = Normalised(Vector3::Project(d, axis));
        const float len = d.magnitude();
        CreateCollider(head.get(), neck, neck + u * len, 0.8f * len,
                       headColliderType == ColliderType::Box ? 1.0f : 0.75f, headColliderType,
                       colliderLengthOverlap);
    }

    const float limbAspect = legColliderType == ColliderType::Box ? 1.0f : 0.75f;
    // Width follows the upper bone's length, and the lower part gets 90% of it: an upper arm of
    // 0.3 gives 0.12 and 0.108.
    auto arm = [&](Transform* upper, Transform* lower, Transform* hand) {
        const float upperWidth = 0.4f * Vector3::Distance(upper->position(), lower->position());
        CreateCollider(upper, upper->position(), lower->position(), upperWidth, limbAspect,
                       armColliderType, colliderLengthOverlap);
        CreateCollider(lower, lower->position(), hand->position(), 0.9f * upperWidth, limbAspect,
                       armColliderType, colliderLengthOverlap);
    };
    arm(leftUpperArm.get(), leftLowerArm.get(), leftHand.get());
    arm(rightUpperArm.get(), rightLowerArm.get(), rightHand.get());
    // Same scheme as the arms, but slimmer for the length: a thigh of 0.4 gives 0.12 and 0.108.
    auto leg = [&](Transform* upper, Transform* lower, Transform* foot) {
        const float upperWidth = 0.3f * Vector3::Distance(upper->position(), lower->position());
        CreateCollider(upper, upper->position(), lower->position(), upperWidth, limbAspect,
                       legColliderType, colliderLengthOverlap);
        CreateCollider(lower, lower->position(), foot->position(), 0.9f * upperWidth, limbAspect,
                       legColliderType, colliderLengthOverlap);
    };
    leg(leftUpperLeg.get(), leftLowerLeg.get(), leftFoot.get());
    leg(rightUpperLeg.get(), rightLowerLeg.get(), rightFoot.get());

    CreateHandCollider(leftHand.get(), leftLowerArm.get());
    CreateHandCollider(rightHand.get(), rightLowerArm.get());
    CreateFootCollider(leftFoot.get(), leftLowerLeg.get(), leftUpperLeg.get(), root.get());
    CreateFootCollider(rightFoot.get(), rightLowerLeg.get(), rightUpperLeg.get(), root.get());
}

void RagdollCreator::CreateCollider(Transform* target, const Vector3& start, const Vector3& end,
                                    float width, float aspect, ColliderType colliderType,
                                    float lengthOverlap) {
    if (!target) return;
    // The extra length is shared by both ends, as the centre stays at the midpoint: a 0.4 segment
    // with overlap 0.1 becomes 0.44, or 0.02 past each end.
    const float length = (lengthOverlap + 1) * Vector3::Distance(end, start);
    const Vector3 centre = target->InverseTransformPoint((start + end) * 0.5f);
    if (colliderType == ColliderType::Box) {
        auto* box = target->gameObject().AddComponent<zk::BoxCollider>();
        box->SetSize({width, length, width * aspect});
        box->SetCenter(centre);
    } else if (colliderType == ColliderType::Capsule) {
        auto* capsule = target->gameObject().AddComponent<zk::CapsuleCollider>();
        capsule->SetHeight(length);
        capsule->SetRadius(width * aspect);
        capsule->SetDirection(1);
        capsule->SetCenter(centre);
    }
}

// No finger bone is read, so the hand continues the forearm's line for 75% of its length: a
// forearm of 0.24 gives a hand 0.18 long and 0.09 wide.
void RagdollCreator::CreateHandCollider(Transform* hand, Transform* lowerArm) {
    const Vector3 h = hand->position();
    const Vector3 end = h + (h - lowerArm->position()) * 0.75f;
    CreateCollider(hand, h, end, 0.5f * Vector3::Distance(end, h),
                   handColliderType == ColliderType::Box ? 1.0f : 0.75f, handColliderType,
                   colliderLengthOverlap);
}

// The foot's size comes from the straight hip-to-ankle distance, and its direction from the root's
// forward axis: a leg of 0.8 puts the toe 0.2 ahead and makes the foot 0.1 wide.
void RagdollCreator::CreateFootCollider(Transform* foot, Transform* /*lowerLeg*/,
                                        Transform* upperLeg, Transform* rootTransform) {
    const Vector3 f = foot->position();
    const float legLength = Vector3::Distance(upperLeg->position(), f);
    const Vector3 toe = f + rootTransform->forward() * legLength * 0.25f;
    const float width = Vector3::Distance(toe, f) * 0.5f;
    const Vector3 up = rootTransform->up();
    // Subtracting this offset from both ends puts the shape's centre line half a width above the
    // root's plane: ankle at 0.1 and width 0.1 give an offset of 0.05. It stays zero for a foot
    // below the root, and the length test avoids projecting onto a zero vector.
    Vector3 ground{};
    if (Vector3::Dot(up, f - rootTransform->position()) >= 0 &&
        up.sqrMagnitude() >= std::numeric_limits<float>::min())
        ground = Vector3::Project(f - up * width * 0.5f - rootTransform->position(), up);
    Transform* target = foot;
    // The helper child frees the shape from the foot bone's own rotation: its z axis, which takes
    // a box's depth, points along the root's up. The body itself still goes on the foot bone.
    if (useFixedFootRotation) {
        zk::World* w = world() ? world() : zk::World::active();
        zk::GameObject* holder = nullptr;
        if (w) {
            holder = w->CreateGameObject("FootCollider", foot);
        } else {
            // With no world to create the object in, the foot takes ownership of it directly.
            holder =
                foot->gameObject().AdoptChild(std::make_unique<zk::GameObject>("FootCollider"));
        }
        holder->transform().SetLocalPosition(Vector3::zero());
        holder->transform().SetRotation(Quaternion::LookRotation(up));
        target = &holder->transform();
    }
    // The heel end sits behind the ankle by a fifth of the ankle-to-toe distance.
    CreateCollider(target, f - (toe - f) * 0.2f - ground, toe - ground, width,
                   headColliderType == ColliderType::Box ? 1.0f : 0.75f, footColliderType,
                   colliderLengthOverlap);
}

// The mass shares add up to 1: the torso parts split 0.508 evenly, so hips and chest alone get
// 0.254 each, or 19.05 kg of 75. Parents must come before children, because SetJoint connects to
// the nearest ancestor that already has a body; a forearm done before its upper arm would skip
// past it.
void RagdollCreator::CreateJoints() {
    const int n = 1 + (useSpine ? 1 : 0) + (useChest ? 1 : 0);
    const float torso = 0.508f / static_cast<float>(n);
    SetJoint(hips.get(), torso, 0, 0, 0, 0);
    if (useSpine) SetJoint(spine.get(), torso, -30, 10, 25, 25);
    if (useChest) SetJoint(chest.get(), torso, -30, 10, 25, 25);
    SetJoint(head.get(), 0.0732f, -30, 30, 30, 85);
    SetJoint(leftUpperLeg.get(), 0.0988f, -120, 35, 45, 85);
    SetJoint(rightUpperLeg.get(), 0.0988f, -120, 35, 45, 85);
    SetJoint(leftLowerLeg.get(), 0.0465f, 0, 140, 10, 45);
    SetJoint(rightLowerLeg.get(), 0.0465f, 0, 140, 10, 45);
    SetJoint(leftUpperArm.get(), 0.027f, -35, 120, 85, 45);
    SetJoint(rightUpperArm.get(), 0.027f, -35, 120, 85, 45);
    SetJoint(leftLowerArm.get(), 0.016f, 0, 140, 10, 85);
    SetJoint(rightLowerArm.get(), 0.016f, 0, 140, 10, 85);
    SetJoint(leftHand.get(), 0.0066f, 0, 140, 10, 85);
    SetJoint(rightHand.get(), 0.0066f, 0, 140, 10, 85);
    SetJoint(leftFoot.get(), 0.0145f, 0, 140, 10, 85);
    SetJoint(rightFoot.get(), 0.0145f, 0, 140, 10, 85);
}

// lowerY and upperY bound the joint's angular X, rangeZ its angular Y and rangeX its angular Z,
// all in degrees before scaling. A null target is skipped.
void RagdollCreator::SetJoint(Transform* target, float massScale, float lowerY, float upperY,
                              float rangeZ, float rangeX) {
    if (!target) return;
    if (jointType != JointType::ConfigurableJoint) {
        // This engine has no reduced-coordinate bodies; the joint kind is the
        // only one built.
        zk::Log::Warn("[RagdollCreator.SetJoint] articulation bodies are not available");
        return;
    }
    zk::GameObject& go = target->gameObject();
    auto* body = go.GetComponent<zk::Rigidbody>();
    if (!body) body = go.AddComponent<zk::Rigidbody>();
    auto* joint = go.AddComponent<zk::ConfigurableJoint>();
    body->SetMass(mass * massScale);
    body->SetMaxAngularVelocity(maxAngularVelocity);
    // The hips are the top of the chain: they get a body and a mass, but their joint is left
    // unconnected and without limits.
    if (target == hips.get()) return;
    zk::Rigidbody* parentBody = nullptr;
    // Bones without a body are passed over, so with the spine unused the chest connects to the
    // hips.
    for (Transform* p = target->parent(); p && !parentBody; p = p->parent())
        parentBody = p->gameObject().GetComponent<zk::Rigidbody>();
    joint->SetConnectedBody(parentBody);
    // Locking all linear motion keeps the bones from pulling apart; only limited rotation remains.
    joint->SetXMotion(zk::ConfigurableJointMotion::Locked);
    joint->SetYMotion(zk::ConfigurableJointMotion::Locked);
    joint->SetZMotion(zk::ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(zk::ConfigurableJointMotion::Limited);
    joint->SetAngularYMotion(zk::ConfigurableJointMotion::Limited);
    joint->SetAngularZMotion(zk::ConfigurableJointMotion::Limited);
    joint->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
    // One factor scales all the limits: at 0.5 a knee range of 0 to 140 becomes 0 to 70.
    const float r = jointRange;
    joint->SetLowAngularXLimit({r * lowerY, 0, 0});
    joint->SetHighAngularXLimit({r * upperY, 0, 0});
    joint->SetAngularYLimit({r * rangeZ, 0, 0});
    joint->SetAngularZLimit({r * rangeX, 0, 0});
}

// Returns the local axis that, once turned by r, lies closest to the direction's line. The sign is
// ignored: with no rotation, (0.6, -0.8, 0) scores 0.6 for right and 0.8 for up, so up is
// returned. Ties keep the earlier of right, up and forward, and a zero direction gives right.
Vector3 RagdollCreator::GetAxisVectorToDirection(const Quaternion& r, const Vector3& direction) {
    const Vector3 d = Normalised(direction);
    Vector3 result = Vector3::right();
    float best = std::fabs(Vector3::Dot(d, r * Vector3::right()));
    const float up = std::fabs(Vector3::Dot(d, r * Vector3::up()));
    const float fwd = std::fabs(Vector3::Dot(d, r * Vector3::forward()));
    if (up > best) {
        result = Vector3::up();
        best = up;
    }
    if (fwd > best) result = Vector3::forward();
    return result;
}

ZK_COMPONENT_IMPL(RagdollCreator)

}  // namespace zarvik
