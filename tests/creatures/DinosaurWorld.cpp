/*
 * Sets up a floor, a level and optionally a player, spawns dinosaurs into it, advances time frame
 * by frame and measures how far their joints have opened. The constructor must have made the level
 * before Spawn hangs enemies under it. Spawn also records each bone's rest offset, which
 * WorstJointGap later compares with the simulated bodies.
 */
#include "tests/creatures/DinosaurWorld.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikDinosaur.h"
#include "game/human/RagdollJoint.h"
#include "shared/FloorWorld.h"

namespace zarvik::test {

namespace {

// Calls the manual fixed updates once per physics step, the player before the enemies.
class DinoStepper : public zk::Component {
    ZK_COMPONENT(DinoStepper, zk::Component)
public:
    // Set right after the component is added and before any Tick. It is a plain pointer, so the
    // DinosaurWorld must not move while its world runs.
    DinosaurWorld* owner = nullptr;
    void FixedUpdate() override {
        if (owner->player) owner->player->ManualFixedUpdate();
        for (auto* e : owner->enemies) e->ManualFixedUpdate();
    }
};
ZK_COMPONENT_IMPL(DinoStepper)

}  // namespace

DinosaurWorld::DinosaurWorld(std::optional<zk::Vector3> playerAt) {
    zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
    RegisterCreatureTypes();
    shared::MakeFloorWorld(world);
    zk::GameObject* lv = world.CreateGameObject("Level");
    level = lv->AddComponent<ZarvikLevel>();
    // A process-wide pointer that the destructor resets, so only one DinosaurWorld should be alive
    // at a time.
    Registries::level = level;
    if (playerAt) {
        zk::GameObject* p = world.CreateGameObject("Player", &lv->transform());
        p->transform().SetPosition(*playerAt);
        player = p->AddComponent<ZarvikPlayer>();
        playerUnit = world.CreateGameObject("Unit", &p->transform())->AddComponent<ZarvikUnit>();
        player->unit = playerUnit;
        level->player = player;
    }
    world.CreateGameObject("Stepper")->AddComponent<DinoStepper>()->owner = this;
}

DinosaurWorld::~DinosaurWorld() {
    Registries::level = nullptr;
}

ZarvikDinosaur* DinosaurWorld::Spawn(const zk::Vector3& position) {
    auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/ZarvikDinosaur");
    if (!prefab || !prefab->root) return nullptr;
    zk::GameObject* go = world.CreateGameObject("Enemy", &level->transform());
    go->transform().SetPosition(position);
    auto* e = go->AddComponent<ZarvikEnemy>();
    zk::GameObject* copy = world.Instantiate(*prefab->root, &go->transform());
    auto* dino = copy ? copy->GetComponent<ZarvikDinosaur>() : nullptr;
    if (!dino) return nullptr;
    // Read before any Tick, while the bones still have the prefab's pose; later the simulation
    // moves them.
    for (auto* j : copy->GetComponentsInChildren<RagdollJoint>(true))
        rest_.push_back({j, j->transform().localPosition()});
    e->unit = dino;
    e->Init();
    // The stepper walks this list and the level has its own, so an enemy has to be in both.
    enemies.push_back(e);
    level->enemies.push_back(e);
    return dino;
}

void DinosaurWorld::AddTargetBody(const zk::Vector3& position) {
    // Without a player there is no unit to attach the body to, so the call does nothing.
    if (!playerUnit) return;
    zk::GameObject* go = world.CreateGameObject("Body", &playerUnit->transform());
    go->transform().SetPosition(position);
    targetBody_ = go->AddComponent<zk::Rigidbody>();
    targetBody_->SetMass(5);
    go->AddComponent<zk::SphereCollider>()->SetRadius(0.4f);
    go->AddComponent<RagdollJoint>();
}

void DinosaurWorld::Run(float seconds, float fps, const std::function<void()>& perFrame) {
    // Adding a half rounds to the nearest frame, so a product such as 17.9999 gives 18 frames and
    // not 17.
    const int frames = static_cast<int>(seconds * fps + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0 / static_cast<double>(fps));
        if (perFrame) perFrame();
    }
}

float DinosaurWorld::WorstJointGap(const ZarvikUnit& unit) const {
    float worst = 0;
    for (auto& j : unit.joints) {
        // A cut part is meant to fall away, so its distance is not counted.
        if (!j || !j->rigidbody || !j->joint || j->killed) continue;
        zk::Rigidbody* above = j->joint->connectedBody();
        const zk::Transform* parent = j->transform().parent();
        // The rest offset is in the parent's space, so it applies only when the joint connects to
        // the parent's body.
        if (!above || !parent || &parent->gameObject() != &above->gameObject()) continue;
        for (const auto& [joint, offset] : rest_) {
            if (joint != j.get()) continue;
            // The bone's origin is the joint's anchor.
            const zk::Vector3 held = above->position() + above->rotation() * offset;
            // With the parent at y 1, unrotated, and an offset of 0.5 up, the bone belongs at 1.5;
            // found at 1.52, the gap is 0.02.
            const float gap = zk::Vector3::Distance(held, j->rigidbody->position());
            worst = std::max(worst, gap);
        }
    }
    return worst;
}

}  // namespace zarvik::test
