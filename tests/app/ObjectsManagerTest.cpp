/*
 * Checks the object pool in ObjectsManager: each child of the pool object becomes an inactive
 * template under a root of its own, and requests by name hand out copies of it. A copy counts as
 * free when its own active flag is off, so the tests release by deactivating and then look at
 * which object comes back and how many children the roots hold. The fixture builds the pool, its
 * templates and a separate level object that borrows copies. Further tests build their own worlds
 * for particle effects, canvas pools and a pool that starts out inactive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ObjectsManager.h"
#include "game/app/ObjectsManagerItem.h"

namespace zarvik {

// Records where its object was when it became active.
class PoolProbe : public zk::Component {
    ZK_COMPONENT(PoolProbe, zk::Component)
public:
    // Runs during activation, so it sees the place the object has at that moment; a move made
    // afterwards would not show in enabledAt.
    void OnEnable() override {
        enabledAt = transform().position();
        ++enables;
    }
    zk::Vector3 enabledAt;
    // Separates a copy that was made but not yet woken (0) from one that was activated once (1).
    int enables = 0;
};
ZK_COMPONENT_IMPL(PoolProbe)

namespace {

using zk::GameObject;
using zk::Quaternion;
using zk::Vector3;

void ExpectVec(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Compares rotations by the angle between them instead of component by component.
void ExpectRot(const Quaternion& got, const Quaternion& want, const std::string& what) {
    EXPECT_NEAR(Quaternion::Angle(got, want), 0, 0.05f) << what;
}

// A pool object, turned and scaled, with the templates "Spark" (with a
// probe), "Blood", and a second "Spark" that must never be used.
class ObjectsManagerTest : public ::testing::Test {
protected:
    ObjectsManagerTest() {
        // Collects errors alone, so the tests can assert that a request for an unknown name stays
        // quiet.
        previous_ = zk::Log::SetSink([this](zk::LogLevel severity, std::string_view message) {
            if (severity == zk::LogLevel::Error) errors.emplace_back(message);
        });
        pool = world.CreateGameObject("Pool");
        pool->transform().SetPosition({5, 0, 0});
        pool->transform().SetRotation(Quaternion::Euler(0, 30, 0));
        pool->transform().SetLocalScale({2, 2, 2});
        spark = world.CreateGameObject("Spark", &pool->transform());
        spark->AddComponent<PoolProbe>();
        // Set in world space after parenting, so the turned and doubled pool does not shift it.
        // The initialisation test expects this same place again.
        spark->transform().SetPosition({1, 2, 3});
        blood = world.CreateGameObject("Blood", &pool->transform());
        secondSpark = world.CreateGameObject("Spark", &pool->transform());
        secondSpark->AddComponent<PoolProbe>();
        // Added last, because initialisation turns the children present at that moment into
        // templates.
        manager = pool->AddComponent<ObjectsManager>();  // enabled: initialises
        // Stands outside the pool, as a holder that copies can be lent to and destroyed with.
        level = world.CreateGameObject("Level");
        level->transform().SetPosition({0, 0, 10});
    }
    // The sink writes to errors, so it must be put back before the members are destroyed.
    ~ObjectsManagerTest() override { zk::Log::SetSink(std::move(previous_)); }

    // Counts the template along with its copies, free or in use. The name must have a root, since
    // the result of GetRoot is used without a check.
    int ChildCount(const char* rootName) { return manager->GetRoot(rootName)->childCount(); }

    zk::World world;
    // These objects belong to the world; the raw pointers hold until a test destroys the object.
    GameObject* pool;
    GameObject* spark;
    GameObject* blood;
    GameObject* secondSpark;
    GameObject* level;
    ObjectsManager* manager;
    std::vector<std::string> errors;

private:
    zk::Log::Sink previous_;
};

TEST_F(ObjectsManagerTest, InitialisationGivesEveryTemplateARoot) {
    ASSERT_EQ(pool->transform().childCount(), 3);
    const char* names[] = {"Spark", "Blood", "Spark"};
    GameObject* templates[] = {spark, blood, secondSpark};
    for (int i = 0; i < 3; ++i) {
        // The roots stand directly under the pool in the order of the original children, and bear
        // the same names.
        zk::Transform* root = pool->transform().GetChild(i);
        EXPECT_EQ(root->gameObject().name(), names[i]);
        ExpectVec(root->localPosition(), {0, 0, 0}, "root position");
        ExpectVec(root->localScale(), {1, 1, 1}, "root scale");
        // The pool is turned by 30 degrees, yet the root has no rotation in the world. This is
        // what makes a local rotation under a root equal to a world rotation.
        ExpectRot(root->rotation(), Quaternion::identity(), "root world rotation");
        ASSERT_EQ(root->childCount(), 1);
        EXPECT_EQ(&root->GetChild(0)->gameObject(), templates[i]);
        // Only the template is switched off. The root stays active, or no copy beneath it could be
        // active in the hierarchy.
        EXPECT_FALSE(templates[i]->activeSelf());
        EXPECT_TRUE(root->gameObject().activeSelf());
    }
    ExpectVec(spark->transform().position(), {1, 2, 3}, "template keeps its world place");
    ASSERT_EQ(manager->prefabs.size(), 3u);
    EXPECT_EQ(manager->prefabs[1].get(), blood);
    EXPECT_EQ(manager->GetPrefab("Blood"), blood);
    // The typed lookup gives null when the template exists but lacks the component.
    EXPECT_EQ(manager->GetPrefab<PoolProbe>("Blood"), nullptr);
    EXPECT_EQ(manager->GetPrefab("Nope"), nullptr);
    // The first root and template of a name win.
    EXPECT_EQ(manager->GetRoot("Spark"), &pool->transform().GetChild(0)->gameObject().transform());
    EXPECT_EQ(manager->GetPrefab("Spark"), spark);
}

TEST_F(ObjectsManagerTest, FreeCopiesAreReusedAndNoneMadeInSteadyPlay) {
    // No copy is free yet, so each of these two requests makes one.
    GameObject* a = manager->SetWorld("Spark", {0, 1, 0});
    GameObject* b = manager->SetWorld("Spark", {0, 2, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(ChildCount("Spark"), 3);  // template and two copies
    EXPECT_EQ(pool->transform().GetChild(2)->childCount(), 1) << "second root stays unused";
    auto* item = a->GetComponent<ObjectsManagerItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->manager(), manager);
    EXPECT_EQ(item->prefab.get(), spark);
    std::vector<ObjectsManagerItem*> items;
    a->GetComponents<ObjectsManagerItem>(items);
    // A copy carries a single item component, which links it to its manager and its template.
    EXPECT_EQ(items.size(), 1u);

    a->SetActive(false);  // finished effects deactivate themselves
    b->SetActive(false);
    // Each round takes both copies and frees them again; the count after the loop shows that no
    // new copy was made on the way.
    for (int round = 0; round < 3; ++round) {
        GameObject* c = manager->GetItem("Spark");
        GameObject* d = manager->GetItem("Spark");
        EXPECT_EQ(c, a);  // first free child in child order
        EXPECT_EQ(d, b);
        EXPECT_TRUE(c->activeSelf() && d->activeSelf());
        // GetItem activates without placing, so the position from the first SetWorld is still
        // there.
        ExpectVec(c->transform().position(), {0, 1, 0}, "reused copy keeps its last place");
        c->SetActive(false);
        d->SetActive(false);
    }
    EXPECT_EQ(ChildCount("Spark"), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectsManagerTest, NamesWithoutTemplateYieldNothingSilently) {
    EXPECT_EQ(manager->GetItem("Nope"), nullptr);
    EXPECT_EQ(manager->SetWorld<PoolProbe>("Nope", {1, 1, 1}, Quaternion::identity()), nullptr);
    EXPECT_EQ(manager->SetParentLocal<PoolProbe>("Nope", &level->transform(), {0, 0, 0}), nullptr);
    EXPECT_FALSE(manager->HasPrefab("Nope"));
    // The request that named the level as parent must not have left anything on it.
    EXPECT_EQ(level->transform().childCount(), 0);

    // A root can be registered without a template. HasPrefab then answers true for the name, but
    // GetItem has nothing to copy and still returns null.
    zk::Transform* root = manager->AddRoot("Registered");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(&root->parent()->gameObject(), pool);
    EXPECT_TRUE(manager->HasPrefab("Registered"));
    EXPECT_EQ(manager->GetItem("Registered"), nullptr);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectsManagerTest, PlacementIsAppliedBeforeActivation) {
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    const Quaternion tilt = Quaternion::Euler(20, 0, 0);
    zk::Transform* rootSpark = manager->GetRoot("Spark");
    // One row: a request, the parent it should end under, and the expected place and rotation in
    // world space, whichever space the request used.
    struct Case {
        const char* what;
        std::function<PoolProbe*()> request;
        zk::Transform* parent;
        Vector3 worldPos;
        Quaternion worldRot;
    };
    // Turned so that local and world values differ on the level: local {0, 0, 1} points along
    // world x, which puts the copy at {1, 0, 10} from a level at {0, 0, 10}.
    level->transform().SetRotation(turn);
    const Quaternion levelRot = level->transform().rotation();
    // Without a rotation the copy keeps the template's: the pool's turn, which
    // the template kept when it moved under its root.
    const Quaternion templateRot = Quaternion::Euler(0, 30, 0);
    // The rows without a rotation do not all behave alike. SetLocal resets the rotation, while
    // SetWorld and SetParentWorld keep the template's. Under the root, local units are doubled by
    // the pool's scale: local {1, 0, 0} lies at world {7, 0, 0}, from a pool at x = 5.
    const Case cases[] = {
        {"SetLocal pos",
         [&] {
             return manager->SetLocal<PoolProbe>("Spark", {1, 0, 0});
         },
         rootSpark, rootSpark->TransformPoint({1, 0, 0}), Quaternion::identity()},
        {"SetLocal pos rot",
         [&] {
             return manager->SetLocal<PoolProbe>("Spark", {0, 1, 0}, tilt);
         },
         rootSpark, rootSpark->TransformPoint({0, 1, 0}), tilt},
        {"SetParentLocal pos rot",
         [&] {
             return manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 1},
                                                       tilt);
         },
         &level->transform(),
         {1, 0, 10},
         levelRot * tilt},
        {"SetParentWorld pos",
         [&] {
             return manager->SetParentWorld<PoolProbe>("Spark", &level->transform(), {3, 3, 3});
         },
         &level->transform(),
         {3, 3, 3},
         templateRot},
        {"SetParentWorld pos rot",
         [&] {
             // The untyped form is checked through the level itself: a new copy is appended, so it
             // is the last child.
             manager->SetParentWorld("Spark", &level->transform(), {4, 4, 4}, tilt);
             return level->transform()
                 .GetChild(level->transform().childCount() - 1)
                 ->gameObject()
                 .GetComponent<PoolProbe>();
         },
         &level->transform(),
         {4, 4, 4},
         tilt},
        {"SetWorld pos",
         [&] {
             return manager->SetWorld("Spark", {7, 0, 0})->GetComponent<PoolProbe>();
         },
         rootSpark,
         {7, 0, 0},
         templateRot},
        {"SetWorld pos rot",
         [&] {
             return manager->SetWorld("Spark", {8, 0, 0}, turn)->GetComponent<PoolProbe>();
         },
         rootSpark,
         {8, 0, 0},
         turn},
        {"SetWorld<T> pos rot",
         [&] {
             return manager->SetWorld<PoolProbe>("Spark", {9, 0, 0}, tilt);
         },
         rootSpark,
         {9, 0, 0},
         tilt},
    };
    for (const Case& c : cases) {
        PoolProbe* probe = c.request();  // all new copies: none was released
        ASSERT_NE(probe, nullptr) << c.what;
        zk::Transform& t = probe->transform();
        EXPECT_EQ(t.parent(), c.parent) << c.what;
        EXPECT_TRUE(probe->gameObject().activeSelf()) << c.what;
        // Exactly one activation: the copy is not woken first, moved and then woken again.
        EXPECT_EQ(probe->enables, 1) << c.what;
        ExpectVec(t.position(), c.worldPos, c.what);
        // The final position alone would not reveal a late move; this compares the position
        // recorded inside OnEnable.
        ExpectVec(probe->enabledAt, c.worldPos, std::string(c.what) + " seen on activation");
        ExpectRot(t.rotation(), c.worldRot, c.what);
    }
}

TEST_F(ObjectsManagerTest, ParentLocalWithoutRotationKeepsWhatTheMoveLeft) {
    // Leaves a free copy with a rotation that neither the template nor the level has, so its
    // origin can be recognised afterwards.
    GameObject* first = manager->SetWorld("Spark", {0, 0, 0}, Quaternion::Euler(0, 0, 45));
    first->SetActive(false);
    level->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    PoolProbe* probe = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 1, 0});
    // The rest of the test depends on getting the used copy back, since a new one would carry the
    // template's rotation.
    ASSERT_EQ(&probe->gameObject(), first);
    // Moving under the level keeps the world rotation, and only the local position is set after
    // that. The level's 90 degree turn therefore does not show.
    ExpectRot(probe->transform().rotation(), Quaternion::Euler(0, 0, 45), "world rotation kept");
    ExpectVec(probe->transform().localPosition(), {0, 1, 0}, "local position");
}

TEST_F(ObjectsManagerTest, CopiesLentToAnotherParentComeBackOnceFree) {
    PoolProbe* probe = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 0},
                                                          Quaternion::identity());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->transform().parent(), &level->transform());
    // Still playing on its parent: a second request makes a new copy.
    PoolProbe* other = manager->SetWorld<PoolProbe>("Spark", {0, 0, 0}, Quaternion::identity());
    // The lent copy is still active, so it is not free, even though it is no longer under its
    // root.
    EXPECT_NE(other, probe);
    other->gameObject().SetActive(false);

    probe->gameObject().SetActive(false);  // finished, still on the level
    // Leaves the lent copy as the only free one, so the next request has to look beyond the
    // children of the root.
    other->gameObject().SetActive(true);   // the copy under the root is busy
    PoolProbe* next = manager->SetWorld<PoolProbe>("Spark", {3, 0, 0}, Quaternion::identity());
    EXPECT_EQ(next, probe) << "the lent copy is reused instead of a new one";
    // Taking it for a world placement also brings it home under its root.
    EXPECT_EQ(probe->transform().parent(), manager->GetRoot("Spark"));
    ExpectVec(probe->transform().position(), {3, 0, 0}, "placed anew");
    EXPECT_EQ(ChildCount("Spark"), 3);

    // Lent, then given back under the root by its user (a thrown drum) or
    // left on its parent, over and over: the same two copies serve.
    other->gameObject().SetActive(false);
    next->gameObject().SetActive(false);
    for (int i = 0; i < 6; ++i) {
        auto* lent = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 0});
        ASSERT_NE(lent, nullptr);
        // Even rounds give the copy back under its root, odd rounds leave it on the level, so both
        // ways of ending a loan are mixed.
        if (i % 2 == 0) lent->transform().SetParent(manager->GetRoot("Spark"), true);
        lent->gameObject().SetActive(false);
        // Takes the template off the root's count and adds whatever is on the level, which gives
        // the number of copies wherever they are.
        EXPECT_EQ(ChildCount("Spark") - 1 + level->transform().childCount(), 2) << "round " << i;
    }
}

TEST_F(ObjectsManagerTest, WarmMakesCopiesAheadForTheWarmCountAndThePeakInUse) {
    // The unknown name asks for five copies and must be passed over without an error, as the last
    // check of the test confirms.
    manager->warm = {{"Spark", 2}, {"Nope", 5}};
    manager->Warm();
    EXPECT_EQ(ChildCount("Spark"), 3) << "template and two copies made ahead";
    EXPECT_EQ(ChildCount("Blood"), 1);
    for (int i = 1; i < 3; ++i) {
        GameObject& copy = manager->GetRoot("Spark")->GetChild(i)->gameObject();
        EXPECT_FALSE(copy.activeSelf());
        // Making a copy ahead must not run its OnEnable; that is left for the first request.
        EXPECT_EQ(copy.GetComponent<PoolProbe>()->enables, 0) << "not woken yet";
        EXPECT_EQ(copy.GetComponent<ObjectsManagerItem>()->prefab.get(), spark);
    }
    // Three at once, one of them lent: the next warm keeps three.
    GameObject* a = manager->SetWorld("Spark", {0, 1, 0});
    GameObject* b = manager->SetWorld("Spark", {0, 2, 0});
    PoolProbe* lent = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 0});
    ASSERT_TRUE(a && b && lent);
    // Counts copies in use at the same time, including the one on the level. The third had to be
    // made, as two were warmed.
    EXPECT_EQ(manager->PeakInUse("Spark"), 3);
    EXPECT_EQ(ChildCount("Spark") - 1 + level->transform().childCount(), 3);
    world.Destroy(level);  // the lent copy goes with its level
    // Destroy takes effect with the tick. After it the root holds the template and two copies, one
    // short of the peak.
    world.Tick(1.0 / 60);
    a->SetActive(false);
    b->SetActive(false);
    // The configured count of 2 is already met, but the peak of 3 is higher and decides: one copy
    // is made, giving 4 children with the template.
    manager->Warm();
    EXPECT_EQ(ChildCount("Spark"), 4) << "back to the peak of three";
    manager->Warm();
    EXPECT_EQ(ChildCount("Spark"), 4) << "nothing more once there";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ObjectsManagerTest, DeactivatingTheHolderReleasesTheCopy) {
    PoolProbe* probe = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 0});
    ASSERT_TRUE(probe->gameObject().activeSelf());
    level->SetActive(false);  // the copy's OnDisable gives it back: its own flag drops
    EXPECT_FALSE(probe->gameObject().activeSelf());
    // Switching the level on again must not bring the copy back, because its own flag was cleared
    // and not just its parent's.
    level->SetActive(true);
    EXPECT_FALSE(probe->gameObject().activeInHierarchy());
}

TEST_F(ObjectsManagerTest, CopiesDieWithTheLevelThatHoldsThem) {
    PoolProbe* held = manager->SetParentLocal<PoolProbe>("Spark", &level->transform(), {0, 0, 0});
    // A Ref turns null when its object is destroyed, so it can be read after the tick, where the
    // raw pointer could not.
    zk::Ref<PoolProbe> watch = held;
    world.Destroy(level);
    world.Tick(1.0 / 60);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(ChildCount("Spark"), 1);
    // The pool recovers by itself: with just the template left, the next request makes a copy.
    EXPECT_NE(manager->GetItem("Spark"), nullptr);  // a fresh copy for the next level
    EXPECT_EQ(ChildCount("Spark"), 2);
}

TEST_F(ObjectsManagerTest, InactivePlacementCountsAsFree) {
    // The last argument places the copy without activating it. Since the active flag is what marks
    // a copy as taken, this one remains free and the next request gets the same object.
    PoolProbe* placed = manager->SetWorld<PoolProbe>("Spark", {2, 0, 0}, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->gameObject().activeSelf());
    ExpectVec(placed->transform().position(), {2, 0, 0}, "placed while inactive");
    EXPECT_EQ(manager->GetItem("Spark"), &placed->gameObject());
    EXPECT_EQ(ChildCount("Spark"), 2);
}

TEST_F(ObjectsManagerTest, ReleaseItemAndReleaseAll) {
    GameObject* a = manager->GetItem("Spark");
    GameObject* b = manager->GetItem("Blood");
    GameObject* c = manager->GetItem("Blood");
    // Releasing one copy leaves those of other templates in use.
    manager->ReleaseItem(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    manager->ReleaseAll();
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_FALSE(blood->activeSelf());
    // Both Blood copies are free again, and the first in child order is handed out.
    EXPECT_EQ(manager->GetItem("Blood"), b);
}

TEST(ObjectsManagerEffects, FinishedParticleEffectReleasesItself) {
    zk::World world;
    GameObject* pool = world.CreateGameObject("Pool");
    GameObject* fx = world.CreateGameObject("Fx", &pool->transform());
    auto* particles = fx->AddComponent<zk::ParticleSystem>();
    // A short effect that does not loop: 0.2 s of emission plus particles that live 0.1 s is over
    // after about 0.3 s, or some 18 frames at 60 per second.
    particles->main.duration = 0.2f;
    particles->main.loop = false;
    particles->main.startLifetime = {0.1f, 0.1f};
    particles->emission.rateOverTime = 50;
    auto* manager = pool->AddComponent<ObjectsManager>();

    GameObject* copy = manager->SetWorld("Fx", {0, 0, 0});
    ASSERT_NE(copy, nullptr);
    auto* copyParticles = copy->GetComponent<zk::ParticleSystem>();
    // The copy starts with the template's setting. It changes during the first frame, so code that
    // reads the setting right after the request still sees None.
    EXPECT_EQ(copyParticles->main.stopAction, zk::ParticleSystemStopAction::None);
    world.Tick(1.0 / 60);  // the copy's first frame
    EXPECT_EQ(copyParticles->main.stopAction, zk::ParticleSystemStopAction::Disable);
    EXPECT_EQ(particles->main.stopAction, zk::ParticleSystemStopAction::None)
        << "template untouched";
    // Ends as soon as the effect has switched itself off; 120 frames is a bound well above the
    // expected length.
    for (int frame = 0; frame < 120 && copy->activeSelf(); ++frame) world.Tick(1.0 / 60);
    EXPECT_FALSE(copy->activeSelf()) << "the finished effect deactivates itself";
    // Switching itself off was enough to make the copy free, without a call to the manager.
    EXPECT_EQ(manager->SetWorld("Fx", {1, 0, 0}), copy);
    EXPECT_EQ(manager->GetRoot("Fx")->childCount(), 2);
}

// A level's limbs carry splatters when it ends; recalled first, they
// outlive it and serve the next level, while copies that are not effects
// (an eye) go with it.
TEST(ObjectsManagerEffects, EffectsOnALevelAreRecalledBeforeItGoes) {
    zk::World world;
    GameObject* pool = world.CreateGameObject("Pool");
    GameObject* fx = world.CreateGameObject("Fx", &pool->transform());
    fx->AddComponent<zk::ParticleSystem>();
    world.CreateGameObject("Eye", &pool->transform())->AddComponent<PoolProbe>();
    auto* manager = pool->AddComponent<ObjectsManager>();
    GameObject* level = world.CreateGameObject("Level");
    GameObject* limb = world.CreateGameObject("Limb", &level->transform());

    // The unused pointer argument exists to deduce T, so each call passes a typed null. The result
    // is a Ref, because the level and what hangs on it are destroyed later in the test.
    auto lend = [&]<class T>(const char* name, T*) {
        T* c = manager->SetParentLocal<T>(name, &limb->transform(), {0, 0, 0});
        return zk::Ref<GameObject>(c ? &c->gameObject() : nullptr);
    };
    zk::Ref<GameObject> splatter = lend("Fx", static_cast<zk::ParticleSystem*>(nullptr));
    zk::Ref<GameObject> eye = lend("Eye", static_cast<PoolProbe*>(nullptr));
    ASSERT_TRUE(splatter && eye);
    ASSERT_TRUE(splatter->activeSelf());

    // Has to come before Destroy: a splatter still attached to the limb would be destroyed along
    // with it.
    manager->RecallEffects();
    world.Destroy(level);
    world.Tick(1.0 / 60);
    ASSERT_NE(splatter.get(), nullptr) << "the splatter outlived its limb";
    EXPECT_FALSE(splatter->activeSelf());
    // Recalled means both switched off and moved back under its root, out of the level's tree.
    EXPECT_EQ(splatter->transform().parent(), manager->GetRoot("Fx"));
    EXPECT_EQ(eye.get(), nullptr) << "only effects are recalled";
    EXPECT_EQ(manager->SetWorld("Fx", {1, 0, 0}), splatter.get());
    // The template and the one recalled copy: the last request reused it.
    EXPECT_EQ(manager->GetRoot("Fx")->childCount(), 2);
}

TEST(ObjectsManagerEffects, EffectsStillPlayingInTheWorldEndWithTheLevel) {
    zk::World world;
    GameObject* pool = world.CreateGameObject("Pool");
    world.CreateGameObject("Smoke", &pool->transform())->AddComponent<zk::ParticleSystem>();
    world.CreateGameObject("Eye", &pool->transform())->AddComponent<PoolProbe>();
    auto* manager = pool->AddComponent<ObjectsManager>();
    // Placed in the world, these copies hang under their own roots and not on any level, so
    // destroying a level would not stop them.
    GameObject* smoke = manager->SetWorld("Smoke", {0, 0, 0});
    GameObject* eye = manager->SetWorld("Eye", {0, 0, 0});
    ASSERT_TRUE(smoke && eye);
    ASSERT_TRUE(smoke->activeSelf());

    manager->RecallEffects();
    EXPECT_FALSE(smoke->activeSelf()) << "the old level's smoke would drift over the next one";
    EXPECT_TRUE(eye->activeSelf()) << "only effects end with the level";
    // The effect that was cut short is free at once and serves the next request.
    EXPECT_EQ(manager->SetWorld("Smoke", {1, 0, 0}), smoke);
}

TEST(ObjectsManagerUi, RootsOfAPoolOnACanvasAreUiElements) {
    zk::World world;
    GameObject* uiPool = world.CreateGameObject("UiPool");
    // The component on the pool object decides the kind of root. It is added before the manager,
    // which creates its first roots on being added.
    uiPool->AddComponent<zk::RectTransform>();
    world.CreateGameObject("Item", &uiPool->transform());
    auto* uiManager = uiPool->AddComponent<ObjectsManager>();
    GameObject* plain = world.CreateGameObject("Pool");
    auto* plainManager = plain->AddComponent<ObjectsManager>();

    ASSERT_NE(uiManager->GetRoot("Item"), nullptr);
    EXPECT_NE(uiManager->GetRoot("Item")->gameObject().GetComponent<zk::RectTransform>(), nullptr);
    // A root added by name later follows the same rule as those made at initialisation.
    EXPECT_NE(uiManager->AddRoot("Later")->gameObject().GetComponent<zk::RectTransform>(), nullptr);
    EXPECT_EQ(plainManager->AddRoot("Fx")->gameObject().GetComponent<zk::RectTransform>(), nullptr);
    ExpectVec(uiManager->GetRoot("Item")->localPosition(), {0, 0, 0}, "ui root position");
}

TEST(ObjectsManagerLazy, FirstRequestInitialisesAPoolThatWasNeverEnabled) {
    zk::World world;
    GameObject* pool = world.CreateGameObject("Pool");
    // Switched off before the manager is added, so adding it does not enable it and nothing is
    // initialised yet.
    pool->SetActive(false);
    GameObject* drum = world.CreateGameObject("Drum", &pool->transform());
    auto* manager = pool->AddComponent<ObjectsManager>();
    EXPECT_EQ(manager->GetRoot("Drum"), nullptr);  // GetRoot does not initialise
    // HasPrefab does initialise, which is why the same GetRoot call returns a root on the next
    // line.
    EXPECT_TRUE(manager->HasPrefab("Drum"));
    EXPECT_EQ(manager->GetRoot("Drum")->GetChild(0), &drum->transform());
    pool->SetActive(true);  // enabling again does not initialise twice
    EXPECT_EQ(pool->transform().childCount(), 1);
}

}  // namespace
}  // namespace zarvik
