/*
 * Builds the pieces a prefab is assembled from: child objects, colliders, jointed bodies, the
 * collision filter and the skinned body. AddTableBody is the centre of the physics side: it puts a
 * rigid body, a collider from AddTableCollider and a RagdollJoint on one bone, and it needs the
 * bodies above to exist already. AddSkinnedBody needs the whole bone tree in place, because it
 * binds the mesh by bone name.
 */
#include "tools/chargen/prefab/PrefabSteps.h"

#include <algorithm>
#include <memory>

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
#include "game/tools/RigTable.h"

namespace chargen {

// The parent takes ownership; the returned pointer is only borrowed from it.
zk::GameObject* Child(zk::GameObject& parent, const std::string& name) {
    return parent.AdoptChild(std::make_unique<zk::GameObject>(name));
}

zk::Transform* Find(zk::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root.transform();
    for (auto& c : root.children())
        if (zk::Transform* t = Find(*c, name)) return t;
    return nullptr;
}

// The field table comes from the component's own type, so one call serves any component class.
void SetFields(zk::Component& c, const zk::Json& values) {
    zk::LoadContext ctx;
    c.type().fields.Load(static_cast<zk::Component*>(&c), values, ctx);
}

zk::Collider* AddTableCollider(zk::GameObject& bone, const zarvik::RigBody& row, float boneLength) {
    if (row.shape == "sphere") {
        auto* s = bone.AddComponent<zk::SphereCollider>();
        s->SetRadius(row.radius);
        s->SetCenter(row.center);
        return s;
    }
    if (row.shape == "box") {
        auto* box = bone.AddComponent<zk::BoxCollider>();
        box->SetSize(row.size);
        box->SetCenter(row.center);
        return box;
    }
    // Only the capsule uses the measured bone length, and only when the row gives no positive
    // length.
    const float length = row.length > 0 ? row.length : boneLength;
    auto* c = bone.AddComponent<zk::CapsuleCollider>();
    c->SetDirection(1);
    c->SetRadius(row.radius);
    // The height is raised to the capsule's width, but the centre still uses the plain length.
    // With length 0.1 and radius 0.08 the height is 0.16 around y = 0.05, so the capsule spans
    // -0.03 to 0.13 along the bone.
    c->SetHeight(std::max(length, 2 * row.radius));
    c->SetCenter(zk::Vector3{0, 0.5f * length, 0} + row.center);
    return c;
}

namespace {
// Any letter other than F or K counts as limited.
zk::ConfigurableJointMotion MotionOf(char c) {
    using M = zk::ConfigurableJointMotion;
    return c == 'F' ? M::Free : c == 'K' ? M::Locked : M::Limited;
}
}  // namespace

zarvik::RagdollJoint* AddTableBody(zk::GameObject& bone, const zarvik::RigBody& row,
                                   float boneLength) {
    bone.AddComponent<zk::Rigidbody>()->SetMass(row.mass);
    zk::Collider* collider = AddTableCollider(bone, row, boneLength);
    auto* joint = row.motions.empty() ? nullptr : bone.AddComponent<zk::ConfigurableJoint>();
    auto* rj = bone.AddComponent<zarvik::RagdollJoint>();
    // Must come after the joint is added and before connectedBody() is read below, which decides
    // between locked and free linear motion.
    rj->Reset();  // connects the joint to the RagdollJoint above
    rj->collider = collider;
    if (!joint) return rj;
    const auto linear = joint->connectedBody() ? zk::ConfigurableJointMotion::Locked
                                               : zk::ConfigurableJointMotion::Free;
    joint->SetXMotion(linear);
    joint->SetYMotion(linear);
    joint->SetZMotion(linear);
    // A string that is not exactly three letters falls back to all limited, which also keeps the
    // indexing below in range. "FLK" gives X free, Y limited and Z locked, while "FK" is treated
    // as "LLL".
    const std::string m = row.motions.size() == 3 ? row.motions : "LLL";
    joint->SetAngularXMotion(MotionOf(m[0]));
    joint->SetAngularYMotion(MotionOf(m[1]));
    joint->SetAngularZMotion(MotionOf(m[2]));
    // The limits are set whatever the motions are. X has separate low and high angles; Y and Z
    // take one angle each.
    joint->SetLowAngularXLimit({row.lowX, 0, 0});
    joint->SetHighAngularXLimit({row.highX, 0, 0});
    joint->SetAngularYLimit({row.limitY, 0, 0});
    joint->SetAngularZLimit({row.limitZ, 0, 0});
    return rj;
}

zarvik::IgnoreCollision* IgnoreAmong(zk::GameObject& root,
                                     std::span<zk::Collider* const> colliders) {
    auto* ignore = Child(root, "IgnoreCollision")->AddComponent<zarvik::IgnoreCollision>();
    // The same colliders go into both lists, so crossing one list with the other covers every
    // pair.
    for (zk::Collider* c : colliders) {
        ignore->colliders1.emplace_back(c);
        ignore->colliders2.emplace_back(c);
    }
    return ignore;
}

zarvik::SkinnedMeshWeight* AddSkinnedBody(zk::GameObject& root, const SkinnedBody& body) {
    zk::GameObject* go = Child(root, "Body");
    auto* smr = go->AddComponent<zk::SkinnedMeshRenderer>();
    zk::Json materials = zk::Json::array();
    for (const std::string& m : body.materials) materials.push_back(m);
    // The mesh has to be set before the bones are bound, since the names to look up under `root`
    // come from it.
    SetFields(*smr, {{"mesh", body.mesh}, {"materials", materials}});
    // A failed binding is logged and the build goes on; a tool can still fail at the end by
    // checking the log's error count.
    if (!smr->BindBonesByName(root.transform()))
        zk::Log::Error("[" + body.tool + "] the body mesh names a bone the rig lacks");
    if (body.rootBone) smr->SetRootBone(body.rootBone);
    smr->SetLocalBounds(zk::Bounds(body.boundsCenter, body.boundsSize));
    auto* weight = go->AddComponent<zarvik::SkinnedMeshWeight>();
    // With no regions the component is still added and returned, its region list left as it was
    // created.
    if (body.regions) weight->vertexGroupItems = *body.regions;
    return weight;
}

}  // namespace chargen
