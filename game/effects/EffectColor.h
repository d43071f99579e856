/*
 * Describes a colour track: a list of timed, eased colour values, the renderer they go to, and a
 * mode that picks the property and channels. Init and ManualUpdate take the place of the base
 * track's versions, so the player drives it like its other tracks.
 */
#pragma once
// Tints a renderer's materials: the main colour or the emission, all four
// channels, the colour alone or the alpha alone.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "game/effects/EaseType.h"
#include "game/effects/EffectBase.h"

namespace zarvik {

struct EffectColorValue {
    float delay = 0;
    float duration = 1;
    zk::Color color{1, 1, 1, 1};
    EaseType easeType = EaseType::Linear;
    template <class V>
    void Fields(V& v) {
        v("delay", delay);
        v("duration", duration);
        v("color", color);
        v("easeType", easeType);
    }
};

class EffectColor : public EffectBase {
    ZK_COMPONENT(EffectColor, EffectBase)
public:
    // The mode is among the fields passed to Fields, so its numbers should stay as they are:
    // renumbering would change what existing data selects.
    enum class ColorMode : std::int32_t {
        MainColorRGBA = 0,
        MainColorRGB = 1,
        MainColorA = 2,
        EmissionRGBA = 3,
        EmissionRGB = 4,
        EmissionA = 5
    };
    zk::Ref<zk::Renderer> target;
    std::vector<EffectColorValue> values;
    // Counts from 0, so the default tints the first material alone.
    int materialIndex = 0;  // -1: every material
    zk::Color originalColor;
    ColorMode colorMode = ColorMode::MainColorRGBA;
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("target", target);
        v("values", values);
        v("materialIndex", materialIndex);
        v("originalColor", originalColor);
        v("colorMode", colorMode);
    }
    void Init(float initTime) override;
    bool ManualUpdate(float dt) override;
    void SetColor(const zk::Color& color);
};

}  // namespace zarvik
