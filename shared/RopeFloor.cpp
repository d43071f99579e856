/*
 * Assembles a kinematic floor, its visual child and four ropes tied to it under one solver, then
 * measures how far those ropes have given. The floor body is made first because each rope ends on
 * it. The returned struct holds plain pointers to components living in `world`, so it is of use
 * only while they exist. Both measurements reach the solver through each rope, skip ropes without
 * one, and return 0 when nothing is stretched.
 */
#include "shared/RopeFloor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCollider.h"
#include "engine/rope/RopeRenderer.h"
#include "engine/rope/RopeSolver.h"

namespace shared {

namespace {
constexpr float kSizeX = 10, kSizeZ = 12, kThick = 0.4f;
constexpr float kPinHeight = 7, kSlack = 0.9f;
}  // namespace

RopeFloor BuildRopeFloor(zk::World& world, const zk::Vector3& top) {
    RopeFloor out;
    zk::GameObject* floor = world.CreateGameObject("HangingFloor");
    // The body's origin is its centre, so it sits half the thickness, 0.2 m, below the requested
    // top.
    floor->transform().SetPosition(top - zk::Vector3{0, kThick / 2, 0});
    out.floor = floor->AddComponent<zk::Rigidbody>();
    out.floor->SetMass(300);
    out.floor->SetAngularDrag(0.5f);
    out.floor->SetIsKinematic(true);
    floor->AddComponent<zk::BoxCollider>()->SetSize({kSizeX, kThick, kSizeZ});
    floor->AddComponent<zk::RopeCollider>();
    // The scale goes on a child so that the body, its collider and the rope ties stay in unscaled
    // metres.
    zk::GameObject* boards = world.CreateGameObject("Boards", &floor->transform());
    boards->transform().SetLocalScale({kSizeX, kThick, kSizeZ});
    boards->AddComponent<zk::MeshFilter>()->SetSharedMesh(
        zk::Assets::Load<zk::Mesh>("Builtin/Cube"));
    boards->AddComponent<zk::MeshRenderer>()->SetSharedMaterial(
        zk::Assets::Load<zk::Material>("Materials/RopeFloor"));

    zk::GameObject* ropes = world.CreateGameObject("Ropes");
    out.solver = ropes->AddComponent<zk::RopeSolver>();
    const float cx[4] = {-1, 1, -1, 1}, cz[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const float x = cx[i] * (kSizeX / 2 - 0.3f), z = cz[i] * (kSizeZ / 2 - 0.3f);
        zk::GameObject* r = world.CreateGameObject("Rope", &ropes->transform());
        auto* rope = r->AddComponent<zk::Rope>();
        rope->particleCount = 20;
        rope->particleMass = 0.4f;
        rope->radius = 0.045f;
        rope->length = kPinHeight + kSlack;
        // Pins stand slightly outside the corners: x = 4.7 gives 5.405 and z = 5.7 gives 6.3. The
        // straight pin-to-tie distance is about 7.06 m against a 7.9 m rope.
        rope->startPoint = top + zk::Vector3{x * 1.15f, kPinHeight, z + cz[i] * 0.6f};
        rope->endPoint = top + zk::Vector3{x, 0, z};
        rope->endTied = true;
        rope->endBody = out.floor;
        r->AddComponent<zk::RopeRenderer>();
        out.ropes.push_back(rope);
    }
    return out;
}

float RopeFloor::RopeStretch() const {
    float worst = 0;
    for (zk::Rope* r : ropes) {
        zk::rope::RopeWorld* w = r->solver() ? r->solver()->ropes() : nullptr;
        if (!w) continue;
        const float rest = w->RestLength(r->ropeId());
        if (rest > 0) worst = std::max(worst, (w->CurrentLength(r->ropeId()) - rest) / rest);
    }
    return worst;
}

// Measures the straight line from pin to last particle, so a slack rope comes out negative and
// counts as 0. With a rest length of 7.9 m, a tie 8.295 m away gives 0.05.
float RopeFloor::TieStretch() const {
    float worst = 0;
    for (zk::Rope* r : ropes) {
        zk::rope::RopeWorld* w = r->solver() ? r->solver()->ropes() : nullptr;
        if (!w) continue;
        const auto p = r->Particles();
        if (p.empty()) continue;
        const zk::Vector3 pin = r->startPoint;
        const float d = (p.back() - pin).magnitude();
        const float rest = w->RestLength(r->ropeId());
        // The tie's distance from its pin beyond the rope's length.
        if (rest > 0) worst = std::max(worst, (d - rest) / rest);
    }
    return worst;
}

}  // namespace shared
