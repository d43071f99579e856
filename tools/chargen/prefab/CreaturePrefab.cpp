#include "tools/chargen/prefab/CreaturePrefab.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/human/IgnoreCollision.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/TwoBoneIk.h"

namespace chargen {

namespace {

using zk::GameObject;
using zk::Quaternion;
using zk::Vector3;
using Motion = zk::ConfigurableJointMotion;

GameObject* Child(GameObject& parent, const std::string& name) {
    return parent.AdoptChild(std::make_unique<GameObject>(name));
}

int IndexOf(const std::vector<RigBone>& rig, const std::string& name) {
    for (size_t i = 0; i < rig.size(); ++i)
        if (rig[i].name == name) return static_cast<int>(i);
    return -1;
}

Motion MotionOf(char c) {
    return c == 'F' ? Motion::Free : c == 'K' ? Motion::Locked : Motion::Limited;
}

// The length of a bone: to its first child along its +Y.
float BoneLength(const std::vector<RigBone>& rig, int bone) {
    for (size_t i = 0; i < rig.size(); ++i) {
        if (rig[i].parent != bone) continue;
        return (Quaternion::Inverse(rig[bone].rotation) * (rig[i].position - rig[bone].position)).y;
    }
    return 0.2f;
}

zk::Collider* AddCollider(GameObject& go, const zarvik::RigBody& b, float boneLength) {
    if (b.shape == "sphere") {
        auto* s = go.AddComponent<zk::SphereCollider>();
        s->SetRadius(b.radius);
        s->SetCenter(b.center);
        return s;
    }
    if (b.shape == "box") {
        auto* box = go.AddComponent<zk::BoxCollider>();
        box->SetSize(b.size);
        box->SetCenter(b.center);
        return box;
    }
    const float length = b.length > 0 ? b.length : boneLength;
    auto* c = go.AddComponent<zk::CapsuleCollider>();
    c->SetDirection(1);
    c->SetRadius(b.radius);
    c->SetHeight(std::max(length, 2 * b.radius));
    c->SetCenter(Vector3{0, 0.5f * length, 0} + b.center);
    return c;
}

void SetFields(zk::Component& c, const zk::Json& values) {
    zk::LoadContext ctx;
    c.type().fields.Load(static_cast<zk::Component*>(&c), values, ctx);
}

}  // namespace

CreatureParts BuildCreature(zk::World& world, const std::string& name,
                            const std::vector<RigBone>& rig, const zarvik::RigTable& table,
                            const CreatureOptions& options) {
    CreatureParts parts;
    parts.root = world.CreateGameObject(name);
    GameObject& root = *parts.root;

    // Bones in the bind pose.
    const auto place = [&](GameObject& go, const RigBone& b) {
        if (b.parent < 0) {
            go.transform().SetLocalPositionAndRotation(b.position, b.rotation);
            return;
        }
        const RigBone& p = rig[static_cast<size_t>(b.parent)];
        const Quaternion inv = Quaternion::Inverse(p.rotation);
        go.transform().SetLocalPositionAndRotation(inv * (b.position - p.position),
                                                   inv * b.rotation);
    };
    for (const RigBone& b : rig) {
        GameObject& up = b.parent >= 0 ? *parts.bones[static_cast<size_t>(b.parent)] : root;
        GameObject* go = Child(up, b.name);
        place(*go, b);
        parts.bones.push_back(go);
    }

    // Bodies, parents first (a RagdollJoint connects to the one above it).
    std::vector<zk::Collider*> colliders;
    for (size_t i = 0; i < rig.size(); ++i) {
        const zarvik::RigBody* body = nullptr;
        for (const zarvik::RigBody& b : table.bodies)
            if (table.BoneOf(b.role) == rig[i].name) body = &b;
        if (!body) continue;
        GameObject& go = *parts.bones[i];
        auto* rb = go.AddComponent<zk::Rigidbody>();
        rb->SetMass(body->mass);
        colliders.push_back(AddCollider(go, *body, BoneLength(rig, static_cast<int>(i))));
        auto* joint = go.AddComponent<zk::ConfigurableJoint>();
        auto* rj = go.AddComponent<zarvik::RagdollJoint>();
        rj->Reset();
        rj->collider = colliders.back();
        const bool top = !joint->connectedBody();
        const Motion linear = top ? Motion::Free : Motion::Locked;
        joint->SetXMotion(linear);
        joint->SetYMotion(linear);
        joint->SetZMotion(linear);
        const std::string m = body->motions.size() == 3 ? body->motions : "LLL";
        joint->SetAngularXMotion(MotionOf(m[0]));
        joint->SetAngularYMotion(MotionOf(m[1]));
        joint->SetAngularZMotion(MotionOf(m[2]));
        joint->SetLowAngularXLimit({body->lowX, 0, 0});
        joint->SetHighAngularXLimit({body->highX, 0, 0});
        joint->SetAngularYLimit({body->limitY, 0, 0});
        joint->SetAngularZLimit({body->limitZ, 0, 0});
        parts.joints.push_back(rj);
    }

    // Target skeleton. The leg chains hang from MoveRoot, which sits under
    // the hips target, so the legs turn with the heading and travel with the
    // hips; the rest only lends its world rotations.
    GameObject* targets = Child(root, "Targets");
    const int hips = IndexOf(rig, table.BoneOf("hips"));
    std::vector<bool> underMoveRoot(rig.size(), false);
    for (const zarvik::RigLeg& leg : table.legs) {
        int i = IndexOf(rig, table.BoneOf(leg.upper));
        while (i >= 0 && rig[static_cast<size_t>(i)].parent != hips)
            i = rig[static_cast<size_t>(i)].parent;
        if (i >= 0) underMoveRoot[static_cast<size_t>(i)] = true;
    }
    for (size_t i = 0; i < rig.size(); ++i) {
        const RigBone& b = rig[i];
        GameObject* up = targets;
        if (underMoveRoot[i] && parts.moveRoot)
            up = parts.moveRoot;
        else if (b.parent >= 0)
            up = parts.targets[static_cast<size_t>(b.parent)];
        GameObject* t = Child(*up, b.name + "_Target");
        t->transform().SetPositionAndRotation(b.position, b.rotation);
        parts.targets.push_back(t);
        if (static_cast<int>(i) == hips) {
            parts.moveRoot = Child(*t, "MoveRoot");
            parts.moveRoot->transform().SetPositionAndRotation(b.position, b.rotation);
        }
    }
    for (const zarvik::RigTargetTurn& turn : table.targetTurns) {
        const int i = IndexOf(rig, table.BoneOf(turn.role));
        if (i < 0) continue;
        zk::Transform& t = parts.targets[static_cast<size_t>(i)]->transform();
        t.SetLocalRotation(Quaternion::Euler(turn.euler) * t.localRotation());
    }
    for (zarvik::RagdollJoint* rj : parts.joints) {
        const int i = IndexOf(rig, rj->gameObject().name());
        if (i >= 0) rj->target = &parts.targets[static_cast<size_t>(i)]->transform();
    }
    for (const zarvik::RigLeg& leg : table.legs) {
        const int upper = IndexOf(rig, table.BoneOf(leg.upper));
        const int lower = IndexOf(rig, table.BoneOf(leg.lower));
        const int end = IndexOf(rig, table.BoneOf(leg.end));
        if (upper < 0 || lower < 0 || end < 0 || !parts.moveRoot) continue;
        const std::string& n = rig[static_cast<size_t>(upper)].name;
        GameObject* goal = Child(*parts.moveRoot, n + "_Goal");
        goal->transform().SetPosition(rig[static_cast<size_t>(end)].position);
        GameObject* hint = Child(*parts.moveRoot, n + "_Hint");
        hint->transform().SetPosition(rig[static_cast<size_t>(lower)].position + Vector3{0, 0, 1});
        GameObject& upperTarget = *parts.targets[static_cast<size_t>(upper)];
        auto* ik = upperTarget.AddComponent<zarvik::TwoBoneIk>();
        ik->bone1 = &upperTarget.transform();
        ik->bone2 = &parts.targets[static_cast<size_t>(lower)]->transform();
        ik->boneEnd = &parts.targets[static_cast<size_t>(end)]->transform();
        ik->hint = &hint->transform();
        ik->target = &goal->transform();
        parts.legs.push_back(ik);
    }

    // The creature's own parts never collide while it lives.
    GameObject* ignore = Child(root, "IgnoreCollision");
    parts.ignore = ignore->AddComponent<zarvik::IgnoreCollision>();
    for (auto* c : colliders) {
        parts.ignore->colliders1.emplace_back(c);
        parts.ignore->colliders2.emplace_back(c);
    }
    parts.ignore->SetEnabled(options.ignoreCollisionsOn);

    if (!options.mesh.empty()) {
        GameObject* body = Child(root, "Body");
        auto* smr = body->AddComponent<zk::SkinnedMeshRenderer>();
        zk::Json materials = zk::Json::array();
        for (const std::string& m : options.materials) materials.push_back(m);
        SetFields(*smr, {{"mesh", options.mesh}, {"materials", materials}});
        if (!smr->BindBonesByName(root.transform()))
            zk::Log::Error("[creatureprefab] the body mesh names a bone the rig lacks");
        if (hips >= 0) smr->SetRootBone(&parts.bones[static_cast<size_t>(hips)]->transform());
        smr->SetLocalBounds(zk::Bounds({0, 0, 0}, {10, 10, 10}));
        parts.weight = body->AddComponent<zarvik::SkinnedMeshWeight>();
        parts.weight->vertexGroupItems = table.regions;
    }
    return parts;
}

}  // namespace chargen
