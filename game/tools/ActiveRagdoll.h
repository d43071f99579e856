#pragma once
// The authoring tool of the first active-ragdoll kind: next to an animated
// humanoid with a configurable-joint ragdoll (`realBody`), it builds an
// invisible copy of the bone tree (the VirtualBody) that the animator plays
// instead, and gives every jointed bone an ActiveRagdollJoint following its
// copy. The humanoid bone mapping is the rig's table (`rig`).
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tools/RigTable.h"

namespace zk {
class Animator;
class GameObject;
}  // namespace zk

namespace zarvik {

class ActiveRagdollJoint;

class ActiveRagdoll : public zk::Component {
    ZK_COMPONENT(ActiveRagdoll, zk::Component)
public:
    zk::Ref<zk::GameObject> realBody;
    zk::Ref<zk::GameObject> virtualBody;
    zk::Ref<zk::Animator> virtualAnimator;
    std::vector<zk::Ref<ActiveRagdollJoint>> jointArray;
    zk::Asset<RigTable> rig;  // the humanoid mapping of realBody's rig

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("realBody", realBody);
        v("virtualBody", virtualBody);
        v("virtualAnimator", virtualAnimator);
        v("jointArray", jointArray);
        v("rig", rig);
    }

    /// Builds (or re-uses) the VirtualBody and binds every joint; false with
    /// an error when the real body or its animator and mapping are missing.
    bool SetComponent();
    /// The first joint following a standard humanoid bone, or null.
    ActiveRagdollJoint* GetJoint(int bone) const;

    /// The bones the followers are looked up among, in this order (the head
    /// is listed twice).
    static const std::vector<int> kBoneKeys;
};

}  // namespace zarvik
