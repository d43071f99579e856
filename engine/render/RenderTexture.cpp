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

void RenderTexture::Release() {
    GpuGarbage::Framebuffer(framebuffer_, context_);
    GpuGarbage::Texture(color_, context_);
    GpuGarbage::Texture(depth_, context_);
    framebuffer_ = color_ = depth_ = 0;
}

void RenderTexture::Check() {
    if (framebuffer_ && context_ != Window::currentContextId()) framebuffer_ = color_ = depth_ = 0;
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
    if (status != GL_FRAMEBUFFER_COMPLETE)
        {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", status);
        Log::Error(std::string("[RenderTexture.Create] framebuffer incomplete: ") + hex);
    }
}

uint32_t RenderTexture::GlTexture() {
    Check();
    if (!framebuffer_) Create();
    ApplySampling(color_);
    return color_;
}

uint32_t RenderTexture::GlFramebuffer() {
    Check();
    if (!framebuffer_) Create();
    return framebuffer_;
}

uint32_t RenderTexture::GlDepthTexture() {
    Check();
    if (!framebuffer_) Create();
    return depth_;
}

ImageData RenderTexture::ReadPixels() {
    ImageData image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GlFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

}  // namespace zk
