#pragma once
// A soft body: the direct children of `boneRoot` become loose rigid bodies
// (the "bones") held to their nearest neighbours by spring joints, so the
// whole sags, wobbles and springs back when bumped or hit. Each frame the
// springs are re-tuned from `spring` and `damper` (so they can be changed
// while it runs) and `center` is kept at the bones' mean position, for
// whatever should ride at the middle (eyes, a light, a camera target).
//
// The springs are explicit forces, stepped once per physics step, so past a
// stiffness set by the lightest bone, its number of springs and the step
// they would overshoot and blow up: the values pushed to the joints are held
// under that bound (MaxStableSpring, MaxStableDamper), whatever the fields say.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace zk {
class Rigidbody;
class SpringJoint;
}  // namespace zk

namespace zarvik {

class SoftBody : public zk::Component {
    ZK_COMPONENT(SoftBody, zk::Component)
public:
    float spring = 400;  ///< N/m, every spring
    float damper = 2;    ///< N s/m, every spring
    zk::Ref<zk::Transform> boneRoot;
    zk::Ref<zk::Transform> center;  ///< may be empty
    // Set-up, read by SetComponent.
    float boneMass = 0.5f;       ///< kg per bone
    float boneRadius = 0.0035f;  ///< m, each bone's sphere collider
    float boneDrag = 1;          ///< 1/s, linear and angular, so a struck body comes to rest
    int links = 6;               ///< springs from a bone to its nearest bones
    bool setUpOnStart = false;   ///< run SetComponent when the scene starts

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("spring", spring);
        v("damper", damper);
        v("boneRoot", boneRoot);
        v("center", center);
        v("boneMass", boneMass);
        v("boneRadius", boneRadius);
        v("boneDrag", boneDrag);
        v("links", links, zk::FieldRange{0, 64});
        v("setUpOnStart", setUpOnStart);
    }

    /// Throws away every joint, collider, body and joint target under
    /// `boneRoot` (itself included), then gives each direct child a body and
    /// a sphere collider and ties it by springs to its `links` nearest
    /// siblings at their present distances. A bone so small that it could
    /// pass through a thin floor in one step is made continuous.
    void SetComponent();

    void Start() override;
    void Update() override;

    /// The bones' mean world position (the origin with no bones).
    zk::Vector3 MeanBonePosition() const;
    /// The stiffest and most damped spring that stays stable at the current
    /// physics step, from the lightest bone and the most springs on one bone.
    float MaxStableSpring() const;
    float MaxStableDamper() const;
    const std::vector<zk::SpringJoint*>& springs() const { return springs_; }

private:
    void GatherSprings();

    std::vector<zk::SpringJoint*> springs_;  // reused every frame
    std::vector<zk::Rigidbody*> ends_;       // both bodies of every spring, reused
    float lightest_ = 0;                     // kg, of the bones the springs hold
    int mostSprings_ = 0;                    // on any one bone
};

}  // namespace zarvik
