#pragma once
// Global lighting settings of the running scene: sun, sky, ambient light,
// reflections (stored only) and fog. Scene components write them; the render
// system reads them every frame.
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace zk {

class Light;
class Texture;

enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

class RenderSettings {
public:
    static std::shared_ptr<Material> skybox;
    static Ref<Light> sun;
    static AmbientMode ambientMode;
    static Color ambientSkyColor, ambientEquatorColor, ambientGroundColor;
    static float ambientIntensity;
    static DefaultReflectionMode defaultReflectionMode;
    static std::shared_ptr<Texture> customReflection;
    static int defaultReflectionResolution;
    static float reflectionIntensity;
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity, fogStartDistance, fogEndDistance;
    /// Metres from the camera that receive sun shadows.
    static float shadowDistance;

    /// The flat ambient colour (same as ambientSkyColor).
    static Color ambientLight() { return ambientSkyColor; }
    static void SetAmbientLight(const Color& c) { ambientSkyColor = c; }
    /// Back to the defaults of a new scene.
    static void Reset();
};

}  // namespace zk
