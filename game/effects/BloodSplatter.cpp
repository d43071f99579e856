/*
 * Ties a particle effect to the floor below it and turns its landings into marks. OnEnable
 * switches particle collision off and leaves a request that the first LateUpdate answers with a
 * downward search. Each LateUpdate then goes through the landings, draws a chance for each, checks
 * that a surface is there and hands the result to BloodMarks::Add.
 */
#include "game/effects/BloodSplatter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/BloodMarks.h"

namespace zarvik {

namespace {
constexpr int kMaxHits = 8;
constexpr float kAboveFloor = 0.3f;  // metres a landing is checked from
}  // namespace

float BloodSplatter::MarkSize(float dropSize) const {
    // With the default settings a 0.05 m drop leaves a 0.2 m mark, while 0.01 m is raised to 0.07
    // and 0.1 m is cut to 0.32.
    return std::clamp(dropSize * markScale, minMarkSize, maxMarkSize);
}

bool BloodSplatter::FindFloor(const zk::Vector3& from, float distance, zk::RaycastHit& floor) {
    if (hits_.size() != kMaxHits) hits_.resize(kMaxHits);
    const int n = zk::Physics::RaycastNonAlloc(from, zk::Vector3::down(), hits_, distance);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const zk::RaycastHit& h = hits_[static_cast<size_t>(i)];
        // Bodies (the fighters, their limbs) are not the floor.
        if (h.rigidbody) continue;
        // Keeps the nearest hit without relying on their order. When nothing static is hit, floor
        // is left as the caller passed it.
        if (!found || h.distance < floor.distance) floor = h;
        found = true;
    }
    return found;
}

void BloodSplatter::OnEnable() {
    particles_ = gameObject().GetComponent<zk::ParticleSystem>();
    // The floor under this spot is looked up on the first frame, once the
    // effect stands where it was put.
    if (particles_) particles_->collision.enabled = false;
    floorPending_ = true;
}

void BloodSplatter::LateUpdate() {
    if (!particles_) return;
    if (floorPending_) {
        floorPending_ = false;
        zk::RaycastHit floor;
        // Starts 5 cm up, so an effect placed right on the surface doesn't begin its ray in it.
        const zk::Vector3 from = transform().position() + zk::Vector3::up() * 0.05f;
        if (FindFloor(from, floorSearch, floor)) {
            particles_->collision.enabled = true;
            particles_->collision.planeHeight = floor.point.y;
        }
    }
    BloodMarks* target = marks.get();
    if (!target) return;
    for (const zk::ParticleLanding& landing : particles_->landings()) {
        rng_ = rng_ * 1664525u + 1013904223u;
        // The draw is below 1, so a markChance of 1 keeps every landing and 0 drops them all.
        if (static_cast<float>(rng_ >> 8) / 16777216.0f >= markChance) continue;
        zk::RaycastHit floor;
        // Accepts a surface up to 0.3 m above or below the landing height.
        if (!FindFloor(landing.position + zk::Vector3::up() * kAboveFloor, 2 * kAboveFloor, floor))
            continue;
        zk::Vector3 flat =
            landing.velocity - floor.normal * zk::Vector3::Dot(landing.velocity, floor.normal);
        const float slide = flat.magnitude();
        // A fast drop smears along its path.
        const float stretch = 1 + std::min(slide * 0.25f, 1.5f);
        // Sliding at 2 m/s gives a stretch of 1.5, and from 6 m/s on it stays at 2.5.
        target->Add(floor.point, floor.normal, MarkSize(landing.size), flat, stretch);
    }
}

ZK_COMPONENT_IMPL(BloodSplatter)

}  // namespace zarvik
