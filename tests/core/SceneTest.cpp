/*
 * Exercises the scene core through a fresh world per test: component lifecycle, fixed stepping,
 * transform parenting, hierarchy queries, cloning and JSON building and saving. Probe writes each
 * callback it receives to one shared event list, and tests compare that list to check both order
 * and timing. Linker holds references, a list of references and a nested struct, so cloning and
 * loading can be checked field by field. Tests that count events clear the list between phases, so
 * each comparison covers just the latest action.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace zk;

namespace {

// Global because callbacks have no route to the fixture; it outlives each test, so SetUp has to
// empty it.
std::vector<std::string> g_events;

class Probe : public Component {
    ZK_COMPONENT(Probe, Component)
public:
    // Adding a Probe to an active object runs Awake before AddComponent returns, so a label
    // assigned afterwards is too late for the first two events, which still read "p".
    std::string label = "p";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("label", label);
    }
};

// A plain struct rather than a component, so it has no base fields to pass on. The defaults
// matter: the JSON test sets kp alone and expects kd to remain 2.
struct Gains {
    float kp = 1, kd = 2;
    template <class V>
    void Fields(V& v) {
        v("kp", kp);
        v("kd", kd);
    }
};

class Linker : public Component {
    ZK_COMPONENT(Linker, Component)
public:
    Ref<Transform> bone;
    Ref<Probe> probe;
    Ref<GameObject> outside;
    // Puts references inside a container, so remapping has to reach each element and not just
    // direct members.
    std::vector<Ref<Transform>> chain;
    Gains gains;
    Vector3 offset{};
    Quaternion turn{};
    template <class V>
    void Fields(V& v) {
        // The keys below are the ones the JSON test writes, so renaming one here breaks that text.
        Super::Fields(v);
        v("bone", bone);
        v("probe", probe);
        v("outside", outside);
        v("chain", chain);
        v("gains", gains);
        v("offset", offset);
        v("turn", turn);
    }
};

ZK_COMPONENT_IMPL(Probe)
ZK_COMPONENT_IMPL(Linker)

class SceneTest : public testing::Test {
protected:
    // Runs before each test in the same process, so registering a type again has to be harmless.
    void SetUp() override {
        g_events.clear();
        ComponentRegistry::Register<Probe>();
        ComponentRegistry::Register<Linker>();
    }
    World world;
};

}  // namespace

TEST_F(SceneTest, LifecycleRunsInEngineOrder) {
    // Step and tick have equal length, so one Tick gives exactly one FixedUpdate.
    world.clock().fixedDeltaTime = 0.01f;
    GameObject* go = world.CreateGameObject("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_events.clear();
    world.Tick(0.01);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    g_events.clear();
    // The Tick while inactive must add nothing, and reactivation must not repeat Awake, which
    // leaves just the disable and enable pair.
    go->SetActive(false);
    world.Tick(0.01);
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
    g_events.clear();
    world.Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "destruction waits for the end of the frame";
    world.Tick(0.01);
    EXPECT_EQ(g_events.back(), "p.OnDestroy");
    // Only the last two events are compared, which leaves open whether the probe is still updated
    // in its final frame.
    EXPECT_EQ(g_events[g_events.size() - 2], "p.OnDisable");
    EXPECT_EQ(world.roots().size(), 0u);
}

TEST_F(SceneTest, InactiveParentDefersAwakeUntilActivation) {
    GameObject* parent = world.CreateGameObject("parent");
    // The parent is switched off before the child exists, so the child is never active in the
    // hierarchy until line-up with the parent's activation, though its own flag stays true.
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Probe* p = child->GetComponent<Probe>();
    // No Tick follows: OnDisable must arrive within the SetEnabled call itself.
    p->SetEnabled(false);
    EXPECT_FALSE(p->isActiveAndEnabled());
    EXPECT_EQ(g_events.back(), "p.OnDisable");
}

TEST_F(SceneTest, FixedStepAccumulatesScaledTimeAndCapsCatchUp) {
    Clock& c = world.clock();
    c.fixedDeltaTime = 0.005f;
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(c.fixedStepCount, 200);  // one second at 200 steps per second
    // One real second is now 0.2 s of game time, and 0.2 / 0.005 gives 40 steps.
    c.timeScale = 0.2f;
    int before = c.fixedStepCount;
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(c.fixedStepCount - before, 40);
    c.timeScale = 0;
    before = c.fixedStepCount;
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(c.fixedStepCount, before);
    c.timeScale = 1;
    before = c.fixedStepCount;
    world.Tick(5.0);  // a stall of 5 s is capped
    // Uncapped, 5 s would take 1000 steps. The extra 1 allows for time left in the accumulator by
    // earlier ticks.
    EXPECT_LE(c.fixedStepCount - before, static_cast<int>(c.maximumDeltaTime / 0.005f) + 1);
}

TEST_F(SceneTest, TransformReparentKeepsWorldPose) {
    GameObject* a = world.CreateGameObject("a");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    GameObject* b = world.CreateGameObject("b");
    b->transform().SetPosition({0, 0, 5});
    // True asks to keep the world pose, so the local pose must absorb the parent's offset, quarter
    // turn and doubled scale. A world scale of 1 under a parent of 2 means a local scale of 0.5.
    b->transform().SetParent(&a->transform(), true);
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);
    // Moving the parent moves the child and raises its change flag.
    b->transform().hasChanged = false;
    // Only y changes, from 2 to 3, so the child's world y must go from 0 to 1.
    a->transform().SetPosition({1, 3, 3});
    EXPECT_TRUE(b->transform().hasChanged);
    EXPECT_NEAR(b->transform().position().y, 1, 1e-4);
    // Going into local space and back must cancel the parent's rotation and scale as well as its
    // position.
    Vector3 local = a->transform().InverseTransformPoint(b->transform().position());
    Vector3 back = a->transform().TransformPoint(local);
    EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST_F(SceneTest, QueriesAreDepthFirstAndRespectInactive) {
    GameObject* root = world.CreateGameObject("root");
    GameObject* a = world.CreateGameObject("a", &root->transform());
    GameObject* a1 = world.CreateGameObject("a1", &a->transform());
    GameObject* b = world.CreateGameObject("b", &root->transform());
    a1->AddComponent<Probe>()->label = "a1";
    b->AddComponent<Probe>()->label = "b";
    // Depth first reaches a1 through a before it reaches b; a breadth-first search would meet b
    // first, one level higher.
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "a1");
    // Deactivating a also hides a1, whose own flag is still set, so the default search falls
    // through to b. Passing true includes inactive objects again.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "b");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->label, "a1");
    auto all = root->GetComponentsInChildren<Probe>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->label, "a1");
    // The upward search starts at the object itself, not at its parent.
    EXPECT_EQ(a1->GetComponentInParent<Probe>(), a1->GetComponent<Probe>());
    EXPECT_EQ(root->transform().Find("a/a1"), &a1->transform());
    EXPECT_EQ(root->transform().Find("a/zz"), nullptr);
}

TEST_F(SceneTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = world.CreateGameObject("outside");
    GameObject* root = world.CreateGameObject("root");
    GameObject* hips = world.CreateGameObject("hips", &root->transform());
    Probe* probe = hips->AddComponent<Probe>();
    Linker* link = root->AddComponent<Linker>();
    link->bone = &hips->transform();
    link->probe = probe;
    link->outside = outside;
    // The list names the root as well as a child, since the root of the copied tree must be
    // remapped too.
    link->chain = {&root->transform(), &hips->transform()};
    link->gains.kp = 7;
    root->transform().SetPosition({4, 0, 0});

    GameObject* copy = world.Instantiate(*root);
    Linker* c = copy->GetComponent<Linker>();
    ASSERT_NE(c, nullptr);
    GameObject* copyHips = &copy->transform().GetChild(0)->gameObject();
    EXPECT_NE(copyHips, hips);
    EXPECT_EQ(c->bone.get(), &copyHips->transform());
    EXPECT_EQ(c->probe.get(), copyHips->GetComponent<Probe>());
    // This target lies outside the copied tree, so there is no counterpart to switch to and both
    // linkers share it.
    EXPECT_EQ(c->outside.get(), outside);
    EXPECT_EQ(c->chain[0].get(), &copy->transform());
    EXPECT_EQ(c->gains.kp, 7);
    EXPECT_NEAR(copy->transform().position().x, 4, 1e-5);

    // Takes effect without a Tick. The original's reference goes null, while the copy's refers to
    // its own hips and survives.
    world.DestroyImmediate(hips);
    EXPECT_FALSE(link->bone) << "a reference to a destroyed object reads as null";
    EXPECT_TRUE(c->bone);
}

TEST_F(SceneTest, JsonRoundTripKeepsFieldsAndReferences) {
    // References appear in three forms: a child's name, "." for the node itself, and an object
    // carrying the target's id.
    const char* text = R"({
      "name": "root", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Linker", "bone": "hips", "probe": {"id": 7},
                      "chain": [".", "hips"], "gains": {"kp": 5}, "offset": [1, 0, 0]}],
      "children": [{"name": "hips", "id": 7, "active": false,
                    "components": [{"type": "Probe", "label": "h", "enabled": false}]}]
    })";
    auto tree = SceneSerializer::BuildNode(Json::parse(text), "test");
    ASSERT_TRUE(tree);
    Linker* link = tree->GetComponent<Linker>();
    ASSERT_TRUE(link->bone);
    EXPECT_EQ(link->bone->gameObject().name(), "hips");
    ASSERT_TRUE(link->probe);
    EXPECT_EQ(link->probe->label, "h");
    EXPECT_FALSE(link->probe->enabled());
    EXPECT_EQ(link->chain.size(), 2u);
    EXPECT_EQ(link->gains.kp, 5);
    EXPECT_EQ(link->gains.kd, 2) << "missing keys keep their defaults";
    EXPECT_NEAR(tree->transform().position().y, 2, 1e-5);
    EXPECT_TRUE(g_events.empty()) << "no lifecycle outside a world";

    Json saved = SceneSerializer::SaveNode(*tree);
    auto again = SceneSerializer::BuildNode(saved, "again");
    ASSERT_TRUE(again);
    Linker* l2 = again->GetComponent<Linker>();
    EXPECT_EQ(l2->bone->gameObject().name(), "hips");
    EXPECT_EQ(l2->probe->label, "h");
    // Saving the rebuilt tree must give equal JSON, which also covers fields not checked one by
    // one above.
    EXPECT_EQ(saved, SceneSerializer::SaveNode(*again));

    // The world takes ownership here, so the tree is reached through the returned pointer from now
    // on.
    GameObject* live = world.Adopt(std::move(again));
    EXPECT_FALSE(live->transform().GetChild(0)->gameObject().activeInHierarchy());
    EXPECT_TRUE(g_events.empty()) << "inactive child: no Awake yet";
}

// Both texts are valid JSON, so parsing succeeds and it is BuildNode that must return an empty
// result: first for an unknown component type, then for a node that is not an object.
TEST_F(SceneTest, MalformedNodesAreReported) {
    EXPECT_FALSE(
        SceneSerializer::BuildNode(Json::parse(R"({"components":[{"type":"Nope"}]})"), "t"));
    EXPECT_FALSE(SceneSerializer::BuildNode(Json::parse("[1,2]"), "t"));
}
