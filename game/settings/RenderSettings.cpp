/*
 * Moves one set of lighting and fog values between the component's fields, a State snapshot and
 * the renderer's globals. Enabling offers a snapshot of the globals to the shared claim and then
 * writes the fields; disabling writes the kept snapshot back only if this component still holds
 * the claim.
 */
#include "game/settings/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "game/settings/SettingsClaim.h"

namespace zarvik {

ZK_COMPONENT_IMPL(RenderSettings)

namespace {
// One claim serves every RenderSettings component, so overlapping levels agree on a single holder
// and a single baseline.
SettingsClaim<RenderSettings::State>& Claim() {
    static SettingsClaim<RenderSettings::State> claim;
    return claim;
}
}  // namespace

// Inside this class the plain name RenderSettings means the component, so R names the renderer's
// globals. The snapshot's shared pointers keep the old skybox and reflection texture alive for as
// long as it holds them.
RenderSettings::State RenderSettings::State::Current() {
    using R = zk::RenderSettings;
    State s;
    s.skybox = R::skybox;
    s.sun = R::sun;
    s.ambientMode = R::ambientMode;
    s.ambientSky = R::ambientSkyColor;
    s.ambientEquator = R::ambientEquatorColor;
    s.ambientGround = R::ambientGroundColor;
    s.ambientIntensity = R::ambientIntensity;
    s.reflectionMode = R::defaultReflectionMode;
    s.reflection = R::customReflection;
    s.reflectionResolution = R::defaultReflectionResolution;
    s.reflectionIntensity = R::reflectionIntensity;
    s.fog = R::fog;
    s.fogColor = R::fogColor;
    s.fogMode = R::fogMode;
    s.fogDensity = R::fogDensity;
    s.fogStart = R::fogStartDistance;
    s.fogEnd = R::fogEndDistance;
    return s;
}

void RenderSettings::State::Apply() const {
    using R = zk::RenderSettings;
    R::sun = sun;
    R::skybox = skybox;
    R::ambientMode = ambientMode;
    R::ambientSkyColor = ambientSky;
    R::ambientEquatorColor = ambientEquator;
    R::ambientGroundColor = ambientGround;
    R::ambientIntensity = ambientIntensity;
    R::defaultReflectionMode = reflectionMode;
    R::customReflection = reflection;
    R::defaultReflectionResolution = reflectionResolution;
    R::reflectionIntensity = reflectionIntensity;
    R::fogColor = fogColor;
    R::fog = fog;
    R::fogMode = fogMode;
    R::fogDensity = fogDensity;
    R::fogStartDistance = fogStart;
    R::fogEndDistance = fogEnd;
}

void RenderSettings::Set() {
    State s;
    s.sun = sunSource;
    s.skybox = skybox.ptr;
    s.ambientMode = ambientMode;
    s.ambientSky = ambientSkyColor;
    s.ambientEquator = ambientEquatorColor;
    s.ambientGround = ambientGroundColor;
    s.ambientIntensity = ambientIntensity;
    s.reflectionMode = defaultReflectionMode;
    s.reflection = customReflectionTexture.ptr;
    s.reflectionResolution = defaultReflectionResolution;
    s.reflectionIntensity = reflectionIntensity;
    s.fogColor = fogColor;
    s.fog = fog;
    s.fogMode = fogMode;
    s.fogDensity = fogDensity;
    s.fogStart = fogStartDistance;
    s.fogEnd = fogEndDistance;
    s.Apply();
}

void RenderSettings::OnEnable() {
    // The globals must be read before Set() overwrites them, or the baseline would be this
    // component's own values. While another holder is in force, Take ignores the snapshot and only
    // changes the holder.
    Claim().Take(this, State::Current());
    Set();
}

void RenderSettings::OnDisable() {
    // If fog was off, level A enables, then B, A's release returns null and B's fog stays; B's
    // release later turns fog off again.
    if (const State* before = Claim().Release(this)) before->Apply();
}

}  // namespace zarvik
