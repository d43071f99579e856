#pragma once
// Puts a world's screen-overlay canvases on top of every frame the world's
// RenderSystem draws: after the cameras, each frame, the canvases are laid
// out and drawn (Canvas::DrawAll) into the frame target.
namespace zk {

class RenderSystem;

class UiOverlay {
public:
    /// Returns the overlay hook's id (for RenderSystem::RemoveOverlay).
    static int Install(RenderSystem& render);
};

}  // namespace zk
