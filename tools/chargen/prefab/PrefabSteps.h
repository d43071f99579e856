#pragma once
// The steps every prefab build tool shares, each the same for the swordsman
// and every creature: a new child object, a search of a tree by name, fields
// set by name as a scene file sets them, the body a rig table's `bodies` row
// describes (rigid body, collider, joint, RagdollJoint), one IgnoreCollision
// over a unit's colliders, and the skinned body with its regions. What
// differs between units is the layout of the target skeleton their code
// walks, which stays with each unit's builder.
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace zk {
class Collider;
}  // namespace zk

namespace zarvik {
struct RigBody;
struct RigRegion;
class IgnoreCollision;
class RagdollJoint;
class SkinnedMeshWeight;
}  // namespace zarvik

namespace chargen {

zk::GameObject* Child(zk::GameObject& parent, const std::string& name);
/// The first object of that name, depth first from `root` itself.
zk::Transform* Find(zk::GameObject& root, const std::string& name);
/// Loads fields by name, as a scene file would (asset names resolved).
void SetFields(zk::Component& c, const zk::Json& values);

/// The collider of one `bodies` row on its bone: a sphere or a box at
/// `center`, else a capsule along the bone's +Y from `center`, `length` end
/// to end (`boneLength` when the row gives 0), never shorter than its width.
zk::Collider* AddTableCollider(zk::GameObject& bone, const zarvik::RigBody& row, float boneLength);

/// One `bodies` row on its bone: a rigid body of the row's mass, its
/// collider, and a RagdollJoint. With `motions` the bone gets a configurable
/// joint to the nearest RagdollJoint above it (build parents first): locked
/// in place with the row's angular motions (L limited, F free, K locked) and
/// limits, or, for a body with none above, held to the world with its linear
/// motion free. An empty `motions` leaves the body without a joint: only its
/// unit's forces hold it.
zarvik::RagdollJoint* AddTableBody(zk::GameObject& bone, const zarvik::RigBody& row,
                                   float boneLength);

/// A child "IgnoreCollision" keeping every pair of `colliders` apart.
zarvik::IgnoreCollision* IgnoreAmong(zk::GameObject& root,
                                     std::span<zk::Collider* const> colliders);

struct SkinnedBody {
    std::string mesh;                    ///< skinned mesh asset
    std::vector<std::string> materials;  ///< per submesh
    zk::Transform* rootBone = nullptr;   ///< the hips
    zk::Vector3 boundsCenter, boundsSize;
    /// The regions the weight rebinds on a cut; empty when the unit is never cut.
    const std::vector<zarvik::RigRegion>* regions = nullptr;
    std::string tool;  ///< names the build step in its messages
};
/// A child "Body" with the skinned renderer bound to the bones under `root`
/// by name and a SkinnedMeshWeight.
zarvik::SkinnedMeshWeight* AddSkinnedBody(zk::GameObject& root, const SkinnedBody& body);

}  // namespace chargen
