/*
 * Simulates a hanging chain with position-based steps. Start lays out the particles and then
 * measures the links between them, so that order matters. Each fixed step predicts positions, lets
 * the links correct them, and derives velocity from the movement that results.
 */
#include "game/tools/XPBDRope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace zarvik {

ZK_COMPONENT_IMPL(XPBDRope)

using zk::Vector3;

void XPBDRope::DistanceConstraint::Solve(std::vector<Particle>& particles, float share) const {
    Particle& a = particles[size_t(_particleA)];
    Particle& b = particles[size_t(_particleB)];
    const Vector3 d = b.Position - a.Position;
    const float length = d.magnitude();
    const float w = a.InverseMass + b.InverseMass;
    if (length < 1e-6f || w <= 0) return;
    // With length 1.5, rest 1, share 1 and equal masses, the correction is 0.5 long and each
    // particle moves 0.25. An inverse mass of 0 takes none of it.
    const Vector3 correction = d * ((length - _restLength) / length * share);
    a.Position += correction * (a.InverseMass / w);
    b.Position -= correction * (b.InverseMass / w);
}

void XPBDRope::InitializeParticles() {
    particles_.clear();
    // A mass of 0 or less becomes inverse mass 0, which Step and Solve treat as immovable.
    const float w = particleMass > 0 ? 1.0f / particleMass : 0.0f;
    for (int i = 0; i < std::max(0, numParticles); ++i)
        particles_.emplace_back(Vector3{0, -float(i), 0}, w);
}

void XPBDRope::InitializeConstraints() {
    constraints_.clear();
    for (int i = 0; i + 1 < int(particles_.size()); ++i) {
        const float rest =
            (particles_[size_t(i + 1)].Position - particles_[size_t(i)].Position).magnitude();
        constraints_.push_back({i, i + 1, rest});
    }
}

void XPBDRope::Start() {
    InitializeParticles();
    InitializeConstraints();
}

void XPBDRope::FixedUpdate() {
    Step(zk::Time::fixedDeltaTime());
}

void XPBDRope::Step(float dt) {
    if (!(dt > 0)) return;
    for (Particle& p : particles_) {
        if (p.InverseMass <= 0) continue;
        const Vector3 a =
            (gravity * (1.0f / p.InverseMass) - p.Velocity * dragCoefficient) * p.InverseMass;
        p.Velocity += a * dt;
        p.PreviousPosition = p.Position;
        p.Position += p.Velocity * dt;
    }
    // The share per pass that takes back `stiffness` of the error over all.
    const float k = std::clamp(stiffness, 0.0f, 1.0f);
    // Each pass leaves (1 - share) of a lone link's error, so ten passes multiply to 1 - k:
    // stiffness 0.9 gives a share of about 0.206 and leaves 0.1.
    const float share = 1.0f - std::pow(1.0f - k, 1.0f / float(kPasses));
    for (int pass = 0; pass < kPasses; ++pass)
        for (const DistanceConstraint& c : constraints_) c.Solve(particles_, share);
    for (Particle& p : particles_) p.Velocity = (p.Position - p.PreviousPosition) * (1.0f / dt);
}

}  // namespace zarvik
