#pragma once
// An active ragdoll that follows an animated dummy skeleton (under
// `dummyRoot`, played by its Animator) bone by bone through
// ActiveRagdollV2Joint followers.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Animator;
class Transform;
}  // namespace zk

namespace zarvik {

class ActiveRagdollV2Joint;

class ActiveRagdollV2 : public zk::Component {
    ZK_COMPONENT(ActiveRagdollV2, zk::Component)
public:
    zk::Ref<zk::Transform> root, bodyRoot, dummyRoot;
    bool ignoreColliders = false;
    std::vector<zk::Ref<ActiveRagdollV2Joint>> joints;
    float blend = 0;  // authoring value, not read
    bool useRot = true, usePos = true, useScale = true;
    zk::Ref<zk::Animator> animator;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("root", root);
        v("bodyRoot", bodyRoot);
        v("dummyRoot", dummyRoot);
        v("ignoreColliders", ignoreColliders);
        v("joints", joints);
        v("blend", blend);
        v("useRot", useRot);
        v("usePos", usePos);
        v("useScale", useScale);
    }

    /// Copies the use flags into every joint, finds the dummy's animator and,
    /// with `ignoreColliders`, makes every pair of joint colliders ignore
    /// each other.
    void Init();
    /// Cross-fades the dummy to a state over `fadeDuration` seconds.
    void Play(const std::string& animationName, float fadeDuration);
    /// The first joint named `jointName`, or null.
    ActiveRagdollV2Joint* GetJoint(const std::string& jointName) const;
};

}  // namespace zarvik
