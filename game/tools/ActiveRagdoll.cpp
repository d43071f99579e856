/*
 * Turns a jointed humanoid into a pair of skeletons: a bare copy that plays the animation and the
 * physical body whose joints follow it. SetComponent works in a fixed order: check the inputs,
 * mirror the bones if there is no copy yet, pair each joint with the copy bone at the same path,
 * move the animation over, then let each follower identify its humanoid bone. GetJoint searches
 * the list that this run leaves behind.
 */
#include "game/tools/ActiveRagdoll.h"

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/tools/ActiveRagdollJoint.h"
#include "game/tools/HumanBones.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ActiveRagdoll)

const std::vector<int> ActiveRagdoll::kBoneKeys = {10, 0,  1,  2,  3,  4,  5,  6,  7,  8, 54,
                                                   9,  10, 11, 12, 13, 14, 15, 16, 17, 18};

namespace {

// The empty path stands for the root itself; other paths are child names joined by slashes,
// relative to the root.
zk::Transform* AtPath(zk::Transform& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

}  // namespace

bool ActiveRagdoll::SetComponent() {
    zk::World* w = world();
    if (!realBody || !w) {
        zk::Log::Error("[ActiveRagdoll.SetComponent] ragdollBodyをセットしてから実行してください");
        return false;
    }
    auto* realAnimator = realBody->GetComponent<zk::Animator>();
    if (!realAnimator || !rig) {
        zk::Log::Error(
            "[ActiveRagdoll.SetComponent] ragdollBodyのAnimatorにavatarがセットされていません");
        return false;
    }
    zk::Transform& real = realBody->transform();
    if (!virtualBody) {
        zk::Log::Info("[ActiveRagdoll.SetComponent] VirtualBodyを作成します");
        zk::GameObject* copy = w->CreateGameObject("VirtualBody", &transform());
        // The copy takes the real body's local pose but hangs under this object, so the two line
        // up in the world only if both parents share a frame.
        copy->transform().SetLocalPositionAndRotation(real.localPosition(), real.localRotation());
        copy->transform().SetLocalScale(real.localScale());
        // Held in a std::function so that the lambda can call itself by name for each level of
        // children.
        std::function<void(const zk::Transform&, zk::Transform&)> mirror =
            [&](const zk::Transform& from, zk::Transform& to) {
                for (int i = 0; i < from.childCount(); ++i) {
                    const zk::Transform& child = *from.GetChild(i);
                    // Skips the mesh object and its whole branch, so a bone placed under a skinned
                    // mesh would have no counterpart in the copy.
                    if (child.gameObject().GetComponent<zk::SkinnedMeshRenderer>()) continue;
                    zk::GameObject* made = w->CreateGameObject(child.gameObject().name(), &to);
                    made->transform().SetLocalPositionAndRotation(child.localPosition(),
                                                                  child.localRotation());
                    made->transform().SetLocalScale(child.localScale());
                    mirror(child, made->transform());
                }
            };
        mirror(real, copy->transform());
        virtualBody = copy;
    }
    zk::Transform& copy = virtualBody->transform();
    // Walks the real tree while building the path to look up in the copy: a joint on Hips/Spine is
    // paired with Hips/Spine there. Renaming bones in one tree only breaks the pairing.
    std::function<void(zk::Transform&, const std::string&)> bind = [&](zk::Transform& t,
                                                                       const std::string& path) {
        if (auto* j = t.gameObject().GetComponent<zk::ConfigurableJoint>()) {
            auto* follower = t.gameObject().GetComponent<ActiveRagdollJoint>();
            // An existing follower is reused, so running the tool again does not stack a second
            // one on the bone.
            if (!follower) follower = t.gameObject().AddComponent<ActiveRagdollJoint>();
            follower->Setup(j, AtPath(copy, path));
        }
        for (int i = 0; i < t.childCount(); ++i) {
            zk::Transform& child = *t.GetChild(i);
            const std::string& name = child.gameObject().name();
            bind(child, path.empty() ? name : path + "/" + name);
        }
    };
    bind(real, "");

    virtualAnimator = virtualBody->GetComponent<zk::Animator>();
    if (!virtualAnimator) virtualAnimator = virtualBody->AddComponent<zk::Animator>();
    virtualAnimator->controller = realAnimator->controller;
    virtualAnimator->overrideController = realAnimator->overrideController;
    virtualAnimator->speed = realAnimator->speed;
    // Reload comes after the controller, override and speed are in place, so that it works from
    // the copied values.
    virtualAnimator->Reload();
    // The real body's own animator is switched off so that it does not write bone poses against
    // the physics joints.
    realAnimator->SetEnabled(false);

    jointArray.clear();
    for (ActiveRagdollJoint* j : realBody->GetComponentsInChildren<ActiveRagdollJoint>(true))
        jointArray.emplace_back(j);
    std::vector<zk::Transform*> transforms;
    // Index i of this list belongs to index i of kBoneKeys; the followers rely on that pairing to
    // turn a transform back into a bone number.
    for (int key : kBoneKeys) transforms.push_back(HumanBones::Find(*rig.get(), copy, key));
    for (auto& j : jointArray)
        if (j) j->SetComponent(kBoneKeys, transforms);
    return true;
}

ActiveRagdollJoint* ActiveRagdoll::GetJoint(int bone) const {
    for (const auto& j : jointArray)
        if (j && j->targetBone == bone) return j.get();
    return nullptr;
}

}  // namespace zarvik
