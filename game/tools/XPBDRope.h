#pragma once
// A self-contained particle rope: a chain of point masses with distance
// links, stepped on its own without the physics engine, for scenes that want
// a loose chain and nothing more (the levels' ropes are engine/rope's).
//
// It steps on the fixed physics step, so a paused game (time scale 0, no
// steps) leaves it still, and a frame's length never enters the solver.
// Each step: velocity from gravity and drag, positions predicted from the
// velocity alone (x + v dt: adding the position difference as well would
// count the velocity twice and double it every step), ten passes over the
// links, velocity from the positions moved. `stiffness` is the share of a
// link's error taken back over the ten passes together (1: all of it), so
// it does not depend on the number of passes. A link whose particles
// coincide has no direction and is left for the next pass.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldRange.h"
#include "engine/math/Vector3.h"

namespace zarvik {

class XPBDRope : public zk::Component {
    ZK_COMPONENT(XPBDRope, zk::Component)
public:
    struct Particle {
        zk::Vector3 Position, PreviousPosition, Velocity;
        float InverseMass = 1;
        Particle() = default;
        Particle(const zk::Vector3& position, float inverseMass)
            : Position(position), PreviousPosition(position), InverseMass(inverseMass) {}
    };
    struct DistanceConstraint {
        int _particleA = 0, _particleB = 0;  // indices into the rope's particles
        float _restLength = 0;
        /// Moves both particles toward the rest length by `share` of the error.
        void Solve(std::vector<Particle>& particles, float share) const;
    };

    int numParticles = 10;
    float particleMass = 1;
    float stiffness = 0.9f;  ///< 0..1, see above
    zk::Vector3 gravity{0, -9.81f, 0};
    float dragCoefficient = 0.1f;  ///< N per m/s

    static constexpr int kPasses = 10;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("numParticles", numParticles, zk::FieldRange{0, 10000});
        v("particleMass", particleMass);
        v("stiffness", stiffness);
        v("gravity", gravity);
        v("dragCoefficient", dragCoefficient);
    }

    void Start() override;
    void FixedUpdate() override;
    /// One step of dt seconds (nothing for dt <= 0).
    void Step(float dt);

    void InitializeParticles();
    void InitializeConstraints();
    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<DistanceConstraint>& constraints() const { return constraints_; }

private:
    std::vector<Particle> particles_;
    std::vector<DistanceConstraint> constraints_;
};

}  // namespace zarvik
