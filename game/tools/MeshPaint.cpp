/*
 * Projects a brush image onto a mesh and stores the result in its texture. The first Paint calls
 * SetUp, which finds the mesh and renderer and makes sure dst is a copy where needed. Each Paint
 * then draws the mesh into a render target with the current dst as input and reads the pixels back
 * into dst. OnDestroy writes the texture to a file if at least one paint succeeded and a name is
 * set.
 */
#include "game/tools/MeshPaint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/tools/DataFolderPng.h"

namespace zarvik {

ZK_COMPONENT_IMPL(MeshPaint)

namespace {

constexpr const char* kShader = "MeshPaint/MeshPaint";

// Duplicates pixels, name, filter and wrap mode, so the copy is sampled like its source.
std::shared_ptr<zk::Texture2D> CopyOf(const zk::Texture2D& t) {
    auto copy = zk::Texture2D::FromPixels(t.width(), t.height(), t.GetPixels32());
    copy->name = t.name;
    copy->filterMode = t.filterMode;
    copy->wrapMode = t.wrapMode;
    return copy;
}

}  // namespace

void MeshPaint::SetUp() {
    // Set before the searches, so set-up runs once even when it finds no mesh or texture.
    init = true;
    material_ = std::make_shared<zk::Material>(zk::Shader::FindOrDefault(kShader));
    material_->name = kShader;
    if (auto* filter = gameObject().GetComponentInChildren<zk::MeshFilter>())
        mesh_ = filter->sharedMesh();
    // With no filter mesh, an empty mesh becomes the buffer that Paint bakes the skinned pose
    // into. If there is no skinned renderer either, it stays empty and Paint returns false.
    if (!mesh_) {
        skinnedMeshRenderer_ = gameObject().GetComponentInChildren<zk::SkinnedMeshRenderer>();
        mesh_ = std::make_shared<zk::Mesh>();
    }
    // The surface shows what is painted: dst is the renderer's main texture.
    zk::Renderer* renderer = skinnedMeshRenderer_
                                 ? static_cast<zk::Renderer*>(skinnedMeshRenderer_)
                                 : gameObject().GetComponentInChildren<zk::MeshRenderer>();
    zk::Material* shown = renderer ? renderer->material() : nullptr;
    // Only a Texture2D main texture can be copied; with any other kind dst stays empty and Paint
    // returns false.
    if (!dst.ptr && shown)
        if (auto* t = dynamic_cast<zk::Texture2D*>(shown->mainTexture().get()))
            dst.ptr = CopyOf(*t);
    // A non-empty name marks dst as an asset. The copy must come before dst is given to the
    // material below, or the renderer would go on showing the shared texture.
    if (dst.ptr && !dst.name.empty()) dst.ptr = CopyOf(*dst.ptr);
    if (dst.ptr && shown) shown->SetMainTexture(dst.ptr);
}

bool MeshPaint::Paint(const std::shared_ptr<zk::Texture2D>& drawTex,
                      const zk::Matrix4x4& worldToCamera, const zk::Matrix4x4& projection,
                      const zk::Vector3& forward) {
    if (!init) SetUp();
    if (!dst.ptr || !drawTex || !mesh_) return false;
    material_->SetTexture("_MainTex", dst.ptr);
    material_->SetTexture("_DrawTex", drawTex);
    material_->SetMatrix("_WorldToCameraMatrix", worldToCamera);
    material_->SetMatrix("_ProjectionMatrix", projection);
    material_->SetVector("_CameraForward", zk::Vector4(forward, 0));
    // A skinned mesh is painted in its current pose, baked into world space.
    zk::Matrix4x4 model = transform().localToWorldMatrix();
    // The bake is repeated for each Paint because the pose may have changed. The identity matrix
    // keeps the object's transform from being applied a second time.
    if (skinnedMeshRenderer_) {
        skinnedMeshRenderer_->BakeMesh(*mesh_);
        model = zk::Matrix4x4::identity();
    }
    // Also covers the placeholder mesh that SetUp makes when it finds nothing to paint.
    if (mesh_->vertices().empty()) return false;
    // A brush whose view misses the mesh would change nothing: the draw and
    // the read-back (a stall on a phone's GPU) are skipped.
    if (!zk::Frustum(projection * worldToCamera).Touches(mesh_->bounds().Transformed(model)))
        return false;
    zk::RenderSystem* rs = world() ? world()->GetSystem<zk::RenderSystem>() : nullptr;
    if (!rs || !rs->ready()) return false;
    zk::Texture2D& out = *dst.ptr;
    // The target must match dst in size for the read-back, so it is rebuilt only when that size
    // changes.
    if (!target_ || target_->width() != out.width() || target_->height() != out.height())
        target_ = std::make_unique<zk::RenderTexture>(out.width(), out.height(), /*depthBits=*/0);
    // The draw goes to a separate target because dst is an input of the same draw, and OpenGL does
    // not define sampling a texture while rendering into it.
    if (!rs->DrawMeshNow(*mesh_, *material_, model, *target_, zk::Color(0, 0, 0, 0))) return false;
    // Replaces dst's pixels with the target's, so earlier marks survive only as far as the shader
    // carries them over from _MainTex.
    out.ReadPixels(*target_);
    out.Apply();
    // Counts completed paints only; OnDestroy relies on this to skip saving an unpainted texture.
    ++paintCount_;
    return true;
}

std::filesystem::path MeshPaint::SaveRenderTexture(zk::RenderTexture& renderTexture) {
    // Written to the data folder: a shipped game's assets folder is read-only
    // (and inside the package), and nothing there may change at run time.
    zk::RenderSystem* rs = world() ? world()->GetSystem<zk::RenderSystem>() : nullptr;
    if (!rs || !rs->ready()) return {};
    // A temporary texture of the same size receives the pixels, so dst is not touched.
    zk::Texture2D pixels(renderTexture.width(), renderTexture.height());
    pixels.ReadPixels(renderTexture);
    std::filesystem::path path =
        WriteDataFolderPng(pixels, "RenderTextureOutput.png", "MeshPaint.SaveRenderTexture");
    if (!path.empty()) zk::Log::Info("RenderTexture saved to " + path.string());
    return path;
}

std::filesystem::path MeshPaint::SaveTexture(const std::string& fileName) const {
    if (!dst.ptr) return {};
    return WriteDataFolderPng(*dst.ptr, fileName, "MeshPaint.SaveTexture");
}

void MeshPaint::OnDestroy() {
    // SaveTexture's returned path is dropped, so a failed write doesn't interrupt destruction
    // here.
    if (paintCount_ > 0 && !saveAs.empty()) SaveTexture(saveAs);
}

}  // namespace zarvik
