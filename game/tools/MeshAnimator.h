#pragma once
// Plays a crowd figure's baked vertex animation: the shader moves every
// vertex from the baked textures by "_AnimationTime" (s), which this
// component advances once per frame, after every Update, through a property
// block on the figure's renderer, so that the figures of a stand share one
// material and still run out of step. Phase and pace come from the game's
// seeded random source, so a fixed-seed run replays the same crowd.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/app/ManualCoroutine.h"

namespace zk {
class MeshFilter;
class MeshRenderer;
class Texture2D;
}  // namespace zk

namespace zarvik {

class MeshAnimator : public zk::Component {
    ZK_COMPONENT(MeshAnimator, zk::Component)
public:
    std::vector<std::string> animationNames;
    // Baking data: the shader reads the textures through the material; the
    // run-time code uses none of these three.
    std::vector<zk::Asset<zk::Texture2D>> textures;
    float bakeDuration = 5;                  // s
    float colorRadius = 0.5f;                // m
    float animationSpeed = 1;                // clip seconds per second of frame time
    zk::Ref<zk::MeshRenderer> meshRenderer;  // on this object when not set
    zk::Ref<zk::MeshFilter> meshFilter;      // on this object when not set

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("animationNames", animationNames);
        v("textures", textures);
        v("bakeDuration", bakeDuration);
        v("colorRadius", colorRadius);
        v("animationSpeed", animationSpeed);
        v("meshRenderer", meshRenderer);
        v("meshFilter", meshFilter);
    }

    /// Plays the animator's "Running" from a random point at a random pace
    /// (0.8 .. 1.2), then the vertex animation "Running".
    void Start() override;
    void LateUpdate() override;
    /// Restarts the vertex-animation routine when `animationName` is listed;
    /// any other name leaves the running one alone. The routine picks its own
    /// starting time, so `normalizedTime` is not used.
    void Play(const std::string& animationName, float normalizedTime);

private:
    Routine CoAnimate();
    std::optional<ManualCoroutine> co_;
};

}  // namespace zarvik
