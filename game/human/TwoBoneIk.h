#pragma once
// Two-bone IK on the target skeleton (a leg: thigh, shin, foot): bends the
// chain so that its end reaches `target`, with the knee on the side of
// `hint`. Runs once per frame; the physical legs follow through their
// controllers during the physics steps.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace zarvik {

class TwoBoneIk : public zk::Component {
    ZK_COMPONENT(TwoBoneIk, zk::Component)
public:
    zk::Ref<zk::Transform> bone1;    // upper bone
    zk::Ref<zk::Transform> bone2;    // lower bone
    zk::Ref<zk::Transform> boneEnd;  // end of the chain (the foot)
    zk::Ref<zk::Transform> hint;     // the knee bends toward it
    zk::Ref<zk::Transform> target;   // the goal
    bool drawBone = true;            // editor drawing only
    bool drawGoal = true;
    bool drawHint = true;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("bone1", bone1);
        v("bone2", bone2);
        v("boneEnd", boneEnd);
        v("hint", hint);
        v("target", target);
        v("drawBone", drawBone);
        v("drawGoal", drawGoal);
        v("drawHint", drawHint);
    }

    void Update() override;
    /// One solve, as Update runs it.
    void Solve();
    /// World position of the middle joint that reaches the target.
    zk::Vector3 GetJointPosition() const;
    /// Shortest rotation carrying (current - origin) onto (target - origin).
    static zk::Quaternion GetDeltaRotation(const zk::Vector3& origin, const zk::Vector3& current,
                                           const zk::Vector3& target);
};

}  // namespace zarvik
