#pragma once
// Paints into a mesh's own texture from a camera: the brush image, projected
// from the brush camera like a slide projector, is baked into `dst` texel by
// texel in the mesh's texture space (shader "MeshPaint/MeshPaint"). The
// object's renderer shows `dst`, so the marks stay on the surface and move
// with it. Painting needs the renderer's GL context; without one Paint does
// nothing.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace zk {
class Material;
class Mesh;
class RenderTexture;
class SkinnedMeshRenderer;
class Texture2D;
}  // namespace zk

namespace zarvik {

class MeshPaint : public zk::Component {
    ZK_COMPONENT(MeshPaint, zk::Component)
public:
    /// The texture painted into. Set up with the renderer's main texture
    /// when empty; an asset's texture is copied first, so the marks of one
    /// object never reach the shared asset (or the next load of the level).
    zk::Asset<zk::Texture2D> dst;
    bool init = false;  // set-up done
    /// File name in the data folder the painted texture is written to when
    /// the object goes (empty: not kept).
    std::string saveAs;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("dst", dst);
        v("saveAs", saveAs);
    }

    /// Projects drawTex from a camera (its world-to-camera and projection
    /// matrices and forward axis) onto the mesh and bakes it into dst. False
    /// when nothing was drawn: no mesh, no texture, no GL, or a brush whose
    /// view misses the mesh.
    bool Paint(const std::shared_ptr<zk::Texture2D>& drawTex, const zk::Matrix4x4& worldToCamera,
               const zk::Matrix4x4& projection, const zk::Vector3& forward);
    /// Writes a render target's pixels as PNG to "RenderTextureOutput.png"
    /// in the data folder and logs where. The path, or empty on failure.
    std::filesystem::path SaveRenderTexture(zk::RenderTexture& renderTexture);
    /// Writes dst as PNG to the data folder under `fileName`. The path, or
    /// empty on failure.
    std::filesystem::path SaveTexture(const std::string& fileName) const;

    const std::shared_ptr<zk::Texture2D>& texture() const { return dst.ptr; }
    const std::shared_ptr<zk::Material>& material() const { return material_; }
    const std::shared_ptr<zk::Mesh>& mesh() const { return mesh_; }
    int paintCount() const { return paintCount_; }

    void OnDestroy() override;

private:
    void SetUp();
    std::shared_ptr<zk::Material> material_;
    std::shared_ptr<zk::Mesh> mesh_;
    zk::SkinnedMeshRenderer* skinnedMeshRenderer_ = nullptr;
    std::unique_ptr<zk::RenderTexture> target_;  // reused from paint to paint
    int paintCount_ = 0;
};

}  // namespace zarvik
