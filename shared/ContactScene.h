#pragma once
// A physics scene of contacts and triggers through the components, for the
// steady-step allocation test and benchmark: resting box stacks, kinematic
// stampers that land on the ground and lift off through a trigger every
// 0.5 s, and fast blades whose halves pass a thin post (only the swept test
// sees them). Gravity -9.81 m/s^2, 8 solver iterations, 5 ms steps.
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace shared {

class ContactTally;

class ContactScene {
public:
    /// A ground box `groundSize` metres square whose top is at y = 0.
    explicit ContactScene(float groundSize);

    /// A stack of `height` 0.3 m boxes standing at `base` on the ground;
    /// returns their tallies, the lowest first.
    std::vector<ContactTally*> AddBoxStack(const zk::Vector3& base, int height);
    /// Where a body's collider sits: on the body's object, or turned 35 degrees
    /// about y on a child object (a compound of one child).
    enum class Shape { OnBody, Turned };
    /// A 0.2 m kinematic box moving up and down 0.2 m from `base` (its centre
    /// at rest on the ground), through a trigger 0.5 m above it when asked.
    ContactTally* AddStamper(const zk::Vector3& base, Shape shape = Shape::OnBody,
                             bool throughTrigger = true);
    /// A 1.2 m blade turning at 40 rad/s about y at `at`, passing a 2 cm post
    /// 0.5 m along z, 0.1 m a step; the post's collider sits like the blade's.
    ContactTally* AddBlade(const zk::Vector3& at, Shape shape = Shape::OnBody);
    /// A static 1 m x 0.1 m x 1 m plate whose top is at `top`.
    void AddPlate(const zk::Vector3& top, Shape shape);
    /// Runs the Start calls of what was added.
    void Start() { world.RunPendingStarts(); }

    /// Messages every tally has heard so far.
    long long Messages() const;

    zk::World world;
    std::vector<ContactTally*> tallies;

private:
    zk::GameObject* ShapeHolder(zk::GameObject* body, Shape shape);
};

}  // namespace shared
