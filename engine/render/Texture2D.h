#pragma once
// An RGBA8 image held on the CPU and uploaded on first use. Rows are stored
// bottom row first (texture coordinate v = 0 at the bottom), as GL samples
// them; the PNG reader and writer flip.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace zk {

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height);
    ~Texture2D() override;

    /// Null (and a logged reason) when the file cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
    static std::shared_ptr<Texture2D> FromPixels(int width, int height,
                                                 const std::vector<Color32>& pixels);
    /// One opaque white texel: what an untextured material samples.
    static const std::shared_ptr<Texture2D>& white();

    int width() const override { return width_; }
    int height() const override { return height_; }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void SetPixels32(std::vector<Color32> pixels);
    /// Replaces the whole image (size may change).
    void Reinitialize(int width, int height);
    /// Marks the pixels for upload before the next draw.
    void Apply() { ++version_; }

    /// Copies a render target's pixels in (resizing to it); needs the GL
    /// context. Call Apply() afterwards to use the copy as a texture.
    void ReadPixels(class RenderTexture& source);
    /// The image as a PNG file's bytes.
    std::vector<uint8_t> EncodeToPNG() const;

    uint32_t GlTexture() override;

private:
    int width_, height_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1, uploaded_ = 0;
    uint32_t texture_ = 0;
    uint64_t context_ = 0;  // Window::contextId() texture_ belongs to
    int uploadedW_ = 0, uploadedH_ = 0;
};

}  // namespace zk
