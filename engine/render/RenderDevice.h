#pragma once
// The OpenGL 3.3 core renderer. It knows meshes, materials, textures and
// render targets, and draws plain per-frame data (RenderTypes.h) that the
// scene components collect; it never looks at the scene itself. One device
// per GL context; the context must be current for every call.
//
// A frame: BeginFrame, one RenderView per camera into a RenderTexture, DrawUi
// on top, then Present (copies to the window, scaled) or a read-back.
// Front faces wind clockwise; view space looks down -z (the view matrix
// mirrors the world's +z-forward camera space).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace zk {

class GlProgram;
class Material;
class Mesh;
class Shader;
class Texture;
struct UiDrawList;

class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Checks the context and builds the programs. False with a logged reason.
    bool Initialize();
    const std::string& glRenderer() const { return glRenderer_; }

    void BeginFrame();
    void RenderView(const ViewData& view, const EnvironmentData& environment,
                    const std::vector<DrawItem>& items);
    /// Writes source into target (the same size) with its edges smoothed:
    /// anti-aliasing at the cost of one pass, for GLs where multisampling is
    /// dear (software rasterisers). The target may be the window itself.
    void AntiAlias(RenderTexture& source, const PixelTarget& target);
    /// Draws the overlay into target, in the target's pixels.
    void DrawUi(const UiDrawList& list, const PixelTarget& target);
    /// A render texture as a target (its multisampled buffers, if any).
    static PixelTarget TargetOf(RenderTexture& texture);
    /// Copies frame to the window's default framebuffer, stretched to it.
    void Present(RenderTexture& frame, int drawableWidth, int drawableHeight);

    const RenderStats& stats() const { return stats_; }
    /// Shadow map resolution (square), texels. Default 2048.
    void SetShadowResolution(int texels);
    /// Skin posed meshes once per view (transform feedback) instead of in
    /// every pass that draws them. On when the context supports it.
    void SetSkinOnce(bool on);
    bool skinOnce() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string glRenderer_;
    RenderStats stats_;
};

}  // namespace zk
