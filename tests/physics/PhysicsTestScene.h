/*
 * Wraps one PhysicsScene for a test, which makes bodies through the helpers, reaches everything
 * else through the public scene member, and moves time on with Run or with its own
 * scene.Step(kStep) calls when it must look at each step.
 */
#pragma once
// Small helpers shared by the physics tests: a scene at the game's step
// (0.005 s, 8 iterations) and one-line body makers.
#include <cmath>

#include "engine/physics/PhysicsScene.h"

namespace zk::physics::test {

inline constexpr float kStep = 0.005f;

struct TestScene {
    PhysicsScene scene;
    TestScene() { scene.SetSolverIterations(8); }

    // size is the full extent, not half. Angular drag is zero so that damping takes nothing from a
    // spin under test.
    BodyId Box(const Vector3& pos, const Vector3& size, float mass,
               BodyKind kind = BodyKind::Dynamic, const Quaternion& rot = {}) {
        BodyDesc b;
        b.kind = kind;
        b.position = pos;
        b.rotation = rot;
        b.mass = mass;
        b.angularDrag = 0;
        b.maxAngularVelocity = 100;
        ColliderDesc c;
        c.shape.type = ShapeType::Box;
        c.shape.size = size;
        return scene.CreateBody(b, std::span<const ColliderDesc>(&c, 1));
    }
    // Unlike Box, keeps the BodyDesc default for the maximum angular velocity.
    BodyId Sphere(const Vector3& pos, float radius, float mass, bool trigger = false,
                  BodyKind kind = BodyKind::Dynamic) {
        BodyDesc b;
        b.kind = kind;
        b.position = pos;
        b.mass = mass;
        b.angularDrag = 0;
        ColliderDesc c;
        c.shape.type = ShapeType::Sphere;
        c.shape.radius = radius;
        c.isTrigger = trigger;
        return scene.CreateBody(b, std::span<const ColliderDesc>(&c, 1));
    }
    // Centre at -0.5 and 1 m thick, so the top face lies at y = 0.
    BodyId Ground() { return Box({0, -0.5f, 0}, {20, 1, 20}, 0, BodyKind::Static); }
    void Run(float seconds) {
        // Rounded, because the float quotient can fall just below a whole number and truncating
        // would lose a step; 0.5 s gives 100 steps.
        int n = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < n; ++i) scene.Step(kStep);
    }
    // Index 0 is enough for bodies made here, which have one collider each; a body without
    // colliders must not be passed.
    ColliderId C(BodyId b) const { return scene.Colliders(b)[0]; }
};

inline float AngleDeg(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

}  // namespace zk::physics::test
