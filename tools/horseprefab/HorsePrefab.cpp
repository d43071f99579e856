#include "tools/horseprefab/HorsePrefab.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/ZarvikHorse.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"
#include "game/human/ZarvikFootBody.h"
#include "tools/chargen/prefab/PrefabSteps.h"

namespace horseprefab {

using chargen::Child;
using chargen::Find;
using chargen::SetFields;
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
        float length = b.length;
        if (length <= 0 && bone->childCount() > 0)
            length = bone->GetChild(0)->localPosition().magnitude();
        zarvik::RagdollJoint* rj = chargen::AddTableBody(bone->gameObject(), b, length);
        colliders.push_back(rj->collider.get());
        auto* body = bone->gameObject().GetComponent<zk::Rigidbody>();
        body->SetDrag(options.drag);
        body->SetAngularDrag(options.angularDrag);
        body->SetMaxAngularVelocity(50);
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
    chargen::IgnoreAmong(*root, colliders);

    if (!options.bodyMesh.empty()) {
        chargen::SkinnedBody skin;
        skin.mesh = options.bodyMesh;
        skin.materials = {options.material};
        skin.rootBone = Find(*root, table.BoneOf("hips"));
        skin.boundsCenter = {0, 1, 0};
        skin.boundsSize = {4, 4, 4};
        skin.tool = "horseprefab";
        unit->weight = chargen::AddSkinnedBody(*root, skin);
    }
    return root;
}

}  // namespace horseprefab
