/*
 * Builds a gorilla fight in code, drives it at a fixed physics rate and measures how well the
 * gorilla's body holds together. The constructor fills the global registries, creates the floor,
 * the drum pool, the level and its units, and adds a stepper last; Run then ticks the world, and
 * each physics step reaches the owners through that stepper. JointGaps records bone offsets when
 * it is made and compares them later, so it has to be made before the motion to be measured. The
 * registries are global, so a second world made while one is alive takes them over.
 */
#include "tests/creatures/GorillaWorld.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikUnit.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikGorilla.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"

namespace zarvik::test {

namespace {

// Turns the world's physics steps into the owners' manual updates. The order is player, enemy,
// then perStep, so a test's hook sees the state after both have acted in that step.
class Stepper : public zk::Component {
    ZK_COMPONENT(Stepper, zk::Component)
public:
    GorillaWorld* owner = nullptr;
    void FixedUpdate() override {
        // There is no player when the world was built with Player::None.
        if (owner->player) owner->player->ManualFixedUpdate();
        if (owner->enemy) owner->enemy->ManualFixedUpdate();
        if (owner->perStep) owner->perStep();
    }
};
ZK_COMPONENT_IMPL(Stepper)

zk::GameObject* FromPrefab(zk::World& world, const char* name, zk::Transform* parent) {
    // Gives null both when the asset is not found and when it has no root, so callers have a
    // single failure to check.
    auto prefab = zk::Assets::Load<zk::Prefab>(name);
    if (!prefab || !prefab->root) return nullptr;
    return world.Instantiate(*prefab->root, parent);
}

}  // namespace

GorillaWorld::GorillaWorld(const zk::Vector3& gorillaAt, const zk::Vector3& playerAt, Player kind) {
    // Asset root and component types belong to the whole process, so they are set up once, however
    // many worlds the tests build.
    static bool registered = false;
    if (!registered) {
        registered = true;
        zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
        RegisterCreatureTypes();
        zk::ComponentRegistry::Register<Stepper>();
    }
    // Reseeding for each world makes a test's random draws independent of the tests that ran
    // before it.
    zk::Random::InitState(1);
    zk::Physics::SetGravity({0, -9.81f, 0});
    zk::Physics::SetDefaultSolverIterations(8);
    zk::Time::SetFixedDeltaTime(0.005f);
    world.MakeActive();
    zk::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<zk::BoxCollider>()->SetSize({200, 1, 200});

    zk::GameObject* poolObject = world.CreateGameObject("ObjectsManager");
    // The gorilla test expects a returned drum under a parent called ZarvikOilDrum, hence the
    // rename. It is inactive so that it is not a live drum in the scene.
    if (zk::GameObject* drum =
            FromPrefab(world, "Prefabs/ZarvikOilDrumThrown", &poolObject->transform())) {
        drum->SetName("ZarvikOilDrum");
        drum->SetActive(false);
    }
    Registries::objects = poolObject->AddComponent<ObjectsManager>();
    input = world.CreateGameObject("InputManager")->AddComponent<InputManager>();
    Registries::input = input;

    zk::GameObject* lv = world.CreateGameObject("Level");
    level = lv->AddComponent<ZarvikLevel>();
    Registries::level = level;
    if (kind != Player::None) {
        zk::GameObject* p = world.CreateGameObject("Player", &lv->transform());
        p->transform().SetPosition(playerAt);
        player = p->AddComponent<ZarvikPlayer>();
        if (kind == Player::Swordsman) {
            if (zk::GameObject* h = FromPrefab(world, "Prefabs/ZarvikHuman", &p->transform())) {
                human = h->GetComponent<ZarvikHuman>();
                player->unit = human;
            }
        } else {
            auto* unit =
                world.CreateGameObject("Unit", &p->transform())->AddComponent<ZarvikUnit>();
            zk::GameObject* headObject = world.CreateGameObject("Head", &unit->transform());
            headObject->transform().SetPosition(playerAt + zk::Vector3{0, 1.6f, 0});
            unit->head = headObject->AddComponent<RagdollJoint>();
            player->unit = unit;
        }
        player->Init();
        level->player = player;
    }
    zk::GameObject* e = world.CreateGameObject("Gorilla", &lv->transform());
    // A half turn about y points the gorilla's +z along world -z, which from the default z = 6 is
    // toward the player at the origin.
    e->transform().SetPositionAndRotation(gorillaAt, zk::Quaternion::Euler(0, 180, 0));
    enemy = e->AddComponent<ZarvikEnemy>();
    // If the prefab fails to load, gorilla stays null and the level gets no enemy, so tests check
    // gorilla before using it.
    if (zk::GameObject* g = FromPrefab(world, "Prefabs/ZarvikGorilla", &e->transform())) {
        gorilla = g->GetComponent<ZarvikGorilla>();
        enemy->unit = gorilla;
        enemy->Init();
        level->enemies.emplace_back(enemy);
    }
    // The stepper keeps a raw pointer to this object, which therefore has to stay at the same
    // address while the world runs.
    world.CreateGameObject("Stepper")->AddComponent<Stepper>()->owner = this;
}

// The body runs before the world member is destroyed, so the registries are already cleared when
// the components they pointed to go away.
GorillaWorld::~GorillaWorld() {
    Registries::level = nullptr;
    Registries::objects = nullptr;
    Registries::input = nullptr;
}

void GorillaWorld::Run(float seconds, const std::function<void()>& perFrame, double frameDt) {
    // Rounds to the nearest frame. 0.9f is slightly below 0.9, so at 60 frames a second it gives
    // 53.99999 frames, which plain truncation would cut to 53 instead of 54.
    const int frames = static_cast<int>(double(seconds) / frameDt + 0.5);
    for (int i = 0; i < frames; ++i) {
        world.Tick(frameDt);
        if (perFrame) perFrame();
    }
}

bool AllFinite(const ZarvikGorilla& gorilla) {
    for (const auto& j : gorilla.joints) {
        if (!j || !j->rigidbody) continue;
        const zk::Rigidbody& b = *j->rigidbody;
        if (!b.position().IsFinite() || !b.velocity().IsFinite() || !b.rotation().IsFinite() ||
            !b.angularVelocity().IsFinite())
            return false;
    }
    return true;
}

JointGaps::JointGaps(const ZarvikGorilla& gorilla) {
    for (const auto& j : gorilla.joints) {
        if (!j || !j->joint || !j->rigidbody || !j->joint->connectedBody()) continue;
        const zk::Rigidbody* parent = j->joint->connectedBody();
        // Undoing the parent's rotation puts the offset in the parent's own frame, where it stays
        // constant as long as the joint holds, however the pair moves.
        held_.push_back({j.get(), zk::Quaternion::Inverse(parent->rotation()) *
                                      (j->rigidbody->position() - parent->position())});
    }
}

float JointGaps::Worst() const {
    float worst = 0;
    for (const Held& h : held_) {
        // A cut joint no longer holds its bone, so its growing distance is not counted as a gap.
        if (h.joint->killed) continue;
        const zk::Rigidbody* parent = h.joint->joint->connectedBody();
        // Carries the stored offset back into the world with the parent's present pose; the
        // distance from there to the child's real position is the gap.
        const zk::Vector3 at = parent->position() + parent->rotation() * h.inParent;
        worst = std::max(worst, (at - h.joint->rigidbody->position()).magnitude());
    }
    return worst;
}

}  // namespace zarvik::test
