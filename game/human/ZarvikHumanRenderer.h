#pragma once
// An older body made of several renderer objects, one per piece ("Head",
// "Spine1", "LeftUpperArm", ...), each drawing the whole mesh: a cut hides
// what a piece must no longer show by zeroing the weights of the bones on the
// other side (a vertex with no weight collapses out of sight). The game's cut
// flow uses SkinnedMeshWeight instead; this stays for bodies built that way.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/BoneWeight.h"

namespace zk {
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace zk

namespace zarvik {

class ZarvikHumanRenderer : public zk::Component {
    ZK_COMPONENT(ZarvikHumanRenderer, zk::Component)
public:
    zk::Ref<zk::SkinnedMeshRenderer> renderer;
    std::vector<zk::Ref<zk::Transform>> bones;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("renderer", renderer);
        v("bones", bones);
    }
    void Start() override;
    /// Authoring set-up: renderer, bounds of 10 m round the origin, bones.
    void SetComponent();
    /// cutBone: 1 left upper leg, 2 right upper leg, 3 left lower leg, 4 right
    /// lower leg, 7 spine, 10 head, 13/14 left/right upper arm, 15/16
    /// left/right lower arm; any other number changes nothing.
    void Cut(int cutBone);
    const std::vector<zk::BoneWeight>& boneWeights() const { return boneWeights_; }

private:
    void SetWeight(std::string_view boneName, float value);
    void Refill(std::string_view boneName);
    std::shared_ptr<zk::Mesh> mesh_;
    std::vector<zk::BoneWeight> boneWeights_;
};

}  // namespace zarvik
