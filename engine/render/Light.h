#pragma once
// A light. The sun is a directional light (RenderSettings::sun, or else the
// first enabled directional light): it shines along its transform's forward
// and may cast a shadow map. Point lights (flashes, fire) light what lies
// within range; spot lights are drawn as point lights.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace zk {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    ZK_COMPONENT(Light, Component)

public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("lightType", lightType);
        v("color", color);
        v("intensity", intensity);
        v("range", range);
        v("shadows", shadows);
        v("shadowStrength", shadowStrength);
        v("shadowBias", shadowBias);
        v("shadowNormalBias", shadowNormalBias);
    }

    /// Named lightType: type() is the component type.
    LightType lightType = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  ///< metres, point and spot
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;

    static const std::vector<Light*>& enabledLights();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zk
