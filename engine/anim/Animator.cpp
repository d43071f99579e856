/*
 * Plays a controller's states on a hierarchy of transforms. Update or FixedUpdate, as the update
 * mode decides, calls Step, which advances player_ and then has Apply blend the clips of each
 * layer and write the local poses. Set-up is lazy: EnsureReady takes the controller and override
 * references into their live counterparts, from which Rebuild resolves the clips that player_
 * uses. Each bound transform's rest pose is captured once and stands in where a contributing clip
 * has no keys.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace zk {

ZK_COMPONENT_IMPL(Animator)

namespace {

// Running weighted blend: the new value takes w / (total so far) of the mix,
// which for two values is the plain lerp by the second one's weight.
void Accumulate(Vector3& into, float& total, const Vector3& value, float w) {
    // The first value with a positive weight gets the factor w / w = 1 and replaces whatever was
    // in the target. With weights 0.25 and then 0.75, the second call moves 0.75 of the way to its
    // value.
    total += w;
    if (total > 0) into = into + (value - into) * (w / total);
}

void Accumulate(Quaternion& into, float& total, const Quaternion& value, float w) {
    total += w;
    if (total > 0) into = Quaternion::Lerp(into, value, w / total);
}

}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller.name.clear();
    controller.ptr = std::move(c);
    overrideController = {};
    // Marked ready here so that a later EnsureReady does not run its own set-up over this one.
    ready_ = true;
    liveOverride_ = nullptr;
    liveController_ = controller.ptr;
    Rebuild(true);
}

void Animator::SetOverrideController(std::shared_ptr<AnimatorOverrideController> o) {
    // Set-up has to come first: run later, it would restart the player, and liveController_ would
    // not be filled in for the Rebuild below.
    EnsureReady();
    overrideController.name.clear();
    overrideController.ptr = o;
    liveOverride_ = o;
    // An override set that names another controller brings that controller in and restarts
    // playback; otherwise only the clips are exchanged. A controller given by pointer has an empty
    // name, so it is replaced too.
    if (o && !o->controller.empty() && o->controller != controller.name) {
        controller.Set(o->controller);
        liveController_ = controller.ptr;
        Rebuild(true);
        return;
    }
    Rebuild(false);
}

AnimatorOverrideController Animator::currentOverrides() const {
    if (liveOverride_) return *liveOverride_;
    AnimatorOverrideController none;
    none.controller = controller.name;
    return none;
}

std::shared_ptr<const AnimationClip> Animator::ResolveClip(const std::string& slot) const {
    const std::string& name = liveOverride_ ? liveOverride_->Resolve(slot) : slot;
    if (name.empty() || !Assets::IsSafeName(name) || !Assets::Exists<AnimationClip>(name))
        return nullptr;
    return Assets::Load<AnimationClip>(name);
}

void Animator::Reload() {
    // Makes EnsureReady read the public references again and restart the player. Bindings and
    // their rest poses are kept.
    ready_ = false;
    EnsureReady();
}

void Animator::EnsureReady() {
    if (ready_) return;
    ready_ = true;
    liveOverride_ = overrideController.ptr;
    // The override set's own controller is used only when none is assigned.
    if (liveOverride_ && !liveOverride_->controller.empty() && !controller)
        controller.Set(liveOverride_->controller);
    liveController_ = controller.ptr;
    Rebuild(true);
}

void Animator::Rebuild(bool restart) {
    AnimatorPlayer::ClipTable clips;
    if (liveController_) {
        for (const AnimatorLayer& layer : liveController_->layers) {
            auto& row = clips.emplace_back();
            // An unresolved clip stays in the row as null, so indices still match the layer's
            // states.
            for (const AnimatorState& state : layer.states) row.push_back(ResolveClip(state.clip));
        }
    }
    if (restart)
        player_.Setup(liveController_, std::move(clips));
    else
        player_.SetClips(std::move(clips));
    // The map is keyed by clip address, so a new clip at an old address would otherwise pick up
    // the wrong bindings.
    clipBindings_.clear();  // clips may have been released and reloaded
}

const AnimatorPlayer& Animator::player() const {
    // The cast lets const queries such as HasState trigger the lazy set-up.
    const_cast<Animator*>(this)->EnsureReady();
    return player_;
}

bool Animator::HasState(const std::string& state, int layer) const {
    const AnimatorController* c = player().controller();
    return c && layer >= 0 && static_cast<size_t>(layer) < c->layers.size() &&
           c->layers[static_cast<size_t>(layer)].FindState(state) >= 0;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureReady();
    return player_.Play(state, layer, normalizedTime);
}

bool Animator::CrossFadeInFixedTime(const std::string& state, float seconds, int layer) {
    EnsureReady();
    return player_.CrossFadeInFixedTime(state, seconds, layer);
}

void Animator::OnEnable() {
    EnsureReady();
}

void Animator::Update() {
    if (updateMode == UpdateMode::Normal) Step(Time::deltaTime());
    if (updateMode == UpdateMode::UnscaledTime) Step(Time::unscaledDeltaTime());
}

void Animator::FixedUpdate() {
    if (updateMode == UpdateMode::AnimatePhysics) Step(Time::fixedDeltaTime());
}

void Animator::Step(float dt) {
    EnsureReady();
    // Copied at each step, so a change to the public field takes effect at the next one.
    player_.speed = speed;
    player_.Update(dt);
    Apply();
}

int Animator::Bind(const std::string& path) {
    // Missing paths are cached as -1, so they are not searched for again, even if such a child
    // appears later. The rest pose is the one the transform has when its path is first bound.
    if (auto it = bindingByPath_.find(path); it != bindingByPath_.end()) return it->second;
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    int index = -1;
    if (t) {
        index = static_cast<int>(bindings_.size());
        Binding& b = bindings_.emplace_back();
        b.transform = t;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
    bindingByPath_.emplace(path, index);
    return index;
}

const std::vector<int>& Animator::BindingsOf(const AnimationClip& clip) {
    auto it = clipBindings_.find(&clip);
    if (it != clipBindings_.end()) return it->second;
    std::vector<int> map;
    map.reserve(clip.tracks.size());
    // One entry per track in track order; Apply relies on this to pair map[k] with tracks[k].
    for (const BoneTrack& track : clip.tracks) map.push_back(Bind(track.path));
    return clipBindings_.emplace(&clip, std::move(map)).first->second;
}

// Builds one pose per layer, lays it over the result of the layers before it, and writes to the
// transforms only at the end.
void Animator::Apply() {
    EnsureReady();
    for (Binding& b : bindings_) b.written = false;
    for (int layer = 0; layer < player_.layerCount(); ++layer) {
        const float layerWeight = player_.layerWeight(layer);
        if (layerWeight <= 0) continue;
        player_.Contributions(layer, contributions_);
        for (const auto& c : contributions_) BindingsOf(*c.clip);  // bind before sizing
        layerPose_.assign(bindings_.size(), LayerPose{});
        // Every binding a clip of this layer animates starts from its rest
        // pose for each clip that does not animate it.
        for (const auto& c : contributions_) {
            const std::vector<int>& map = BindingsOf(*c.clip);
            for (size_t k = 0; k < map.size(); ++k) {
                if (map[k] < 0) continue;
                const BoneTrack& track = c.clip->tracks[k];
                LayerPose& p = layerPose_[static_cast<size_t>(map[k])];
                // A weight of -1 marks a channel that some clip of this layer animates. The marks
                // are read into flags below, before the weights are reset to 0 for summing.
                if (!track.position.empty()) p.positionWeight = -1;
                if (!track.rotation.empty()) p.rotationWeight = -1;
                if (!track.scale.empty()) p.scaleWeight = -1;
            }
        }
        for (size_t i = 0; i < layerPose_.size(); ++i) {
            LayerPose& p = layerPose_[i];
            // The clips are all bound by now, so the BindingsOf calls below only look up the
            // cache; bindings_ does not grow and this reference stays valid.
            const Binding& b = bindings_[i];
            const bool usePos = p.positionWeight < 0, useRot = p.rotationWeight < 0,
                       useScale = p.scaleWeight < 0;
            if (!usePos && !useRot && !useScale) continue;
            p.positionWeight = p.rotationWeight = p.scaleWeight = 0;
            for (const auto& c : contributions_) {
                const std::vector<int>& map = BindingsOf(*c.clip);
                const BoneTrack* track = nullptr;
                for (size_t k = 0; k < map.size() && !track; ++k)
                    if (map[k] == static_cast<int>(i)) track = &c.clip->tracks[k];
                Vector3 v;
                Quaternion q;
                // The rest pose counts with the clip's full weight: if a clip at 0.3 moves a bone
                // and one at 0.7 has no track for it, the bone goes 0.3 of the way from rest.
                if (usePos)
                    Accumulate(p.position, p.positionWeight,
                               track && track->SamplePosition(c.time, v) ? v : b.restPosition,
                               c.weight);
                if (useRot)
                    Accumulate(p.rotation, p.rotationWeight,
                               track && track->SampleRotation(c.time, q) ? q : b.restRotation,
                               c.weight);
                if (useScale)
                    Accumulate(p.scale, p.scaleWeight,
                               track && track->SampleScale(c.time, v) ? v : b.restScale, c.weight);
            }
            if (!usePos) p.positionWeight = 0;
            if (!useRot) p.rotationWeight = 0;
            if (!useScale) p.scaleWeight = 0;
        }
        // Layer 0 sets the pose; later layers blend over it by their weight.
        for (size_t i = 0; i < layerPose_.size(); ++i) {
            const LayerPose& p = layerPose_[i];
            Binding& b = bindings_[i];
            // The first layer to animate a bone blends from its rest pose, so a later layer at
            // weight 0.5 over an otherwise untouched bone ends halfway between rest and its own
            // pose.
            if (!b.written) {
                b.position = b.restPosition;
                b.rotation = b.restRotation;
                b.scale = b.restScale;
            }
            const float w = layer == 0 ? 1.0f : layerWeight;
            if (p.positionWeight > 0) b.position = b.position + (p.position - b.position) * w;
            if (p.rotationWeight > 0) b.rotation = Quaternion::Lerp(b.rotation, p.rotation, w);
            if (p.scaleWeight > 0) b.scale = b.scale + (p.scale - b.scale) * w;
            if (p.positionWeight > 0 || p.rotationWeight > 0 || p.scaleWeight > 0) b.written = true;
        }
    }
    for (Binding& b : bindings_) {
        Transform* t = b.transform.get();
        // Bones that no layer animated this time are not written and keep their current transform.
        if (!b.written || !t) continue;
        // The whole local pose is written, so a bone with only rotation keys also has its position
        // and scale set back to rest.
        t->SetLocalPositionAndRotation(b.position, b.rotation);
        t->SetLocalScale(b.scale);
    }
}

}  // namespace zk
