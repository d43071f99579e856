/*
 * Moves and colours one floor block from a small set of ripple slots, each a start time and a
 * colour. GenerateRipple fills a slot; height and colour are then computed from the slots and the
 * time alone, so Step and Paint may ask for different times. Step also stores the rising flag that
 * OnCollisionStay reads to decide whether to push a body. Init has to come first, since it records
 * the rest position that Step adds the height to.
 */
#include "game/levels/WaveBlock.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/Tween.h"

namespace zarvik {

ZK_COMPONENT_IMPL(WaveBlock)

namespace {
// One rise and one sink of equal length: 2 x 0.5 = 1 s.
constexpr double kRippleSeconds = 2.0 * double(WaveBlock::kRiseSeconds);
}

void WaveBlock::Init() {
    startPos = transform().position();
    body_ = gameObject().GetComponent<zk::Rigidbody>();
    if (!renderer) renderer = gameObject().GetComponent<zk::MeshRenderer>();
    if (!collider) collider = gameObject().GetComponent<zk::Collider>();
    if (renderer && renderer->sharedMaterial()) idleColor = renderer->sharedMaterial()->color();
    for (Ripple& r : ripples_) r.live = false;
    posY = 0;
    jump = false;
}

// Takes the first free slot. If all are live, the loop ends with the one that has the earliest
// start, and that ripple is overwritten.
void WaveBlock::GenerateRipple(const zk::Color& rippleColor, float delay, double now) {
    Ripple* slot = &ripples_[0];
    for (Ripple& r : ripples_) {
        if (!r.live) {
            slot = &r;
            break;
        }
        if (r.start < slot->start) slot = &r;
    }
    // The start may lie in the future. The slot is live from now on, but Current passes over it
    // until the clock reaches the start.
    slot->start = now + static_cast<double>(delay);
    slot->color = rippleColor;
    slot->live = true;
}

// A ripple counts from its start up to, but not including, start + 1 s. When windows overlap the
// latest start wins, so height and colour switch to the new ripple at once instead of adding up.
const WaveBlock::Ripple* WaveBlock::Current(double t, float* local) const {
    const Ripple* best = nullptr;
    for (const Ripple& r : ripples_) {
        if (!r.live || t < r.start || t >= r.start + kRippleSeconds) continue;
        if (!best || r.start > best->start) best = &r;
    }
    if (best && local) *local = static_cast<float>(t - best->start);
    return best;
}

float WaveBlock::HeightAt(double t, bool* rising) const {
    float local = 0;
    const Ripple* r = Current(t, &local);
    if (rising) *rising = r && local < kRiseSeconds;
    if (!r) return 0;
    // For a ripple started at 10.0, t = 10.75 gives local = 0.75. That is past the rise, so the
    // sink is (0.75 - 0.5) / 0.5 = half way through its time.
    if (local < kRiseSeconds)
        return kRiseHeight * std::clamp(Tween::OutCubic(local / kRiseSeconds), 0.f, 1.f);
    const float e = std::clamp(Tween::OutCubic((local - kRiseSeconds) / kRiseSeconds), 0.f, 1.f);
    return kRiseHeight * (1 - e);
}

zk::Color WaveBlock::ColorAt(double t) const {
    float local = 0;
    const Ripple* r = Current(t, &local);
    if (!r) return {0, 0, 0, 0};
    if (local < kRiseSeconds)
        return zk::Color::Lerp(idleColor, r->color,
                               std::clamp(Tween::OutCubic(local / kRiseSeconds), 0.f, 1.f));
    return zk::Color::Lerp(
        r->color, idleColor,
        std::clamp(Tween::OutCubic((local - kRiseSeconds) / kRiseSeconds), 0.f, 1.f));
}

// A ripple still waiting for its delay also makes the block busy, unlike in Current.
bool WaveBlock::idle(double t) const {
    for (const Ripple& r : ripples_)
        if (r.live && t < r.start + kRippleSeconds) return false;
    return true;
}

void WaveBlock::Step(double t) {
    bool rising = false;
    const float y = HeightAt(t, &rising);
    jump = rising;
    // Uses the same end bound as Current, so a slot is freed only when it no longer affects the
    // height at t.
    for (Ripple& r : ripples_)
        if (r.live && t >= r.start + kRippleSeconds) r.live = false;
    // An exact comparison works because HeightAt returns plain 0 without a ripple. The first step
    // after a ripple ends still differs from posY and brings the block back to rest; later ones
    // skip the move.
    if (y == posY) return;
    posY = y;
    if (body_) body_->MovePosition(startPos + zk::Vector3(0, y, 0));
}

void WaveBlock::Paint(double t) {
    color = ColorAt(t);
    zk::MeshRenderer* r = renderer.get();
    if (!r) return;
    // No ripple at this block: draw with the shared material alone.
    if (color.a == 0) {
        // The empty block is written once, on the first frame after a ripple; painted_ keeps idle
        // blocks from touching the renderer again.
        if (painted_) {
            block_.Clear();
            r->SetPropertyBlock(block_);
            painted_ = false;
        }
        return;
    }
    block_.SetColor("_Color", color);
    r->SetPropertyBlock(block_);
    painted_ = true;
}

void WaveBlock::OnCollisionStay(const zk::Collision& collision) {
    zk::Rigidbody* other = collision.rigidbody;
    if (!jump || !other || other->isKinematic()) return;
    const zk::Vector3 v = other->velocity();
    if (v.y >= kMaxPushSpeed) return;
    // With a 0.02 s step the push adds 20 x 0.02 = 0.4 m/s. A body already rising at 4.8 m/s gets
    // only 0.2, which ends exactly at the limit. As a velocity change it is the same for light and
    // heavy bodies.
    const float dv = std::min(kPushAcceleration * zk::Time::fixedDeltaTime(), kMaxPushSpeed - v.y);
    other->AddForce(zk::Vector3(0, dv, 0), zk::ForceMode::VelocityChange);
}

}  // namespace zarvik
