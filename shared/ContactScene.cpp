/*
 * Builds small physics setups whose contacts are counted. The constructor sets the global physics
 * values and lays the ground; the Add methods then place stacks, stampers, blades and plates on
 * it. Moving parts get a BodyMover that drives them each fixed step, and the counted bodies get a
 * ContactTally, which is also kept in one shared list. Messages sums that list. Start has to run
 * after the parts are added.
 */
#include "shared/ContactScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "shared/BodyMover.h"
#include "shared/ContactTally.h"

namespace shared {

using zk::BoxCollider;
using zk::GameObject;
using zk::Rigidbody;
using zk::Vector3;

ContactScene::ContactScene(float groundSize) {
    zk::Physics::SetGravity({0, -9.81f, 0});
    zk::Physics::SetDefaultSolverIterations(8);
    zk::Time::SetFixedDeltaTime(0.005f);
    world.MakeActive();
    GameObject* ground = world.CreateGameObject("Ground");
    // The ground box is 1 m thick, so a centre at -0.5 puts its top at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({groundSize, 1, groundSize});
}

std::vector<ContactTally*> ContactScene::AddBoxStack(const Vector3& base, int height) {
    std::vector<ContactTally*> stack;
    for (int level = 0; level < height; ++level) {
        GameObject* box = world.CreateGameObject("Box");
        // Box centres sit at 0.15, 0.45, 0.75 m and so on above base, so neighbouring faces just
        // touch.
        box->transform().SetPosition(base + Vector3{0, 0.15f + 0.3f * float(level), 0});
        box->AddComponent<Rigidbody>();
        box->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        stack.push_back(box->AddComponent<ContactTally>());
        tallies.push_back(stack.back());
    }
    return stack;
}

// The turn is on the child alone: the body keeps its own rotation, while its collider has a local
// pose that the physics must take into account.
GameObject* ContactScene::ShapeHolder(GameObject* body, Shape shape) {
    if (shape == Shape::OnBody) return body;
    GameObject* child = world.CreateGameObject(body->name() + "Shape");
    child->transform().SetParent(&body->transform(), false);
    child->transform().SetLocalEulerAngles({0, 35, 0});
    return child;
}

ContactTally* ContactScene::AddStamper(const Vector3& base, Shape shape, bool throughTrigger) {
    const bool turned = shape == Shape::Turned;
    GameObject* stamper = world.CreateGameObject(turned ? "TurnedStamper" : "Stamper");
    stamper->transform().SetPosition(base + Vector3{0, 0.005f, 0});
    stamper->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ShapeHolder(stamper, shape)->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* mover = stamper->AddComponent<BodyMover>();
    mover->base = base;
    mover->lift = 0.2f;
    auto* tally = stamper->AddComponent<ContactTally>();
    if (throughTrigger) {
        GameObject* zone = world.CreateGameObject("Zone");
        // For a stamper resting on the ground, base is at y = 0.1 and the zone spans 0.555 to
        // 0.655. The box's top travels from 0.2 to 0.6, so it enters the zone near the top of its
        // stroke and leaves it on the way down.
        zone->transform().SetPosition(base + Vector3{0, 0.505f, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({0.4f, 0.1f, 0.4f});
        box->SetIsTrigger(true);
    }
    tallies.push_back(tally);
    return tally;
}

ContactTally* ContactScene::AddBlade(const Vector3& at, Shape shape) {
    const bool turned = shape == Shape::Turned;
    GameObject* blade = world.CreateGameObject(turned ? "TurnedBlade" : "Blade");
    blade->transform().SetPosition(at);
    auto* body = blade->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The limit must stay above the 40 rad/s set below, or the blade would turn more slowly than
    // the mover asks.
    body->SetMaxAngularVelocity(100);
    // At 40 rad/s and 5 ms the blade turns 0.2 rad a step, about 0.1 m at the post. Post and blade
    // are each 2 cm thick, so a test at the step ends alone could miss the hit.
    body->SetCollisionDetectionMode(zk::CollisionDetectionMode::Continuous);
    auto* edge = ShapeHolder(blade, shape)->AddComponent<zk::CapsuleCollider>();
    // Direction 0 lays the capsule along x. Each half reaches 0.6 m from the centre, 0.1 m past
    // the post.
    edge->SetDirection(0);
    edge->SetRadius(0.01f);
    edge->SetHeight(1.2f);
    auto* mover = blade->AddComponent<BodyMover>();
    mover->base = at;
    mover->spin = 40;
    GameObject* post = world.CreateGameObject(turned ? "TurnedPost" : "Post");
    post->transform().SetPosition(at + Vector3{0, 0, 0.5f});
    ShapeHolder(post, shape)->AddComponent<BoxCollider>()->SetSize({0.02f, 0.5f, 0.02f});
    auto* tally = blade->AddComponent<ContactTally>();
    tallies.push_back(tally);
    return tally;
}

void ContactScene::AddPlate(const Vector3& top, Shape shape) {
    GameObject* plate = world.CreateGameObject("Plate");
    plate->transform().SetPosition(top - Vector3{0, 0.05f, 0});
    ShapeHolder(plate, shape)->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 1});
}

long long ContactScene::Messages() const {
    long long n = 0;
    for (const ContactTally* t : tallies) n += t->heard.messages();
    return n;
}

}  // namespace shared
