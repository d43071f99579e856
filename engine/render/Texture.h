#pragma once
// Anything a material can sample: a Texture2D or a RenderTexture.
#include <cstdint>
#include <string>

namespace zk {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    virtual int width() const = 0;
    virtual int height() const = 0;
    /// GL texture name, creating or refreshing it first; the GL context must
    /// be current. For the render device.
    virtual uint32_t GlTexture() = 0;

protected:
    /// Applies filterMode/wrapMode to the bound texture when they changed.
    void ApplySampling(uint32_t texture);
    FilterMode appliedFilter_ = FilterMode::Bilinear;
    TextureWrapMode appliedWrap_ = TextureWrapMode::Repeat;
    bool samplingApplied_ = false;
};

}  // namespace zk
