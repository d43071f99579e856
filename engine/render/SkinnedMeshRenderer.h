#pragma once
// Draws a mesh deformed by a list of bone transforms (GPU skinning, four
// weights a vertex). The palette is bone local-to-world x the mesh's bind
// pose, so an unposed skeleton draws the mesh as it was modelled.
//
// Bounds are computed around the bones each frame unless fixed local bounds
// are set (relative to rootBone, or to this object without one).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace zk {

class SkinnedMeshRenderer : public Renderer {
    ZK_COMPONENT(SkinnedMeshRenderer, Renderer)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("mesh", mesh_);
        v("bones", bones_);
        v("rootBone", rootBone_);
        v("useLocalBounds", useLocalBounds_);
        v("localBoundsCenter", localCenter_);
        v("localBoundsSize", localSize_);
        v("allowOcclusionWhenDynamic", allowOcclusionWhenDynamic);
        v("updateWhenOffscreen", updateWhenOffscreen);
    }

    bool allowOcclusionWhenDynamic = true;
    bool updateWhenOffscreen = false;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_.ptr; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    const std::vector<Ref<Transform>>& bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    /// Binds the bone list by the mesh's bone names, searching below root
    /// (itself included). False, leaving the list alone, if a name is
    /// missing or the mesh has no names.
    bool BindBonesByName(Transform& root);
    Transform* rootBone() const { return rootBone_.get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }

    /// Fixed bounds in the space of rootBone (or of this object); until some
    /// are set, the mesh's own bounds.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& b);
    bool hasFixedBounds() const { return useLocalBounds_; }
    Bounds bounds() const override;

    /// The mesh in its current pose, in this object's local space (as the
    /// engine bakes it for picking, painting and tests).
    void BakeMesh(Mesh& out) const;
    /// Bone local-to-world x bind pose, one per bone.
    std::vector<Matrix4x4> ComputePalette() const;

    void Collect(const ViewData& view, std::vector<DrawItem>& out) override;

private:
    Asset<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    bool useLocalBounds_ = false;
    Vector3 localCenter_, localSize_;
    std::vector<Matrix4x4> palette_;
};

}  // namespace zk
