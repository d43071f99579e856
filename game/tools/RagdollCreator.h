#pragma once
// Turns a humanoid rig into a physical ragdoll: finds the sixteen main bones
// by their rig names, strips any physics parts they carry, sizes a collider
// per bone from the distances between the bones and gives every bone a body
// (a rigid body held by a configurable joint) with its share of the total
// mass and angular limits per body part.
//
// The game has no editor: the prefab build step (tools/humanprefab) adds
// this component to the rig, raises `dirty`, calls Step() once and sets
// `done`. Nothing in the running game uses it.
#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/tools/RigTable.h"

namespace zk {
class Transform;
}

namespace zarvik {

class RagdollCreator : public zk::Component {
    ZK_COMPONENT(RagdollCreator, zk::Component)
public:
    enum class JointType : int32_t { ConfigurableJoint = 0, ArticulationBody = 1 };
    enum class ColliderType : int32_t { Capsule = 0, Box = 1 };

    zk::Ref<zk::Transform> root;
    zk::Ref<zk::Transform> hips, spine, chest, head;
    zk::Ref<zk::Transform> leftUpperArm, leftLowerArm, leftHand;
    zk::Ref<zk::Transform> rightUpperArm, rightLowerArm, rightHand;
    zk::Ref<zk::Transform> leftUpperLeg, leftLowerLeg, leftFoot;
    zk::Ref<zk::Transform> rightUpperLeg, rightLowerLeg, rightFoot;
    ColliderType torsoColliderType = ColliderType::Box;
    ColliderType headColliderType = ColliderType::Capsule;
    ColliderType armColliderType = ColliderType::Capsule;
    ColliderType handColliderType = ColliderType::Capsule;
    ColliderType legColliderType = ColliderType::Capsule;
    ColliderType footColliderType = ColliderType::Box;
    bool useSpine = false;
    bool useChest = true;
    bool useFixedFootRotation = true;
    float colliderLengthOverlap = 0.1f;  // fraction of the bone segment
    JointType jointType = JointType::ConfigurableJoint;
    float mass = 75;                // kg, whole body
    float jointRange = 1;           // scale of every angular limit
    float maxAngularVelocity = 20;  // rad/s
    bool dirty = false;
    bool done = false;
    /// The rig's table: when set, the bones are read through the humanoid
    /// bone mapping (HumanBones); else by the rig's bone names.
    zk::Asset<RigTable> rig;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("torsoColliderType", torsoColliderType);
        v("headColliderType", headColliderType);
        v("armColliderType", armColliderType);
        v("handColliderType", handColliderType);
        v("legColliderType", legColliderType);
        v("footColliderType", footColliderType);
        v("useSpine", useSpine);
        v("useChest", useChest);
        v("useFixedFootRotation", useFixedFootRotation);
        v("colliderLengthOverlap", colliderLengthOverlap);
        v("jointType", jointType);
        v("mass", mass);
        v("jointRange", jointRange);
        v("maxAngularVelocity", maxAngularVelocity);
        v("dirty", dirty);
        v("done", done);
        v("rig", rig);
    }

    /// The rig name of each humanoid bone, in the order the bones are read.
    static const char* const kBoneNames[16];
    /// The same bones as standard humanoid bone numbers.
    static const int kBoneNumbers[16];

    /// The authoring step: builds when `dirty`, then removes itself when `done`.
    void Step();
    void Create();
    /// Finds the bones and removes their physics parts. False when the rig
    /// lacks its hips (nothing can be built).
    bool Clear();
    void CreateColliders();
    void CreateJoints();
    void SetJoint(zk::Transform* target, float massScale, float lowerY, float upperY, float rangeZ,
                  float rangeX);
    static zk::Vector3 GetAxisVectorToDirection(const zk::Quaternion& r,
                                                const zk::Vector3& direction);

private:
    void CreateCollider(zk::Transform* target, const zk::Vector3& start, const zk::Vector3& end,
                        float width, float aspect, ColliderType colliderType, float lengthOverlap);
    void CreateHandCollider(zk::Transform* hand, zk::Transform* lowerArm);
    void CreateFootCollider(zk::Transform* foot, zk::Transform* lowerLeg, zk::Transform* upperLeg,
                            zk::Transform* rootTransform);
    void RemoveNow(zk::Object* object);
};

}  // namespace zarvik
