#pragma once
// The body split: every vertex of the body mesh carries a colour naming a
// region on one side of a prepared cut line. Replace re-binds, within one
// region, the vertices bound to one bone to another bone, so that after a cut
// each region follows only the bones of its own side and the skin tears
// cleanly. Works on a private copy of the mesh (other characters share the
// asset); only the skin stream is re-uploaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color32.h"
#include "engine/render/BoneWeight.h"
#include "game/tools/RigTable.h"

namespace zk {
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace zk

namespace zarvik {

/// A named region of the mesh, as the rig table lists them.
using VertexGroupItem = RigRegion;

class SkinnedMeshWeight : public zk::Component {
    ZK_COMPONENT(SkinnedMeshWeight, zk::Component)
public:
    std::vector<VertexGroupItem> vertexGroupItems;
    // Inspector values for trying a re-binding by hand; nothing reads them.
    zk::Color32 groupColor;
    std::string fromBone, toBone;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("vertexGroupItems", vertexGroupItems);
        v("groupColor", groupColor);
        v("fromBone", fromBone);
        v("toBone", toBone);
    }

    /// Makes the private mesh copy; false without a skinned renderer here.
    bool Init();
    void Replace(const zk::Color32& color, std::string_view fromBoneName,
                 std::string_view toBoneName);
    void Replace(std::string_view vertexGroupName, std::string_view fromBoneName,
                 std::string_view toBoneName);

    bool initialized() const { return init_; }
    zk::SkinnedMeshRenderer* renderer() const;
    const std::shared_ptr<zk::Mesh>& mesh() const { return mesh_; }
    const std::vector<zk::BoneWeight>& boneWeights() const { return boneWeights_; }

    /// Makes the copy before play rather than at the first cut, which lands
    /// inside a physics step.
    void Start() override;
    void OnDestroy() override;

private:
    bool init_ = false;
    zk::Ref<zk::SkinnedMeshRenderer> renderer_;
    std::shared_ptr<zk::Mesh> mesh_;
    std::vector<zk::Ref<zk::Transform>> bones_;
    std::vector<zk::BoneWeight> boneWeights_;
    std::vector<zk::Color32> colors_;
};

}  // namespace zarvik
