/*
 * Forwards to the clock of the active World, or to a file-wide fallback clock while there is none,
 * so the same call can reach another clock once the active World changes. The target frame rate
 * belongs to no clock and stays the same across worlds.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace zk {

namespace {
int g_targetFrameRate = 60;
Clock g_fallback;  // lets Time be read before any World exists
}  // namespace

Clock& Time::clock() {
    World* w = World::active();
    return w ? w->clock() : g_fallback;
}

float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedTimeStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative steps are ignored and the old step stays; World::Tick needs a positive
    // step to run any.
    if (seconds > 0) clock().fixedDeltaTime = seconds;
}
float Time::timeScale() {
    return clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, which stops scaled time while unscaled time runs on.
    clock().timeScale = scale < 0 ? 0 : scale;
}
float Time::maximumDeltaTime() {
    return clock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    clock().maximumDeltaTime = seconds;
}
float Time::time() {
    return static_cast<float>(clock().time);
}
float Time::unscaledTime() {
    return static_cast<float>(clock().unscaledTime);
}
int Time::frameCount() {
    return clock().frameCount;
}
bool Time::inFixedTimeStep() {
    return clock().inFixedTimeStep;
}
int Time::targetFrameRate() {
    return g_targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}

}  // namespace zk
