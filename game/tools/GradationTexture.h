#pragma once
// Authored data for a gradient texture baker: the colour keys along the
// gradient and the texture to bake into, `width` texels wide. It does nothing
// at run time; tools read it.
#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zk {
class Texture2D;
}

namespace zarvik {

class GradationTexture : public zk::Component {
    ZK_COMPONENT(GradationTexture, zk::Component)
public:
    /// One colour key: its colour and where it sits along the gradient (0..1).
    struct ColorItem {
        zk::Color color = zk::Color::white();
        float time = 0;

        template <class V>
        void Fields(V& v) {
            v("color", color);
            v("time", time);
        }
    };
    /// A colour gradient as its keys, in order of time.
    struct Gradient {
        std::vector<ColorItem> keys;

        template <class V>
        void Fields(V& v) {
            v("keys", keys);
        }
    };

    Gradient gradient;
    std::vector<ColorItem> colors;
    zk::Asset<zk::Texture2D> target;
    int32_t width = 512;  // texels

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("gradient", gradient);
        v("colors", colors);
        v("target", target);
        v("width", width);
    }
};

}  // namespace zarvik
