#pragma once
// An offscreen colour (RGBA8) target with an optional depth texture. The
// render device draws every frame into one of these; cameras may target
// their own. GL objects are made on first use.
//
// With samples > 1 drawing goes into multisampled buffers (anti-aliasing)
// that are resolved into the texture when it is next read: sampled, read
// back or copied to the window.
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
    /// Samples per pixel (1: none). The contents are lost on a change. The
    /// GL may give fewer than asked (see samples()).
    void SetSamples(int samples);
    int samples() const { return samples_; }

    uint32_t GlTexture() override;
    // --- for the render device (GL context current) ---
    /// The framebuffer to draw into (multisampled when samples() > 1).
    uint32_t GlFramebuffer();
    /// The single-sampled framebuffer of the texture, resolved.
    uint32_t GlResolvedFramebuffer();
    /// The depth texture, resolved (multisampled depth is copied over too
    /// once this has been asked for).
    uint32_t GlDepthTexture();
    /// Reads the colour back, bottom row first.
    ImageData ReadPixels();

private:
    void Create();
    void Release();
    void Resolve();
    int width_, height_, depthBits_;
    int samples_ = 1, requestedSamples_ = 1;
    uint32_t framebuffer_ = 0, color_ = 0, depth_ = 0;
    uint32_t msFramebuffer_ = 0, msColor_ = 0, msDepth_ = 0;  // multisampled
    bool unresolved_ = false;  // drawn into the multisampled buffers since the last resolve
    bool resolveDepth_ = false;
    uint64_t context_ = 0;  // Window::contextId() the names belong to
    void Check();           // forgets names made in another context
};

}  // namespace zk
