/*
 * Runs a current and a previous clock for each controller layer and turns them into weighted clip
 * samples. Setup builds the layers, Play and CrossFadeInFixedTime choose states, Update moves the
 * clocks, and Contributions reads the result without changing it. State indexes address the
 * controller's states and the clip table alike, so both must keep the same order.
 */
#include "engine/anim/AnimatorPlayer.h"

#include <algorithm>
#include <cmath>

namespace zk {

void AnimatorPlayer::Setup(std::shared_ptr<const AnimatorController> controller, ClipTable clips) {
    controller_ = std::move(controller);
    clips_ = std::move(clips);
    // Cleared before the null check, so without a controller no layers remain and ValidLayer
    // rejects every index.
    layers_.clear();
    if (!controller_) return;
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        int start = layer.FindState(layer.defaultState);
        // An unknown default falls back to the first state. A layer with no states keeps -1, which
        // ClipOf answers with null and StateSpeed with 0.
        if (start < 0 && !layer.states.empty()) start = 0;
        layers_[i].current.state = start;
        layers_[i].weight = std::clamp(layer.weight, 0.0f, 1.0f);
    }
}

void AnimatorPlayer::SetClips(ClipTable clips) {
    clips_ = std::move(clips);
}

const AnimationClip* AnimatorPlayer::ClipOf(int layer, int state) const {
    if (layer < 0 || state < 0 || static_cast<size_t>(layer) >= clips_.size()) return nullptr;
    const auto& row = clips_[static_cast<size_t>(layer)];
    return static_cast<size_t>(state) < row.size() ? row[static_cast<size_t>(state)].get()
                                                   : nullptr;
}

float AnimatorPlayer::StateSpeed(int layer, int state) const {
    if (!controller_ || state < 0) return 0;
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].speed;
}

bool AnimatorPlayer::Play(const std::string& state, int layer, float normalizedTime) {
    if (!ValidLayer(layer)) return false;
    const int index = controller_->layers[static_cast<size_t>(layer)].FindState(state);
    if (index < 0) return false;
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimationClip* clip = ClipOf(layer, index);
    // The clock is in seconds: 0.5 on a 2 s clip starts at 1 s. Without a clip there is no length
    // to scale by, so it starts at 0.
    run.current = {index, clip ? normalizedTime * clip->duration() : 0.0f};
    run.fading = false;
    return true;
}

bool AnimatorPlayer::CrossFadeInFixedTime(const std::string& state, float seconds, int layer) {
    if (!ValidLayer(layer)) return false;
    const int index = controller_->layers[static_cast<size_t>(layer)].FindState(state);
    if (index < 0) return false;
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (!run.fading && run.current.state == index) return true;
    // Written as a negation so that a NaN duration also switches at once instead of starting a
    // fade that never ends.
    if (!(seconds > 0) || run.current.state < 0) return Play(state, layer, 0);
    // Only one source is kept. Fading to C while A still fades into B drops A at once, and B
    // becomes the source at full weight.
    run.previous = run.current;
    run.current = {index, 0};
    run.fade = seconds;
    run.fadeElapsed = 0;
    run.fading = true;
    return true;
}

void AnimatorPlayer::Update(float dt) {
    // The clocks accumulate, so a single NaN or infinite step would stay in them for good.
    if (!std::isfinite(dt)) return;
    const float step = dt * speed;
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        const int layer = static_cast<int>(i);
        run.current.time += step * StateSpeed(layer, run.current.state);
        if (!run.fading) continue;
        run.previous.time += step * StateSpeed(layer, run.previous.state);
        // Uses the magnitude, so a fade also finishes when playing backward. At speed 2 and dt
        // 0.05 each update adds 0.1 s, ending a 0.25 s fade on the third; at speed 0 it stands
        // still.
        run.fadeElapsed += std::fabs(step);
        if (run.fadeElapsed >= run.fade) run.fading = false;
    }
}

int AnimatorPlayer::currentState(int layer) const {
    return ValidLayer(layer) ? layers_[static_cast<size_t>(layer)].current.state : -1;
}

std::string AnimatorPlayer::currentStateName(int layer) const {
    const int state = currentState(layer);
    if (state < 0) return {};
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

float AnimatorPlayer::normalizedTime(int layer) const {
    if (!ValidLayer(layer)) return 0;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const AnimationClip* clip = ClipOf(layer, run.current.state);
    const float length = clip ? clip->duration() : 0.0f;
    return length > 0 ? run.current.time / length : 0.0f;
}

bool AnimatorPlayer::inTransition(int layer) const {
    return ValidLayer(layer) && layers_[static_cast<size_t>(layer)].fading;
}

float AnimatorPlayer::currentWeight(int layer) const {
    if (!ValidLayer(layer)) return 0;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (!run.fading) return 1;
    // `fade` is above 0 here, because CrossFadeInFixedTime sets `fading` only for positive
    // durations.
    return std::clamp(run.fadeElapsed / run.fade, 0.0f, 1.0f);
}

float AnimatorPlayer::layerWeight(int layer) const {
    if (!ValidLayer(layer)) return 0;
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void AnimatorPlayer::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer) && std::isfinite(weight))
        layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void AnimatorPlayer::Contributions(int layer, std::vector<Contribution>& out) const {
    out.clear();
    if (!ValidLayer(layer)) return;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    const float w = currentWeight(layer);
    auto add = [&](const Clock& clock, float weight) {
        const AnimationClip* clip = ClipOf(layer, clock.state);
        // A state without a clip is dropped and the other's weight is not raised to make up for
        // it.
        if (clip && weight > 0) out.push_back({clip, clip->WrapTime(clock.time), weight});
    };
    // With 0.1 s of a 0.4 s fade elapsed, w is 0.25: the source counts 0.75 and the target 0.25.
    if (run.fading) add(run.previous, 1 - w);
    add(run.current, w);
}

}  // namespace zk
