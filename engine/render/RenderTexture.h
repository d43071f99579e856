#pragma once
// An offscreen colour (RGBA8) target with an optional depth texture. The
// render device draws every frame into one of these; cameras may target
// their own. GL objects are made on first use.
#include <cstdint>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"

namespace zk {

class RenderTexture final : public Texture {
public:
    /// depthBits: 0 for none, otherwise a 24-bit depth texture.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    /// Changes the size; the contents are lost.
    void Resize(int width, int height);

    uint32_t GlTexture() override;
    // --- for the render device (GL context current) ---
    uint32_t GlFramebuffer();
    uint32_t GlDepthTexture();
    /// Reads the colour back, bottom row first.
    ImageData ReadPixels();

private:
    void Create();
    void Release();
    int width_, height_, depthBits_;
    uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
    uint64_t context_ = 0;  // Window::contextId() the names belong to
    void Check();           // forgets names made in another context
};

}  // namespace zk
