#pragma once
// A scene's lighting and fog: sun, sky, ambient light, reflections and fog,
// written into the renderer's globals when the component is enabled, and put
// back as they were when the level that carries it goes.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

namespace zk {
class Light;
class Texture;
}  // namespace zk

namespace zarvik {

class RenderSettings : public zk::Component {
    ZK_COMPONENT(RenderSettings, zk::Component)
public:
    enum class ColorSpace { Gamma = 0, Linear = 1 };

    ColorSpace colorSpace = ColorSpace::Linear;  // stored only: the renderer has one space
    zk::Asset<zk::Material> skybox;
    zk::Ref<zk::Light> sunSource;
    zk::AmbientMode ambientMode = zk::AmbientMode::Skybox;
    zk::Color ambientSkyColor{0, 0, 0, 1};
    zk::Color ambientEquatorColor{0, 0, 0, 1};
    zk::Color ambientGroundColor{0, 0, 0, 1};
    float ambientIntensity = 1;
    zk::DefaultReflectionMode defaultReflectionMode = zk::DefaultReflectionMode::Skybox;
    zk::Asset<zk::Texture> customReflectionTexture;
    int defaultReflectionResolution = 128;  // texels
    float reflectionIntensity = 1;
    bool fog = false;
    zk::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    zk::FogMode fogMode = zk::FogMode::ExponentialSquared;
    float fogDensity = 0.01f;    // per metre
    float fogStartDistance = 0;  // m
    float fogEndDistance = 800;  // m

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("colorSpace", colorSpace);
        v("skybox", skybox);
        v("sunSource", sunSource);
        v("ambientMode", ambientMode);
        v("ambientSkyColor", ambientSkyColor);
        v("ambientEquatorColor", ambientEquatorColor);
        v("ambientGroundColor", ambientGroundColor);
        v("ambientIntensity", ambientIntensity, zk::FieldRange{0, 8});
        v("defaultReflectionMode", defaultReflectionMode);
        v("customReflectionTexture", customReflectionTexture);
        v("defaultReflectionResolution", defaultReflectionResolution, zk::FieldRange{16, 2048});
        v("reflectionIntensity", reflectionIntensity, zk::FieldRange{0, 8});
        v("fog", fog);
        v("fogColor", fogColor);
        v("fogMode", fogMode);
        v("fogDensity", fogDensity, zk::FieldRange{0, 10});
        v("fogStartDistance", fogStartDistance, zk::FieldRange{0, 1e5});
        v("fogEndDistance", fogEndDistance, zk::FieldRange{0, 1e5});
    }

    /// Writes every value into the renderer's globals.
    void Set();

    void OnEnable() override;
    void OnDisable() override;

    /// What the renderer's globals hold, for a claim's baseline.
    struct State {
        std::shared_ptr<zk::Material> skybox;
        zk::Ref<zk::Light> sun;
        zk::AmbientMode ambientMode{};
        zk::Color ambientSky, ambientEquator, ambientGround;
        float ambientIntensity = 1;
        zk::DefaultReflectionMode reflectionMode{};
        std::shared_ptr<zk::Texture> reflection;
        int reflectionResolution = 128;
        float reflectionIntensity = 1;
        bool fog = false;
        zk::Color fogColor;
        zk::FogMode fogMode{};
        float fogDensity = 0, fogStart = 0, fogEnd = 0;

        static State Current();
        void Apply() const;
    };
};

}  // namespace zarvik
