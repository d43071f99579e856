#pragma once
// The dropping floor of the rope level, built in code for benchmarks, tests
// and pictures: a 300 kg floor, 10 x 12 m, held still, on four ropes of 20
// particles (0.4 kg each) from pins 7 m above it with 0.9 m of slack, as the
// level generator makes it (tools/levelgen/ropes.py).
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace zk {
class Rigidbody;
class Rope;
class RopeSolver;
}  // namespace zk

namespace shared {

struct RopeFloor {
    zk::Rigidbody* floor = nullptr;
    zk::RopeSolver* solver = nullptr;
    std::vector<zk::Rope*> ropes;
    /// Worst stretch of the ropes' particles and of the joints' ties beyond
    /// their rest length (fractions).
    float RopeStretch() const;
    float TieStretch() const;
};

/// The floor's top centred on `top` (world), kinematic until released.
RopeFloor BuildRopeFloor(zk::World& world, const zk::Vector3& top);

}  // namespace shared
