/*
 * Poses a mesh by its bones for drawing, for bounds and for baking on the CPU. Collect and
 * BakeMesh both take their matrices from ComputePalette, so a baked mesh follows the drawn pose.
 * Collect stores the palette in a member because the draw items keep raw pointers into it: they
 * are valid only until the next Collect or the end of this component.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Skinning.h"

namespace zk {

ZK_COMPONENT_IMPL(SkinnedMeshRenderer)

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // Reads the name before the next line moves the pointer away.
    mesh_.name = mesh ? mesh->name : std::string();
    mesh_.ptr = std::move(mesh);
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (!useLocalBounds_ && mesh_.ptr) return mesh_.ptr->bounds();
    return Bounds(localCenter_, localSize_);
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& b) {
    useLocalBounds_ = true;
    localCenter_ = b.center;
    localSize_ = b.size();
}

bool SkinnedMeshRenderer::BindBonesByName(Transform& root) {
    if (!mesh_.ptr || mesh_.ptr->boneNames.empty()) return false;
    std::vector<Ref<Transform>> found;
    std::function<Transform*(Transform&, const std::string&)> find =
        [&](Transform& t, const std::string& name) -> Transform* {
        // Depth first, parent before children: of several objects with one name, the first met is
        // bound.
        if (t.gameObject().name() == name) return &t;
        for (int i = 0; i < t.childCount(); ++i)
            if (Transform* r = find(*t.GetChild(i), name)) return r;
        return nullptr;
    };
    for (const std::string& name : mesh_.ptr->boneNames) {
        Transform* t = find(root, name);
        if (!t) return false;
        found.emplace_back(t);
    }
    // Replaced only once every name is found, so a failed search keeps the old list.
    bones_ = std::move(found);
    return true;
}

std::vector<Matrix4x4> SkinnedMeshRenderer::ComputePalette() const {
    std::vector<Matrix4x4> palette;
    if (!mesh_.ptr) return palette;
    const auto& bind = mesh_.ptr->bindposes();
    palette.resize(bones_.size());
    // A destroyed bone leaves its vertices where this object is.
    const Matrix4x4& self = transform().localToWorldMatrix();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Matrix4x4 b = bones_[i] ? bones_[i]->localToWorldMatrix() : self;
        // The bind pose applies first, taking the vertex into bone space. A bone without one uses
        // its own matrix alone.
        palette[i] = i < bind.size() ? b * bind[i] : b;
    }
    return palette;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (useLocalBounds_) {
        const Transform& space = rootBone_ ? *rootBone_ : transform();
        return localBounds().Transformed(space.localToWorldMatrix());
    }
    Bounds b(transform().position(), Vector3::zero());
    bool first = true;
    for (auto& bone : bones_) {
        if (!bone) continue;
        Vector3 p = bone->position();
        // The first live bone replaces the starting box, which would otherwise stretch to this
        // object's position.
        if (first)
            b = Bounds(p, Vector3::zero());
        else
            b.Encapsulate(p);
        first = false;
    }
    // Bones sit inside the skin; pad by a typical limb radius.
    b.Expand(0.5f);
    return b;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!mesh_.ptr) {
        out.Clear();
        return;
    }
    out = *mesh_.ptr;
    std::vector<Vector3> positions, normals;
    SkinVertices(*mesh_.ptr, ComputePalette(), positions, normals);
    // Skinning gives world positions, so they are brought back to local space.
    Matrix4x4 toLocal = transform().worldToLocalMatrix();
    for (auto& p : positions) p = toLocal.MultiplyPoint3x4(p);
    for (auto& n : normals) n = toLocal.MultiplyVector(n).normalized();
    out.SetVertices(std::move(positions));
    out.SetNormals(std::move(normals));
    // Without weights the baked copy is not skinned a second time.
    out.SetBoneWeights({});
    out.RecalculateBounds();
}

void SkinnedMeshRenderer::Collect(const ViewData&, std::vector<DrawItem>& out) {
    Mesh* mesh = mesh_.ptr.get();
    if (!mesh || mesh->subMeshCount() == 0) return;
    // Weights must match the vertices one to one, or the mesh is drawn rigid with item.model.
    bool skinned = !bones_.empty() && mesh->boneWeights().size() == mesh->vertices().size();
    if (skinned) palette_ = ComputePalette();
    int submeshes = mesh->subMeshCount();
    int draws = std::max(submeshes, materialCount());
    // Without fixed bounds the box around the bones is only a guess at the
    // skin: never cull on it (updateWhenOffscreen keeps it always drawn too).
    bool cull = useLocalBounds_ && !updateWhenOffscreen;
    Bounds world = cull ? bounds() : Bounds();
    for (int i = 0; i < draws; ++i) {
        DrawItem item;
        if (!Fill(item, i)) continue;
        item.mesh = mesh;
        // Extra materials redraw the last submesh: with 2 submeshes and 3 materials, draw 2 uses
        // submesh 1.
        item.submesh = std::min(i, submeshes - 1);
        item.model = transform().localToWorldMatrix();
        item.bounds = world;
        item.hasBounds = cull;
        if (skinned) {
            item.bones = palette_.data();
            item.boneCount = static_cast<int>(palette_.size());
        }
        out.push_back(item);
    }
}

}  // namespace zk
