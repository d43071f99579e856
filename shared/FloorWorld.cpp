/*
 * Sets the global random, physics and time values, then adds a static floor.
 */
#include "shared/FloorWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace shared {

void MakeFloorWorld(zk::World& world) {
    zk::Random::InitState(1);
    zk::Physics::SetGravity({0, -9.81f, 0});
    zk::Physics::SetDefaultSolverIterations(8);
    world.MakeActive();
    zk::Time::SetFixedDeltaTime(0.005f);
    zk::GameObject* floor = world.CreateGameObject("Floor");
    // These settings aren't held by the world, so they outlive it. The floor's 1 m thickness puts
    // its top at 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<zk::BoxCollider>()->SetSize({200, 1, 200});
}

}  // namespace shared
