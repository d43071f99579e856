#pragma once
// One block of the wave floor: a kinematic box that rises 1.35 m and sinks
// back within a second each time a ripple reaches it, lit in the ripple's
// colour meanwhile.
//
// The height is a function of the wave clock (the physics' own time), so the
// block is moved in the physics step and bodies standing on it are carried
// by the contact; they get an extra upward push only while the block rises,
// and never past kMaxPushSpeed. An idle block is plain floor. The colour is
// written through the renderer's property block, so every block keeps the
// one shared material.
//
// Ripples are plain slots (start, colour), not routines: a ripple at a block
// lasts its delay plus 1 s and ripples start 4.5 s apart, so two overlap at
// most; a new ripple past kRipples takes the oldest slot.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"

namespace zk {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace zk

namespace zarvik {

class WaveBlock : public zk::Component {
    ZK_COMPONENT(WaveBlock, zk::Component)
public:
    static constexpr float kRiseHeight = 1.35f;     // m
    static constexpr float kRiseSeconds = 0.5f;     // then as long to sink
    static constexpr float kPushAcceleration = 20;  // m/s^2 on top of the contact, while rising
    static constexpr float kMaxPushSpeed = 5;       // m/s upward, the push stops there
    static constexpr int kRipples = 4;

    zk::Ref<zk::MeshRenderer> renderer;
    zk::Ref<zk::Collider> collider;
    zk::Vector3 startPos;             // rest position (world)
    float posY = 0;                   // m above the rest position, at the last step
    bool jump = false;                // rising at the last step
    zk::Color color{0, 0, 0, 0};      // (0, 0, 0, 0) while no ripple is at the block
    zk::Color idleColor{1, 1, 1, 1};  // the shared material's, where a ripple starts and ends

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("renderer", renderer);
        v("collider", collider);
    }

    /// Records the rest position and the body; called once the block is placed.
    void Init();
    /// A ripple of `rippleColor` reaches this block `delay` seconds after
    /// `now` (wave clock, s).
    void GenerateRipple(const zk::Color& rippleColor, float delay, double now);
    /// Height above rest and the rising flag at wave time `t`; the ripple
    /// started last decides when two overlap.
    float HeightAt(double t, bool* rising = nullptr) const;
    /// The colour at wave time `t`: the idle colour blended toward the
    /// ripple's as the block rises and back as it sinks; (0, 0, 0, 0) when
    /// no ripple is at the block.
    zk::Color ColorAt(double t) const;
    /// Moves the body to its height at `t` (the end of this step).
    void Step(double t);
    /// Writes the colour for this frame into the renderer's property block.
    void Paint(double t);
    bool idle(double t) const;

    void OnCollisionStay(const zk::Collision& collision) override;

private:
    struct Ripple {
        double start = 0;  // wave time the block starts rising
        zk::Color color;
        bool live = false;
    };
    const Ripple* Current(double t, float* local) const;

    std::array<Ripple, kRipples> ripples_{};
    zk::Ref<zk::Rigidbody> body_;
    zk::MaterialPropertyBlock block_;
    bool painted_ = false;
};

}  // namespace zarvik
