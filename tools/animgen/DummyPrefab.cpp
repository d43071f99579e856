#include "tools/animgen/DummyPrefab.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/creatures/ZarvikDummy.h"
#include "game/human/RagdollJoint.h"
#include "game/tools/ActiveRagdollV2.h"
#include "game/tools/ActiveRagdollV2Joint.h"
#include "game/tools/RagdollCreator.h"
#include "game/tools/RaycastTarget.h"
#include "game/tools/SkeletonLines.h"
#include "tools/animgen/ClipBuilders.h"

namespace animgen {

using zk::GameObject;
using zk::Transform;
using zk::Vector3;

namespace {

void SetFields(zk::Component& c, const zk::Json& values) {
    zk::LoadContext ctx;
    c.type().fields.Load(static_cast<zk::Component*>(&c), values, ctx);
}

GameObject* Child(GameObject& parent, const std::string& name) {
    return parent.AdoptChild(std::make_unique<GameObject>(name));
}

Transform* Find(GameObject& root, const std::string& name) {
    if (root.name() == name) return &root.transform();
    for (auto& c : root.children())
        if (Transform* t = Find(*c, name)) return t;
    return nullptr;
}

// Slerp drive per body (N m / rad): stiff enough to hold the clip's pose
// within a few degrees while walking, soft enough for the feet to take
// the ground. The damper is critical for each body's own inertia.
struct Stiffness {
    const char* bone;
    float spring;
};
constexpr Stiffness kStiffness[] = {
    {"mixamorig1:Hips", 60000},       {"mixamorig1:Spine", 30000},
    {"mixamorig1:Spine1", 30000},     {"mixamorig1:Head", 4000},
    {"mixamorig1:LeftArm", 6000},     {"mixamorig1:RightArm", 6000},
    {"mixamorig1:LeftForeArm", 3000}, {"mixamorig1:RightForeArm", 3000},
    {"mixamorig1:LeftHand", 800},     {"mixamorig1:RightHand", 800},
    {"mixamorig1:LeftUpLeg", 40000},  {"mixamorig1:RightUpLeg", 40000},
    {"mixamorig1:LeftLeg", 20000},    {"mixamorig1:RightLeg", 20000},
    {"mixamorig1:LeftFoot", 3000},    {"mixamorig1:RightFoot", 3000},
};
// The hips hang from the dummy's hips on a linear drive: the whole body's
// weight (75 kg) sags it about 4 mm, and walking at 0.9 m/s it trails by
// about 2 cm (speed x damper / spring).
constexpr zk::JointDrive kHipsPull{2.0e5f, 4000, 20000};

}  // namespace

GameObject* BuildTrainingDummy(zk::World& world, const std::vector<humanprefab::RigBone>& rig,
                               const DummyOptions& options) {
    GameObject* root = world.CreateGameObject("TrainingDummy");
    auto* unit = root->AddComponent<zarvik::ZarvikDummy>();
    auto* ragdoll = root->AddComponent<zarvik::ActiveRagdollV2>();
    root->AddComponent<zarvik::RaycastTarget>();  // the pick marker shows on it
    unit->ragdoll = ragdoll;
    unit->walkSpeed = kWalkSpeed;

    humanprefab::BuildRig(rig, *root);
    auto* creator = root->AddComponent<zarvik::RagdollCreator>();
    creator->useSpine = true;
    creator->rig.Set("Characters/HumanRig");  // bones through the humanoid mapping
    creator->dirty = true;
    creator->Step();
    creator->done = true;
    creator->Step();

    // Skinned body, bound before the dummy skeleton (with the same bone
    // names) exists.
    if (!options.bodyMesh.empty()) {
        GameObject* body = Child(*root, "Body");
        auto* smr = body->AddComponent<zk::SkinnedMeshRenderer>();
        SetFields(*smr, {{"mesh", options.bodyMesh},
                         {"materials", {options.material, options.woundMaterial}}});
        if (!smr->BindBonesByName(root->transform()))
            zk::Log::Error("[animgen] the body mesh names a bone the rig lacks");
        if (Transform* hips = Find(*root, "mixamorig1:Hips")) smr->SetRootBone(hips);
        smr->SetLocalBounds(zk::Bounds({0, 0, 0}, {4, 4, 4}));
    }
    // A sword in the right hand, for the look only.
    if (Transform* hand = Find(*root, "mixamorig1:RightHand")) {
        GameObject* sword = Child(hand->gameObject(), "SwordMesh");
        sword->transform().SetPositionAndRotation(hand->position() + Vector3{0, -0.06f, 0},
                                                  zk::Quaternion::identity());
        SetFields(*sword->AddComponent<zk::MeshFilter>(), {{"mesh", "Characters/Sword"}});
        SetFields(*sword->AddComponent<zk::MeshRenderer>(),
                  {{"materials", {"Materials/Sword", "Materials/SwordHilt"}}});
    }

    // The animated copy.
    GameObject* dummyRoot = Child(*root, "DummyRoot");
    humanprefab::BuildRig(rig, *dummyRoot);
    auto* animator = dummyRoot->AddComponent<zk::Animator>();
    SetFields(*animator, {{"controller", kControllerName}});
    animator->updateMode = zk::Animator::UpdateMode::AnimatePhysics;
    ragdoll->root = &root->transform();
    ragdoll->dummyRoot = &dummyRoot->transform();
    ragdoll->bodyRoot = Find(*root, "mixamorig1:Hips");
    ragdoll->ignoreColliders = true;
    // The clip's own pose drawn beside the body that follows it.
    GameObject* lines = Child(*root, "ClipPoseLines");
    auto* skeleton = lines->AddComponent<zarvik::SkeletonLines>();
    skeleton->skeleton = &dummyRoot->transform();
    skeleton->offset = {1.1f, 0, 0};

    for (const char* name : zarvik::RagdollCreator::kBoneNames) {
        Transform* bone = Find(*root, name);
        if (!bone) continue;
        GameObject& go = bone->gameObject();
        auto* joint = go.GetComponent<zk::ConfigurableJoint>();
        if (!joint || !go.GetComponent<zk::Rigidbody>()) continue;
        // The marker the sword looks for; its target stays empty, so it
        // drives nothing.
        auto* marker = go.AddComponent<zarvik::RagdollJoint>();
        marker->Reset();
        marker->collider = go.GetComponentInChildren<zk::Collider>(true);
        // The root hangs from its goal on the linear drive alone.
        if (!joint->connectedBody()) marker->SetJointPosMotion(zk::ConfigurableJointMotion::Free);
        joint->SetRotationDriveMode(zk::RotationDriveMode::Slerp);
        float spring = 5000;
        for (const Stiffness& s : kStiffness)
            if (std::string(s.bone) == name) spring = s.spring;
        joint->SetSlerpDrive({spring, spring / 40, 1e9f});
        joint->SetProjectionMode(zk::JointProjectionMode::PositionAndRotation);

        auto* f = go.AddComponent<zarvik::ActiveRagdollV2Joint>();
        f->jointName = name;
        f->joint = joint;
        f->body = go.GetComponent<zk::Rigidbody>();
        f->collider = marker->collider;
        f->goal = Find(*dummyRoot, name);
        const zk::Rigidbody* connected = joint->connectedBody();
        f->goalParent =
            connected ? Find(*dummyRoot, connected->gameObject().name()) : &dummyRoot->transform();
        if (!connected) f->linearDrive = kHipsPull;
        ragdoll->joints.emplace_back(f);
    }
    return root;
}

}  // namespace animgen
