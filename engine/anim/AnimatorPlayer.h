#pragma once
// The playing side of an animator without any scene: per layer the current
// state and its clock, and during a cross-fade the state it fades from. It
// says which clips count and how much (Contributions); the Animator
// component turns that into bone poses. Plain data and deterministic, so the
// timing rules are tested on their own.
//
// Clocks: a state's time advances by dt x animator speed x state speed. A
// fixed-time cross-fade lasts its seconds of dt x animator speed; during it
// the target's weight rises linearly from 0 to 1 and the source keeps
// playing with the rest.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace zk {

class AnimatorPlayer {
public:
    struct Contribution {
        const AnimationClip* clip = nullptr;
        float time = 0;  // s inside the clip (wrapped or held)
        float weight = 0;
    };
    /// Clips per layer and state, in the controller's order (null for a
    /// state whose clip is missing: it poses nothing).
    using ClipTable = std::vector<std::vector<std::shared_ptr<const AnimationClip>>>;

    float speed = 1;  // whole animator; 0 pauses, negative plays backward

    /// Starts every layer in its default state (else its first) at time 0.
    void Setup(std::shared_ptr<const AnimatorController> controller, ClipTable clips);
    /// Swaps the clips (an override changed) keeping states and clocks.
    void SetClips(ClipTable clips);
    const AnimatorController* controller() const { return controller_.get(); }
    int layerCount() const { return static_cast<int>(layers_.size()); }

    /// Jumps to a state at a normalised time (0 = start, 1 = one length).
    /// False (nothing changes) for an unknown state or layer.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    /// Fades from what plays now to `state` (from its start) over `seconds`;
    /// 0 or less switches at once. Fading to the state already playing alone
    /// changes nothing; a new fade during a fade starts from the current
    /// target.
    bool CrossFadeInFixedTime(const std::string& state, float seconds, int layer = 0);
    void Update(float dt);

    /// -1 without states.
    int currentState(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    /// Current state's time over its clip's length (grows past 1 when it
    /// loops); 0 without a clip.
    float normalizedTime(int layer = 0) const;
    bool inTransition(int layer = 0) const;
    /// The current state's share of the layer: below 1 only while fading.
    float currentWeight(int layer = 0) const;
    float layerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// The clips of a layer with their times and weights (weights add to 1).
    void Contributions(int layer, std::vector<Contribution>& out) const;

private:
    struct Clock {
        int state = -1;
        float time = 0;  // s since the state began, at its speed
    };
    struct LayerRun {
        Clock current, previous;
        float weight = 1;
        float fade = 0, fadeElapsed = 0;  // s
        bool fading = false;
    };
    const AnimationClip* ClipOf(int layer, int state) const;
    float StateSpeed(int layer, int state) const;
    bool ValidLayer(int layer) const { return layer >= 0 && layer < layerCount(); }

    std::shared_ptr<const AnimatorController> controller_;
    ClipTable clips_;
    std::vector<LayerRun> layers_;
};

}  // namespace zk
