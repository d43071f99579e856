/*
 * Keeps an image in CPU memory and mirrors it to a GL texture on demand. Pixel edits change just
 * the CPU copy; Apply and Reinitialize raise a version counter, and GlTexture uploads when that
 * differs from the version last uploaded. GlTexture also makes a new GL object when a different
 * context is current, then has the base class bring the sampling state up to date.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"

namespace zk {

// Returns before binding when nothing changed, so a caller can't count on the texture being bound
// afterwards.
void Texture::ApplySampling(uint32_t texture) {
    if (samplingApplied_ && appliedFilter_ == filterMode && appliedWrap_ == wrapMode) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    appliedFilter_ = filterMode;
    appliedWrap_ = wrapMode;
    samplingApplied_ = true;
}

// Sizes below 1 become 1. Members initialise in declaration order, so pixels_ is sized from the
// already clamped width_ and height_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color32(255, 255, 255, 255)) {}

Texture2D::~Texture2D() {
    // The context goes along with the name because a GL name has meaning only in the context (or
    // share group) that made it.
    GpuGarbage::Texture(texture_, context_);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    ImageData image;
    if (!ReadPng(path, image)) return nullptr;
    auto t = std::make_shared<Texture2D>(image.width, image.height);
    t->pixels_ = std::move(image.pixels);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height,
                                                 const std::vector<Color32>& pixels) {
    auto t = std::make_shared<Texture2D>(width, height);
    // A count that doesn't fit the clamped size is ignored and the image stays white: 2 x 2 takes
    // exactly 4 pixels.
    if (pixels.size() == t->pixels_.size()) t->pixels_ = pixels;
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    static const std::shared_ptr<Texture2D> w = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "white";
        return t;
    }();
    return w;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Reads outside the image repeat its edge: with width 4, x = 9 reads column 3. SetPixel drops
    // such writes instead.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) return;
    pixels_ = std::move(pixels);
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(255, 255, 255, 255));
    // The new size is marked for upload here, so no Apply is needed after this call.
    ++version_;
}

void Texture2D::ReadPixels(RenderTexture& source) {
    ImageData image = source.ReadPixels();
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.pixels);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    ImageData image;
    image.width = width_;
    image.height = height_;
    image.pixels = pixels_;
    return EncodePng(image);
}

uint32_t Texture2D::GlTexture() {
    if (texture_ && context_ != Window::currentContextId()) {
        // Made in another context: that name means nothing here.
        texture_ = 0;
        // version_ starts at 1 and only counts up, so 0 forces an upload into the new texture.
        uploaded_ = 0;
        uploadedW_ = uploadedH_ = 0;
    }
    if (!texture_) {
        context_ = Window::currentContextId();
        glGenTextures(1, &texture_);
        // A new GL object has default sampling, so the cached filter and wrap no longer describe
        // it.
        samplingApplied_ = false;
    }
    if (uploaded_ != version_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Same size: the existing storage is overwritten. Otherwise glTexImage2D allocates it
        // anew.
        if (uploadedW_ == width_ && uploadedH_ == height_) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels_.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels_.data());
        }
        uploadedW_ = width_;
        uploadedH_ = height_;
        uploaded_ = version_;
    }
    ApplySampling(texture_);
    return texture_;
}

}  // namespace zk
