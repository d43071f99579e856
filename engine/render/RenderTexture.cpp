/*
 * Manages the GL objects behind one offscreen target: a colour texture, an optional depth texture,
 * and multisampled buffers when asked for. Each accessor that hands out a GL name first runs
 * Check, then Create if there is no framebuffer, so size and sample changes merely drop the
 * objects and the next use rebuilds them. GlFramebuffer marks the multisampled buffers as drawn
 * into; the reading accessors call Resolve, which copies them over once.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuGarbage.h"

namespace zk {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {
    wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    Release();
}

// Names go to GpuGarbage together with the context they came from. Zeroing framebuffer_ is what
// makes the next accessor call Create.
void RenderTexture::Release() {
    GpuGarbage::Framebuffer(framebuffer_, context_);
    GpuGarbage::Texture(color_, context_);
    GpuGarbage::Texture(depth_, context_);
    GpuGarbage::Framebuffer(msFramebuffer_, context_);
    GpuGarbage::Renderbuffer(msColor_, context_);
    GpuGarbage::Renderbuffer(msDepth_, context_);
    framebuffer_ = color_ = depth_ = 0;
    msFramebuffer_ = msColor_ = msDepth_ = 0;
    unresolved_ = false;
}

// Names of another context are forgotten, not deleted: in the current one the same numbers may
// belong to unrelated objects.
void RenderTexture::Check() {
    if (framebuffer_ && context_ != Window::currentContextId()) {
        framebuffer_ = color_ = depth_ = 0;
        msFramebuffer_ = msColor_ = msDepth_ = 0;
        unresolved_ = false;
    }
}

void RenderTexture::SetSamples(int samples) {
    samples = std::clamp(samples, 1, 16);
    // Compares with the request, not with samples_, which Create may lower. If 4 were asked for
    // and GL allows 2, comparing with samples_ would throw the target away on each call, and
    // RenderFrame calls this for every frame it draws.
    if (samples == requestedSamples_) return;
    requestedSamples_ = samples_ = samples;
    Release();
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Release();
}

void RenderTexture::Create() {
    context_ = Window::currentContextId();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    samplingApplied_ = false;
    ApplySampling(color_);
    if (depthBits_ > 0) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth_)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", status);
        Log::Error(std::string("[RenderTexture.Create] framebuffer incomplete: ") + hex);
    }

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 16 where GL allows 8 gives 8. At 1 the function stops with msFramebuffer_ still
    // 0, which GlFramebuffer and Resolve take as single-sampled.
    samples_ = std::min(requestedSamples_, std::max(1, static_cast<int>(maxSamples)));
    if (samples_ <= 1) return;
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        // Same depth format as the texture, because GL copies depth between framebuffers only if
        // the formats match.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_,
                                         height_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &msFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    if (msDepth_)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", status);
        Log::Warn(std::string("[RenderTexture.Create] multisampled framebuffer incomplete: ") +
                  hex + "; drawing without anti-aliasing");
        GpuGarbage::Framebuffer(msFramebuffer_, context_);
        GpuGarbage::Renderbuffer(msColor_, context_);
        GpuGarbage::Renderbuffer(msDepth_, context_);
        // requestedSamples_ keeps its value, so asking for the same count again does not retry; a
        // change of size does.
        msFramebuffer_ = msColor_ = msDepth_ = 0;
        samples_ = 1;
    }
}

void RenderTexture::Resolve() {
    if (!unresolved_ || !msFramebuffer_) return;
    unresolved_ = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // The scissor rectangle would also clip the blit, so it is switched off for the copy and
    // restored after.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (resolveDepth_ && depth_ && msDepth_) mask |= GL_DEPTH_BUFFER_BIT;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, mask, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

uint32_t RenderTexture::GlTexture() {
    Check();
    if (!framebuffer_) Create();
    Resolve();
    ApplySampling(color_);
    return color_;
}

uint32_t RenderTexture::GlFramebuffer() {
    Check();
    if (!framebuffer_) Create();
    if (!msFramebuffer_) return framebuffer_;
    // Takes for granted that the caller will draw, so ask for the framebuffer before each round of
    // drawing; with a remembered name the new pixels would not be resolved.
    unresolved_ = true;
    return msFramebuffer_;
}

uint32_t RenderTexture::GlResolvedFramebuffer() {
    Check();
    if (!framebuffer_) Create();
    Resolve();
    return framebuffer_;
}

uint32_t RenderTexture::GlDepthTexture() {
    Check();
    if (!framebuffer_) Create();
    resolveDepth_ = true;
    Resolve();
    return depth_;
}

ImageData RenderTexture::ReadPixels() {
    ImageData image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GlResolvedFramebuffer());
    // Rows take 4 bytes per pixel, so width 3 gives 12 bytes and an alignment of 4 adds no
    // padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace zk
