#include "tools/humanprefab/PrefabBuilders.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/PidPos.h"
#include "game/human/PidRot.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikHuman.h"
#include "game/human/ZarvikSword.h"
#include "game/tools/RagdollCreator.h"
#include "tools/chargen/prefab/PrefabSteps.h"

namespace humanprefab {

using chargen::Child;
using chargen::Find;
using chargen::SetFields;
using zk::GameObject;
using zk::Quaternion;
using zk::Transform;
using zk::Vector3;

namespace {

constexpr const char* kTargetSuffix = "_Target";

zk::AnimationCurve FootCurveY() {
    // Stance (foot down, leg long) for the first half, a lift in the second.
    zk::AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.5f, 0.0f);
    c.AddKey(0.75f, 0.45f);
    c.AddKey(1.0f, 0.0f);
    return c;
}

zk::AnimationCurve FootCurveZ() {
    // Front to back while on the floor, back to front while lifted.
    zk::AnimationCurve c;
    zk::Keyframe a(0.0f, 0.58f), b(0.5f, 0.42f), e(1.0f, 0.58f);
    a.inTangent = 0.32f;
    a.outTangent = -0.32f;
    b.inTangent = -0.32f;
    b.outTangent = 0.32f;
    e.inTangent = 0.32f;
    e.outTangent = -0.32f;
    c.AddKey(a);
    c.AddKey(b);
    c.AddKey(e);
    return c;
}

// Stance: metres the foot goals hang below the hips' leg joints, and
// outward from them.
constexpr float kStanceDrop = 0.04f;
constexpr float kStanceWiden = 0.05f;
// Degrees the sword's goal frame is yawed toward the sword arm (+x).
constexpr float kSwordFrameYaw = 30.0f;

// The guard: turns of target bones away from the rig's rest pose, about
// world axes through the bone (the figure faces +z, its left at -x), applied
// parent first. Arms at rest hang along the sides; the guard lifts both
// forward and bends the free hand up in front of the chest.
struct GuardTurn {
    const char* bone;
    Vector3 axis;
    float degrees;
};
const GuardTurn kGuard[] = {
    {"mixamorig1:LeftArm", {1, 0, 0}, -45},     {"mixamorig1:LeftArm", {0, 0, 1}, 12},
    {"mixamorig1:LeftForeArm", {1, 0, 0}, -55}, {"mixamorig1:RightArm", {1, 0, 0}, -40},
    {"mixamorig1:RightArm", {0, 0, 1}, -10},    {"mixamorig1:Spine1", {1, 0, 0}, 6},
};

void PoseGuard(GameObject& moveRoot) {
    for (const GuardTurn& t : kGuard) {
        Transform* bone = Find(moveRoot, std::string(t.bone) + kTargetSuffix);
        if (!bone) continue;
        bone->SetRotation(Quaternion::AngleAxis(t.degrees, t.axis) * bone->rotation());
    }
}

}  // namespace

GameObject* BuildHuman(zk::World& world, const std::vector<RigBone>& rig,
                       const HumanOptions& options) {
    GameObject* root = world.CreateGameObject("ZarvikHuman");
    GameObject& human = *root;
    auto* unit = human.AddComponent<zarvik::ZarvikHuman>();
    unit->rig.name = zarvik::ZarvikHuman::kDefaultRig;

    // Physical skeleton.
    BuildRig(rig, human);
    auto* creator = human.AddComponent<zarvik::RagdollCreator>();
    creator->useSpine = true;  // the spine is a cuttable body of its own
    creator->dirty = true;
    creator->done = false;
    creator->Step();

    std::vector<zarvik::RagdollJoint*> ragdoll;
    std::vector<zk::Collider*> bodyColliders;
    for (const char* name : zarvik::RagdollCreator::kBoneNames) {
        Transform* bone = Find(human, name);
        if (!bone || !bone->gameObject().GetComponent<zk::Rigidbody>()) continue;
        GameObject& go = bone->gameObject();
        auto* rj = go.AddComponent<zarvik::RagdollJoint>();
        rj->Reset();
        zk::Collider* col = go.GetComponentInChildren<zk::Collider>(true);
        rj->collider = col;
        if (col) bodyColliders.push_back(col);
        ragdoll.push_back(rj);
    }
    // The creator's work is done; the prefab keeps only what it built.
    creator->done = true;
    creator->Step();

    // Target skeleton.
    GameObject* moveRoot = Child(human, "MoveRoot");
    std::vector<GameObject*> targets = BuildRig(rig, *moveRoot, kTargetSuffix);
    for (auto* rj : ragdoll) {
        Transform* t = Find(*moveRoot, rj->gameObject().name() + kTargetSuffix);
        rj->target = t;
    }
    PoseGuard(*moveRoot);
    unit->moveRoot = &moveRoot->transform();
    unit->footCurveY = FootCurveY();
    unit->footCurveZ = FootCurveZ();
    for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "Left" : "Right";
        Transform* up = Find(*moveRoot, "mixamorig1:" + s + "UpLeg" + kTargetSuffix);
        Transform* low = Find(*moveRoot, "mixamorig1:" + s + "Leg" + kTargetSuffix);
        Transform* foot = Find(*moveRoot, "mixamorig1:" + s + "Foot" + kTargetSuffix);
        if (!up || !low || !foot) continue;
        // The goals hang from a little below and outside the hips: standing
        // (the walk's lowest goal) stretches the leg just past its reach, so
        // the knee stays straight under the body's weight, and the feet
        // stand apart.
        GameObject* goalRoot = Child(*moveRoot, s + "FootGoalRoot");
        goalRoot->transform().SetPosition(
            up->position() + Vector3{side == 0 ? -kStanceWiden : kStanceWiden, -kStanceDrop, 0});
        GameObject* goal = Child(*goalRoot, s + "FootGoal");
        goal->transform().SetLocalPosition({0, -0.8f, 0});
        GameObject* hint = Child(*moveRoot, s + "KneeHint");
        hint->transform().SetPosition(low->position() + Vector3{0, 0, 1});
        auto* ik = up->gameObject().AddComponent<zarvik::TwoBoneIk>();
        ik->bone1 = up;
        ik->bone2 = low;
        ik->boneEnd = foot;
        ik->hint = &hint->transform();
        ik->target = &goal->transform();
        (side == 0 ? unit->leftFootIk : unit->rightFootIk) = ik;
    }

    // Sword, held in the right hand: the blade's +z runs from the grip to the tip.
    Transform* hand = Find(human, "mixamorig1:RightHand");
    GameObject* swordRoot = Child(human, "Sword");
    auto* sword = swordRoot->AddComponent<zarvik::ZarvikSword>();
    GameObject* blade = Child(*swordRoot, "Blade");
    const Vector3 grip = hand ? hand->position() + Vector3{0, -0.06f, 0} : Vector3{0.27f, 0.85f, 0};
    blade->transform().SetPosition(grip);
    auto* bladeBody = blade->AddComponent<zk::Rigidbody>();
    bladeBody->SetMass(1.0f);
    bladeBody->SetCollisionDetectionMode(zk::CollisionDetectionMode::Continuous);
    auto* bladeCollider = blade->AddComponent<zk::BoxCollider>();
    bladeCollider->SetSize({0.05f, 0.12f, 1.12f});
    bladeCollider->SetCenter({0, 0, 0.63f});
    bodyColliders.push_back(bladeCollider);
    auto* bladeJoint = blade->AddComponent<zk::ConfigurableJoint>();
    if (hand) bladeJoint->SetConnectedBody(hand->gameObject().GetComponent<zk::Rigidbody>());
    bladeJoint->SetXMotion(zk::ConfigurableJointMotion::Locked);
    bladeJoint->SetYMotion(zk::ConfigurableJointMotion::Locked);
    bladeJoint->SetZMotion(zk::ConfigurableJointMotion::Locked);
    auto* bladePos = blade->AddComponent<zarvik::PidPos>();
    auto* bladeRot = blade->AddComponent<zarvik::PidRot>();
    // The blade keeps the angle-axis error: its gains are tuned for it, and
    // the body's own controllers switch to the quaternion error at start.
    bladeRot->type_ = zarvik::PidRot::Type::AngleAxis;
    {
        GameObject* look = Child(*blade, "SwordMesh");
        SetFields(*look->AddComponent<zk::MeshFilter>(), {{"mesh", "Characters/Sword"}});
        SetFields(*look->AddComponent<zk::MeshRenderer>(),
                  {{"materials", {"Materials/Sword", "Materials/SwordHilt"}}});
    }
    // The blade's goal turns in a frame yawed to the sword side, so the
    // raised blade stands beside the head rather than behind it as the
    // camera sees it.
    GameObject* swordFrame = Child(*moveRoot, "SwordFrame");
    swordFrame->transform().SetLocalRotation(Quaternion::Euler(0, kSwordFrameYaw, 0));
    GameObject* swordTarget = Child(*swordFrame, "SwordTarget");
    sword->body = bladeBody;
    sword->pidPos = bladePos;
    sword->pidRot = bladeRot;
    sword->target = &swordTarget->transform();

    // The human's own parts never collide while it lives.
    GameObject* ignore = Child(human, "IgnoreCollision");
    auto* ic = ignore->AddComponent<zarvik::IgnoreCollision>();
    for (auto* c : bodyColliders) {
        ic->colliders1.emplace_back(c);
        ic->colliders2.emplace_back(c);
    }
    ic->SetEnabled(false);  // ZarvikHuman.Init switches it on

    // Skinned body.
    if (!options.bodyMesh.empty()) {
        GameObject* body = Child(human, "Body");
        auto* smr = body->AddComponent<zk::SkinnedMeshRenderer>();
        SetFields(*smr, {{"mesh", options.bodyMesh},
                         {"materials", {options.material, options.woundMaterial}}});
        if (!smr->BindBonesByName(human.transform()))
            zk::Log::Error("[humanprefab] the body mesh names a bone the rig lacks");
        if (Transform* hips = Find(human, "mixamorig1:Hips")) smr->SetRootBone(hips);
        smr->SetLocalBounds(zk::Bounds({0, 0, 0}, {4, 4, 4}));
        body->AddComponent<zarvik::SkinnedMeshWeight>();
    }
    (void)targets;
    return root;
}

}  // namespace humanprefab
