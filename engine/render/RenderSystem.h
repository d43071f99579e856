#pragma once
// Draws a World each frame, after every LateUpdate: all enabled cameras in
// order of depth into one frame target the size of the logical screen (the
// render resolution), then the overlay hooks (the UI canvas), then the frame
// is copied to the window's back buffer, scaled to its drawable (the frame
// loop swaps). Screenshots read the frame back. When the window is the
// frame's size and no screenshot is due, the edge filter writes straight
// into the back buffer and the overlay draws there: one full-screen pass
// fewer, which a software rasteriser pays for every pixel.
//
// Without a window (or without a working GL context) it draws nothing, so
// game logic runs the same in tests that have no renderer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace zk {

class Camera;
class Material;
class Mesh;
class Window;

class RenderSystem final : public WorldSystem {
public:
    /// window: the GL context to draw with; it must outlive this system (the
    /// destructor makes it current to free GL objects). Null for a system
    /// that only keeps the API alive.
    explicit RenderSystem(Window* window);
    ~RenderSystem() override;

    bool ready() const { return device_ != nullptr; }
    RenderDevice* device() const { return device_.get(); }
    /// The frame drawn last (null before the first frame or without GL).
    RenderTexture* frameTarget() const { return frame_.get(); }

    /// Drawn after the cameras (and the edge filter), in the order added,
    /// into the frame target or the window's back buffer.
    using OverlayHook = std::function<void(RenderDevice&, const PixelTarget& target)>;
    int AddOverlay(OverlayHook hook);
    void RemoveOverlay(int id);

    /// Draws the frame; headless, only when a screenshot is due (see lazy).
    void OnPostLateUpdate() override;
    /// Draws the frame now, whatever lazy says. readBack: keep the whole
    /// frame (overlay included) in the frame target, to be read.
    void RenderFrame(bool readBack = false);
    /// Headless runs skip drawing frames nobody will look at: a frame is
    /// drawn when a screenshot of it is due, or when it is read back. On by
    /// default without a visible window.
    void SetLazy(bool lazy) { lazy_ = lazy; }
    bool lazy() const { return lazy_; }
    /// Renders one camera now into its targetTexture (or the frame target).
    void RenderCamera(Camera& camera);
    /// Draws one mesh now into target, cleared to `clear` first, with no
    /// camera or lights (identity view and projection): for passes whose
    /// shader places the vertices itself, such as painting into a texture.
    /// False without GL.
    bool DrawMeshNow(Mesh& mesh, Material& material, const Matrix4x4& model, RenderTexture& target,
                     const Color& clear);

    // --- screenshots ---
    /// Writes the next frame to path once it is drawn.
    void RequestScreenshot(std::string path);
    /// Writes every n-th frame to dir/frame_000123.png (n <= 0 turns it off).
    void SetScreenshotEvery(int frames, std::string dir);
    /// Writes the last drawn frame now. False without a frame or on I/O error.
    bool SaveLastFrame(const std::string& path);
    /// Reads the last drawn frame back (empty image without one).
    ImageData ReadLastFrame();

    /// How the frame's edges are smoothed, so that thin blades stay whole
    /// lines instead of breaking into dashes. Default EdgeFilter: one pass
    /// over the finished image, which software GL affords; Multisample4
    /// suits GPUs that resolve samples cheaply (phones' tile memory).
    enum class AntiAliasing { Off, EdgeFilter, Multisample4 };
    void SetAntiAliasing(AntiAliasing mode) { antiAliasing_ = mode; }
    AntiAliasing antiAliasing() const { return antiAliasing_; }

    /// Wall time of the last RenderFrame call, milliseconds.
    double lastFrameMilliseconds() const { return lastFrameMs_; }
    int framesRendered() const { return framesRendered_; }
    /// Frames the world has run since this system was added (drawn or not).
    int frameIndex() const { return frameIndex_; }

private:
    void RenderCameraInto(Camera& camera, RenderTexture& target);

    Window* window_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderTexture> frame_;
    std::vector<std::pair<int, OverlayHook>> overlays_;
    AntiAliasing antiAliasing_ = AntiAliasing::EdgeFilter;
    std::unique_ptr<RenderTexture> edgeFiltered_;  // the frame after the edge filter
    int nextOverlay_ = 1;
    std::vector<std::string> pendingShots_;
    int everyFrames_ = 0;
    std::string everyDir_;
    double lastFrameMs_ = 0;
    int framesRendered_ = 0;
    int frameIndex_ = 0;
    bool lazy_ = false;
    bool stale_ = false;  // the frame target is not the last frame as shown
    std::vector<DrawItem> items_;
};

}  // namespace zk
