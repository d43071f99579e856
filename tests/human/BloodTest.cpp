// Cuts that read: red wound caps under the skin, and blood whose drops fall,
// die on the floor and leave marks there, a bounded ring of them under the
// level, gone with the level.
#include <gtest/gtest.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/effects/BloodMarks.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

// The pool with the three blood effects, as the boot scene has it.
ObjectsManager* MakePool(zk::World& world) {
    zk::GameObject* pool = world.CreateGameObject("ObjectsManager");
    pool->SetActive(false);
    for (const char* name : {"BloodExplosionSpiky", "BloodSplatDirectional", "Blood"}) {
        auto prefab = zk::Assets::Load<zk::Prefab>(std::string("Prefabs/") + name);
        zk::GameObject* copy = world.Instantiate(*prefab->root, &pool->transform());
        copy->SetActive(false);
        copy->SetName(name);
    }
    auto* objects = pool->AddComponent<ObjectsManager>();
    pool->SetActive(true);
    return objects;
}

// The body's second submesh, the wound caps, draws in the wound's red for
// the player and the enemy alike, under each one's own body colour.
TEST(Blood, WoundCapsDrawRedUnderEitherBodyColour) {
    HumanWorld w;
    for (ZarvikHuman* h : {w.SpawnPlayer({0, 0, 0}), w.SpawnEnemy({2, 0, 0})}) {
        ASSERT_NE(h, nullptr);
        zk::SkinnedMeshRenderer* body = h->weight->renderer();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->sharedMesh()->subMeshCount(), 2);
        const auto materials = body->sharedMaterials();
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_NE(materials[0]->name, materials[1]->name);
        const zk::Color red = materials[1]->color();
        EXPECT_GT(red.r, 0.6f);
        EXPECT_LT(red.g, 0.2f);
        EXPECT_LT(red.b, 0.2f);
    }
}

TEST(Blood, DropsLandAsMarksOnTheFloorThatGoWithTheLevel) {
    HumanWorld w;
    ObjectsManager* saved = Registries::objects;
    ZarvikLevel* savedLevel = Registries::level;
    Registries::objects = MakePool(w.world);
    zk::GameObject* levelObject = w.world.CreateGameObject("Level");
    auto* level = levelObject->AddComponent<ZarvikLevel>();
    level->useBlood = true;
    Registries::level = level;
    ZarvikEnemy* owner = nullptr;
    ZarvikHuman* h = w.SpawnEnemy({0, 0, 0}, &owner);
    ASSERT_NE(h, nullptr);
    BloodMarks* marks = BloodMarks::On(*levelObject);
    EXPECT_EQ(BloodMarks::On(*levelObject), marks);  // one set per level
    marks->maxMarks = 12;

    ZarvikAttackData hit;
    hit.toUnit = h;
    hit.toJoint = h->head.get();
    hit.toPoint = h->head->transform().position();
    owner->Damage(hit);
    w.Run(0.4f);
    EXPECT_GT(marks->count(), 0) << "the first drops are down";
    w.Run(2.6f);
    // Two throws and a fountain, many more drops than the ring holds.
    EXPECT_EQ(marks->count(), 12);
    // Flat on the floor's top (y = 0), a little above it (the ray test is good to
    // about a centimetre).
    auto* filter = marks->gameObject().GetComponent<zk::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const auto& vertices = filter->sharedMesh()->vertices();
    ASSERT_EQ(vertices.size(), 12u * 4);
    for (const zk::Vector3& v : vertices) {
        EXPECT_GT(v.y, 0.001f);
        EXPECT_LT(v.y, 0.02f);
    }
    // No drop hangs under the floor.
    for (zk::ParticleSystem* ps :
         Registries::objects->gameObject().GetComponentsInChildren<zk::ParticleSystem>(true))
        for (const zk::Particle& p : ps->particles()) EXPECT_GT(p.position.y, -1e-3f);

    // Settled marks cost nothing per frame: no rebuild, no allocation.
    if (zk::countingAllocations()) {
        const zk::AllocationCount before = zk::Allocations();
        for (int i = 0; i < 60; ++i) marks->LateUpdate();
        EXPECT_EQ((zk::Allocations() - before).total(), 0);
    }

    zk::Ref<BloodMarks> kept = marks;
    w.world.Destroy(levelObject);
    w.Run(0.1f);
    EXPECT_FALSE(kept) << "the marks go with their level";
    zk::GameObject* next = w.world.CreateGameObject("Level");
    EXPECT_EQ(BloodMarks::On(*next)->count(), 0);

    Registries::objects = saved;
    Registries::level = savedLevel;
}

// Made ahead between levels, the marks are what a level's first drop takes:
// no object is made then, and they end up where a fresh set would be.
TEST(Blood, MarksMadeAheadServeTheNextLevelsFirstDrop) {
    zk::World world;
    world.MakeActive();
    zk::GameObject* holder = world.CreateGameObject("Main");
    zk::GameObject* levelObject = world.CreateGameObject("Level");
    world.CreateGameObject("Floor", &levelObject->transform());
    BloodMarks::Prepare(*holder);
    BloodMarks::Prepare(*holder);  // one at a time
    ASSERT_EQ(holder->transform().childCount(), 1);
    BloodMarks* ahead = holder->transform().GetChild(0)->gameObject().GetComponent<BloodMarks>();
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(ahead->gameObject().GetComponent<zk::MeshFilter>(), nullptr) << "awake already";

    EXPECT_EQ(BloodMarks::On(*levelObject), ahead);
    EXPECT_EQ(holder->transform().childCount(), 0);
    ASSERT_EQ(levelObject->transform().childCount(), 2);
    EXPECT_EQ(levelObject->transform().GetChild(1), &ahead->transform()) << "last, as made there";
    EXPECT_EQ(BloodMarks::On(*levelObject), ahead);
    // With none ahead, a level makes its own.
    zk::GameObject* next = world.CreateGameObject("Next");
    BloodMarks* own = BloodMarks::On(*next);
    EXPECT_NE(own, ahead);
    EXPECT_EQ(own->transform().parent(), &next->transform());
}

}  // namespace
}  // namespace zarvik::test
