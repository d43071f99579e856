/*
 * Holds one process-wide set of lighting, reflection, fog and shadow settings as static members,
 * with a function that puts them all back to their starting values. Since they are static, a
 * change stays in force until it is overwritten or Reset runs.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"

namespace zk {

// These initialisers and the assignments in Reset state the same defaults twice. Change both
// together, or a fresh start and a reset will differ.
std::shared_ptr<Material> RenderSettings::skybox;
Ref<Light> RenderSettings::sun;
AmbientMode RenderSettings::ambientMode = AmbientMode::Skybox;
Color RenderSettings::ambientSkyColor = {0.21f, 0.23f, 0.26f};
Color RenderSettings::ambientEquatorColor = {0.11f, 0.12f, 0.13f};
Color RenderSettings::ambientGroundColor = {0.05f, 0.04f, 0.04f};
float RenderSettings::ambientIntensity = 1;
DefaultReflectionMode RenderSettings::defaultReflectionMode = DefaultReflectionMode::Skybox;
std::shared_ptr<Texture> RenderSettings::customReflection;
int RenderSettings::defaultReflectionResolution = 128;
float RenderSettings::reflectionIntensity = 1;
bool RenderSettings::fog = false;
Color RenderSettings::fogColor = {0.5f, 0.5f, 0.5f};
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;
float RenderSettings::shadowDistance = 30;

// Assigns every member defined above, so a new setting needs a line here too or its old value
// survives the reset. Clearing skybox and customReflection also gives up this class's share in
// those assets.
void RenderSettings::Reset() {
    skybox = nullptr;
    sun = nullptr;
    ambientMode = AmbientMode::Skybox;
    ambientSkyColor = {0.21f, 0.23f, 0.26f};
    ambientEquatorColor = {0.11f, 0.12f, 0.13f};
    ambientGroundColor = {0.05f, 0.04f, 0.04f};
    ambientIntensity = 1;
    defaultReflectionMode = DefaultReflectionMode::Skybox;
    customReflection = nullptr;
    defaultReflectionResolution = 128;
    reflectionIntensity = 1;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    shadowDistance = 30;
}

}  // namespace zk
