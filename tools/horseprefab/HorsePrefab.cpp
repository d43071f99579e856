#include "tools/horseprefab/HorsePrefab.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikFootBody.h"
#include "tools/humanprefab/BuildTools.h"

namespace horseprefab {

using humanprefab::Child;
using humanprefab::Find;
using humanprefab::SetFields;
using zk::GameObject;
using zk::Transform;
using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

namespace {

// The hoof's lift over the step: on the ground from 0.75 round to 0.5, up
// and over in the quarter between.
zk::AnimationCurve LiftCurve() {
    zk::AnimationCurve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.5f, 0.0f);
    c.AddKey(0.62f, 0.4f);
    c.AddKey(0.75f, 0.0f);
    c.AddKey(1.0f, 0.0f);
    return c;
}

// Its swing: front to back at an even pace on the ground (0.75 -> 1 -> 0.5),
// back to front in the air.
zk::AnimationCurve SwingCurve() {
    zk::AnimationCurve c;
    constexpr float kStanceSlope = -0.36f / 0.75f;
    zk::Keyframe k0(0.0f, 0.46f), k1(0.5f, 0.22f), k2(0.75f, 0.58f), k3(1.0f, 0.46f);
    k0.inTangent = k0.outTangent = kStanceSlope;
    k1.inTangent = kStanceSlope;
    k1.outTangent = 0;
    k2.inTangent = 0;
    k2.outTangent = kStanceSlope;
    k3.inTangent = k3.outTangent = kStanceSlope;
    for (const zk::Keyframe& k : {k0, k1, k2, k3}) c.AddKey(k);
    return c;
}

// The swing value where the goal frames put the hoof under its leg's rest.
constexpr float kRestSwing = 0.40f;

}  // namespace

Vector3 RiderSeat() {
    return {0, 0.50f, -0.18f};
}

GameObject* BuildHorse(zk::World& world, const std::vector<humanprefab::RigBone>& rig,
                       const zarvik::RigTable& table, const HorseOptions& options) {
    GameObject* root = world.CreateGameObject("ZarvikHorse");
    auto* unit = root->AddComponent<zarvik::ZarvikHorse>();
    SetFields(*unit, {{"rig", options.rig}});

    // Physical skeleton: a body per table row, in table order, parents first.
    humanprefab::BuildRig(rig, *root);
    std::vector<zk::Collider*> colliders;
    for (const zarvik::RigBody& b : table.bodies) {
        Transform* bone = Find(*root, table.BoneOf(b.role));
        if (!bone) {
            zk::Log::Error("[horseprefab] no bone for the body of " + b.role);
            continue;
        }
        GameObject& go = bone->gameObject();
        auto* body = go.AddComponent<zk::Rigidbody>();
        body->SetMass(b.mass);
        body->SetDrag(options.drag);
        body->SetAngularDrag(options.angularDrag);
        body->SetMaxAngularVelocity(50);
        float length = b.length;
        if (length <= 0 && bone->childCount() > 0)
            length = bone->GetChild(0)->localPosition().magnitude();
        auto* capsule = go.AddComponent<zk::CapsuleCollider>();
        capsule->SetRadius(b.radius);
        capsule->SetHeight(std::max(length, 2 * b.radius));
        capsule->SetDirection(1);
        capsule->SetCenter(Vector3{0, 0.5f * length, 0} + b.center);
        colliders.push_back(capsule);
        auto* joint = go.AddComponent<zk::ConfigurableJoint>();
        zk::Rigidbody* parentBody = nullptr;
        for (Transform* p = bone->parent(); p && !parentBody; p = p->parent())
            parentBody = p->gameObject().GetComponent<zk::Rigidbody>();
        joint->SetConnectedBody(parentBody);
        auto* rj = go.AddComponent<zarvik::RagdollJoint>();
        rj->Reset();
        rj->collider = capsule;
        if (!parentBody) {
            // The hips: free in the world, held only by their controllers.
            rj->SetJointPosMotion(Motion::Free);
            rj->SetJointRotMotion(Motion::Free);
            continue;
        }
        rj->SetJointRotMotion(Motion::Limited);
        joint->SetLowAngularXLimit({b.lowX, 0, 0});
        joint->SetHighAngularXLimit({b.highX, 0, 0});
        joint->SetAngularYLimit({b.limitY, 0, 0});
        joint->SetAngularZLimit({b.limitZ, 0, 0});
    }

    // Target skeleton: the same bone names under MoveRoot.
    GameObject* moveRoot = Child(*root, "MoveRoot");
    std::vector<GameObject*> targets = humanprefab::BuildRig(rig, *moveRoot);
    unit->moveRoot = &moveRoot->transform();
    for (GameObject* t : targets) unit->targets.emplace_back(&t->transform());
    unit->footCurves = {LiftCurve(), SwingCurve()};

    // Goal frames: the hind goals in a frame like the hips' (x right, y up,
    // z forward), the front goals in one whose x is up, y forward and z
    // right. Each is placed so that on the ground (lift 0) at the rest swing
    // the goal is under its leg.
    GameObject* hindFrame = Child(*moveRoot, "HindHoofFrame");
    GameObject* frontFrame = Child(*moveRoot, "FrontHoofFrame");
    frontFrame->transform().SetLocalRotation(
        zk::Quaternion::LookRotation(Vector3::right(), Vector3::forward()));
    Transform* hindHoof = Find(*moveRoot, table.BoneOf("leftFoot"));
    Transform* frontHoof = Find(*moveRoot, table.BoneOf("leftHand"));
    if (hindHoof)
        hindFrame->transform().SetLocalPosition(
            {0, hindHoof->position().y + 0.88f,
             hindHoof->position().z + 1.078f - 1.4f * kRestSwing});
    if (frontHoof)
        frontFrame->transform().SetLocalPosition(
            {0, frontHoof->position().y + 1.34f,
             frontHoof->position().z - 0.3f - 1.4f * kRestSwing});

    const char* goalNames[4] = {"HindHoofGoal_L", "HindHoofGoal_R", "FrontHoofGoal_L",
                                "FrontHoofGoal_R"};
    for (size_t i = 0; i < table.legs.size() && i < 4; ++i) {
        const zarvik::RigLeg& leg = table.legs[i];
        Transform* up = Find(*moveRoot, table.BoneOf(leg.upper));
        Transform* low = Find(*moveRoot, table.BoneOf(leg.lower));
        Transform* end = Find(*moveRoot, table.BoneOf(leg.end));
        if (!up || !low || !end) {
            zk::Log::Error("[horseprefab] leg " + leg.upper + " lacks a bone");
            continue;
        }
        const bool hind = i < 2;
        GameObject* goal = Child(hind ? *hindFrame : *frontFrame, goalNames[i]);
        goal->transform().SetPosition(end->position());
        // Hocks point back, the front knees forward.
        GameObject* hint = Child(*moveRoot, std::string(goalNames[i]) + "Hint");
        hint->transform().SetPosition(low->position() + Vector3{0, 0, hind ? -1.0f : 1.0f});
        auto* ik = up->gameObject().AddComponent<zarvik::TwoBoneIk>();
        ik->bone1 = up;
        ik->bone2 = low;
        ik->boneEnd = end;
        ik->hint = &hint->transform();
        ik->target = &goal->transform();
        unit->iks.emplace_back(ik);
        // The shins stand on the ground: their contacts are the hooves'.
        if (Transform* shin = Find(*root, table.BoneOf(leg.lower)))
            unit->foots.emplace_back(shin->gameObject().AddComponent<zarvik::ZarvikFootBody>());
    }

    // The horse's parts never collide with one another.
    GameObject* ignore = Child(*root, "IgnoreCollision");
    auto* ic = ignore->AddComponent<zarvik::IgnoreCollision>();
    for (auto* c : colliders) {
        ic->colliders1.emplace_back(c);
        ic->colliders2.emplace_back(c);
    }

    if (!options.bodyMesh.empty()) {
        GameObject* body = Child(*root, "Body");
        auto* smr = body->AddComponent<zk::SkinnedMeshRenderer>();
        SetFields(*smr, {{"mesh", options.bodyMesh}, {"materials", {options.material}}});
        if (!smr->BindBonesByName(root->transform()))
            zk::Log::Error("[horseprefab] the body mesh names a bone the rig lacks");
        if (Transform* hips = Find(*root, table.BoneOf("hips"))) smr->SetRootBone(hips);
        smr->SetLocalBounds(zk::Bounds({0, 1, 0}, {4, 4, 4}));
        unit->weight = body->AddComponent<zarvik::SkinnedMeshWeight>();
    }
    return root;
}

}  // namespace horseprefab
