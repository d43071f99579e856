/*
 * Builds a physics world with a floor, fills it with units made from prefabs and runs it frame by
 * frame. The constructor registers the types and adds a stepper component that points back to the
 * HumanWorld. Each spawn makes an owner object, instantiates the prefab under it, ties the two
 * together, calls Init and puts the owner in a list. Run then ticks the world, and in each physics
 * step the stepper calls perStep, the players and the enemies in that order, so an owner missing
 * from the lists is not stepped here.
 */
#include "tests/human/HumanFixture.h"

#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderModule.h"
#include "game/app/ObjectsManager.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/effects/EffectTypes.h"
#include "game/human/HumanTypes.h"
#include "game/human/RagdollDriveTypes.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "shared/FloorWorld.h"

namespace zarvik::test {

namespace {

// Steps the owners in the level's order: the player, then each enemy.
class UnitStepper : public zk::Component {
    ZK_COMPONENT(UnitStepper, zk::Component)
public:
    // Must be set before the first tick, as FixedUpdate uses it unchecked; the constructor does so
    // right after adding the component.
    HumanWorld* owner = nullptr;
    void FixedUpdate() override {
        if (owner->perStep) owner->perStep();
        for (auto* p : owner->players) p->ManualFixedUpdate();
        for (auto* e : owner->enemies) e->ManualFixedUpdate();
    }
};
ZK_COMPONENT_IMPL(UnitStepper)

void RegisterOnce() {
    // The asset root and the type registry outlast a single world, so later worlds in the same
    // process skip this.
    static bool done = false;
    if (done) return;
    done = true;
    zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
    RegisterHumanTypes();
}

// Returns the Unit on the root of the new copy, not on a child. The result is null when the prefab
// does not load or has no root, so callers check it before use.
template <class Unit>
Unit* MakeUnit(zk::World& world, zk::GameObject* parent, const char* name) {
    auto prefab = zk::Assets::Load<zk::Prefab>(name);
    if (!prefab || !prefab->root) return nullptr;
    zk::GameObject* copy = world.Instantiate(*prefab->root, &parent->transform());
    return copy ? copy->GetComponent<Unit>() : nullptr;
}

zarvik::ZarvikHuman* MakeHuman(zk::World& world, zk::GameObject* parent) {
    return MakeUnit<ZarvikHuman>(world, parent, "Prefabs/ZarvikHuman");
}

}  // namespace

HumanWorld::HumanWorld() {
    RegisterOnce();
    shared::MakeFloorWorld(world);
    world.CreateGameObject("Stepper")->AddComponent<UnitStepper>()->owner = this;
}

HumanWorld::~HumanWorld() = default;

ZarvikHuman* HumanWorld::SpawnPlayer(const zk::Vector3& position) {
    zk::GameObject* go = world.CreateGameObject("Player");
    // The owner is placed before the unit is made under it, so the copy comes up in its place.
    go->transform().SetPosition(position);
    auto* p = go->AddComponent<ZarvikPlayer>();
    ZarvikHuman* h = MakeHuman(world, go);
    if (!h) return nullptr;
    p->unit = h;
    p->Init();
    // Listed last, after unit and Init, so a spawn that fails leaves nothing for the stepper to
    // call.
    players.push_back(p);
    return h;
}

ZarvikUnit* HumanWorld::SpawnPlayerUnit(const char* prefab, const zk::Vector3& position,
                                        float yaw) {
    zk::GameObject* go = world.CreateGameObject("Player");
    go->transform().SetPosition(position);
    go->transform().SetRotation(zk::Quaternion::Euler(0, yaw, 0));
    auto* p = go->AddComponent<ZarvikPlayer>();
    ZarvikUnit* u = MakeUnit<ZarvikUnit>(world, go, prefab);
    if (!u) return nullptr;
    p->unit = u;
    p->Init();
    players.push_back(p);
    return u;
}

ZarvikHuman* HumanWorld::SpawnEnemy(const zk::Vector3& position, ZarvikEnemy** owner) {
    zk::GameObject* go = world.CreateGameObject("Enemy");
    go->transform().SetPosition(position);
    auto* e = go->AddComponent<ZarvikEnemy>();
    ZarvikHuman* h = MakeHuman(world, go);
    if (!h) return nullptr;
    e->unit = h;
    e->Init();
    enemies.push_back(e);
    // Written only on success; after a failed spawn the caller's pointer keeps its old value.
    if (owner) *owner = e;
    return h;
}

void HumanWorld::Run(float seconds, const std::function<void()>& perFrame) {
    // Rounds to the nearest frame: 0.1 s gives 6 and 2 s gives 120. Plain truncation could lose a
    // frame when the float product falls just short of a whole number.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0 / 60.0);
        if (perFrame) perFrame();
    }
}

bool AllFinite(const ZarvikUnit& unit) {
    for (auto& j : unit.joints) {
        // Joints without a body have no pose to check and are passed over, so a unit with no
        // bodies at all counts as finite.
        if (!j || !j->rigidbody) continue;
        if (!j->rigidbody->position().IsFinite() || !j->rigidbody->velocity().IsFinite() ||
            !j->rigidbody->rotation().IsFinite())
            return false;
    }
    return true;
}

}  // namespace zarvik::test
