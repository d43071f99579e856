#pragma once
// Plays a controller's states on the transforms below its object: each
// track's path names a transform relative to this object, and every frame
// (or physics step, or unscaled frame, by `updateMode`) the layers' blended
// pose is written into those transforms' local position, rotation and scale.
// A transform no playing clip animates is never written; one animated by
// only some of the blended clips blends toward the pose it had when it was
// first bound.
//
// Clips, controllers and override controllers are assets by name (loaded by
// RegisterAnimModule's loaders); code can also hand them in directly.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/AnimatorPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {

class Transform;

class Animator : public Component {
    ZK_COMPONENT(Animator, Component)
public:
    enum class UpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

    Asset<AnimatorController> controller;
    /// Optional; when set it names the controller it overrides.
    Asset<AnimatorOverrideController> overrideController;
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("controller", controller);
        v("overrideController", overrideController);
        v("speed", speed);
        v("updateMode", updateMode);
    }

    void SetController(std::shared_ptr<AnimatorController> c);
    /// Swaps clips by slot; states and clocks keep running. An override that
    /// names another controller switches to it (and restarts its states).
    void SetOverrideController(std::shared_ptr<AnimatorOverrideController> o);
    /// Takes up the `controller` and `overrideController` fields again after
    /// code changed them; states restart.
    void Reload();
    /// The override in use, or a copy of none: what a clip loader extends.
    AnimatorOverrideController currentOverrides() const;

    bool HasState(const std::string& state, int layer = 0) const;
    bool Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    bool CrossFadeInFixedTime(const std::string& state, float seconds, int layer = 0);
    /// Advances the clocks by dt and writes the pose (what the engine's calls
    /// do each frame or step; tools and tests call it directly).
    void Step(float dt);
    /// Writes the pose at the current clocks without advancing them.
    void Apply();

    const AnimatorPlayer& player() const;
    std::string currentStateName(int layer = 0) const { return player().currentStateName(layer); }
    float normalizedTime(int layer = 0) const { return player().normalizedTime(layer); }
    /// The clip a slot plays under the current override (null when missing).
    std::shared_ptr<const AnimationClip> ResolveClip(const std::string& slot) const;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    struct Binding {
        Ref<Transform> transform;
        Vector3 restPosition, restScale;
        Quaternion restRotation;
        // Scratch of one Apply.
        Vector3 position, scale;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
        bool written = false;
    };
    struct LayerPose {
        Vector3 position, scale;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };
    void EnsureReady();
    void Rebuild(bool restart);
    /// Binding index of each of a clip's tracks (-1 when the path is absent).
    const std::vector<int>& BindingsOf(const AnimationClip& clip);
    int Bind(const std::string& path);

    std::shared_ptr<const AnimatorController> liveController_;
    std::shared_ptr<const AnimatorOverrideController> liveOverride_;
    AnimatorPlayer player_;
    bool ready_ = false;
    std::vector<Binding> bindings_;
    std::unordered_map<std::string, int> bindingByPath_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipBindings_;
    std::vector<LayerPose> layerPose_;
    std::vector<AnimatorPlayer::Contribution> contributions_;
};

}  // namespace zk
