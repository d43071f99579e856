/*
 * Exercises the hierarchy helpers of ComponentExtension and the container helpers of
 * ArrayExtention on small object trees built by hand. A fixture supplies an empty world, short
 * builders for objects and numbered components, and a log sink that collects error messages, so a
 * test can check both what a helper returns and whether it complained. The component tests go from
 * lookup through adding, path search, recursive tagging and child destruction to the position,
 * scale and rotation setters. The setters run from a table, and each row starts from a freshly
 * reset transform.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneSerializer.h"
#include "engine/core/World.h"
#include "game/app/ArrayExtention.h"
#include "game/app/ComponentExtension.h"

namespace zarvik {

// Test components, outside the anonymous namespace because the type macro
// defines members out of line.
class TestSword : public zk::Component {
    ZK_COMPONENT(TestSword, zk::Component)
public:
    // Tells the swords apart, so a test can see which object a lookup reached and in what order a
    // walk went.
    int id = 0;
};
ZK_COMPONENT_IMPL(TestSword)

class TestMarker : public zk::Component {
    ZK_COMPONENT(TestMarker, zk::Component)
};
ZK_COMPONENT_IMPL(TestMarker)

namespace {

using CE = ComponentExtension;
using zk::GameObject;
using zk::Quaternion;
using zk::Vector3;

// Compares axis by axis within 1e-4, because values that pass through a parent's transform pick up
// float rounding. The label says which check or table row failed.
void ExpectVec(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Takes over the global log sink for the length of one test, so a test that logs on purpose can
// read its own messages.
class ComponentExtensionTest : public ::testing::Test {
protected:
    ComponentExtensionTest() {
        // SetSink hands back the sink it replaces, which is kept for the destructor. The message
        // arrives as a view, so emplace_back makes an owned copy that outlives the log call.
        previous_ = zk::Log::SetSink([this](zk::LogLevel level, std::string_view message) {
            if (level == zk::LogLevel::Error) errors.emplace_back(message);
        });
    }
    // The installed sink captures this and writes to errors. Members are destroyed in reverse
    // order, so errors goes before world, and a message logged while the world is torn down would
    // otherwise reach a dead vector. Restoring the sink in the destructor body comes before both.
    ~ComponentExtensionTest() override { zk::Log::SetSink(std::move(previous_)); }

    // CreateGameObject takes the parent's transform, so no parent becomes a null transform and the
    // object lands at the top of the world.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    // Adds a sword on each call, even if the object already has one.
    TestSword* Sword(GameObject* object, int id) {
        auto* sword = object->AddComponent<TestSword>();
        sword->id = id;
        return sword;
    }

    zk::World world;
    std::vector<std::string> errors;

private:
    zk::Log::Sink previous_;
};

TEST_F(ComponentExtensionTest, GetPrefersTheObjectAndSkipsInactiveDescendants) {
    GameObject* root = Make("root");
    GameObject* hidden = Make("hidden", root);
    GameObject* shown = Make("shown", root);
    Sword(hidden, 1);
    Sword(shown, 2);
    // The hidden child is the earlier sibling, so it wins as soon as inactive objects are admitted
    // and is passed over when they are not.
    hidden->SetActive(false);
    auto* marker = root->AddComponent<TestMarker>();

    EXPECT_EQ(CE::Get<TestSword>(marker, false)->id, 2);
    EXPECT_EQ(CE::Get<TestSword>(marker, true)->id, 1);
    Sword(root, 0);
    EXPECT_EQ(CE::Get<TestSword>(marker, true)->id, 0);  // own component first
    // The object's own component counts even while the object is inactive.
    root->SetActive(false);
    EXPECT_EQ(CE::Get<TestSword>(marker, false)->id, 0);
    // The search runs downwards only: the marker sits on the root, above the object asked, so it
    // is not found.
    EXPECT_EQ(CE::Get<TestMarker>(&shown->transform(), true), nullptr);
}

TEST_F(ComponentExtensionTest, GetsAndForEachWalkDepthFirst) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* a1 = Make("a1", a);
    GameObject* b = Make("b", root);
    // The swords are added in the reverse of the expected order, so the ids come out as 1, 2, 3, 4
    // only if the walk follows the hierarchy and not the order of creation.
    Sword(b, 4);
    Sword(a1, 3);
    Sword(a, 2);
    Sword(root, 1);
    // Collects the ids in the order of the callbacks, which makes the walk order comparable as a
    // plain list.
    auto ids = [&](bool includeInactive) {
        std::vector<int> out;
        CE::ForEach<TestSword>(
            root, [&](TestSword* s) { out.push_back(s->id); }, includeInactive);
        return out;
    };
    EXPECT_EQ(ids(false), std::vector<int>({1, 2, 3, 4}));
    // Switching off a also hides a1, whose own flag is still set, so both 2 and 3 drop out and 1
    // and 4 remain.
    a->SetActive(false);
    EXPECT_EQ(ids(false), std::vector<int>({1, 4}));
    EXPECT_EQ(ids(true), std::vector<int>({1, 2, 3, 4}));
    // Starting at a1 gives just its own sword; those on its parent and on the root are outside the
    // subtree.
    EXPECT_EQ(CE::Gets<TestSword>(a1, true).size(), 1u);
}

TEST_F(ComponentExtensionTest, HasAddAndTryAdd) {
    GameObject* object = Make("o");
    auto* marker = object->AddComponent<TestMarker>();
    EXPECT_FALSE(CE::Has<TestSword>(marker));
    TestSword* first = CE::TryAdd<TestSword>(marker);
    EXPECT_TRUE(CE::Has<TestSword>(marker));
    // With a sword present TryAdd returns the existing one, while Add below puts a second beside
    // it.
    EXPECT_EQ(CE::TryAdd<TestSword>(marker), first);
    TestSword* second = CE::Add<TestSword>(marker);
    EXPECT_NE(second, first);
    EXPECT_EQ(CE::Gets<TestSword>(object).size(), 2u);
}

TEST_F(ComponentExtensionTest, FindLogsOnlyWhenTheObjectLacksTheType) {
    GameObject* root = Make("root");
    GameObject* b = Make("b", root);
    GameObject* c = Make("c", b);
    Sword(c, 7);
    // An object that the path reaches but that has no sword, for the one lookup that must log.
    Make("bare", b);

    EXPECT_EQ(CE::Find<TestSword>(root, "b/c")->id, 7);
    EXPECT_EQ(CE::Find<zk::Transform>(root, "b/c"), &c->transform());
    // A path that leads nowhere is a quiet null, whether its last part is missing or its first.
    // The check on errors has to come before the b/bare lookup, which does log.
    EXPECT_EQ(CE::Find<TestSword>(root, "b/missing"), nullptr);
    EXPECT_EQ(CE::Find<TestSword>(root, "x/c"), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CE::Find<TestSword>(root, "b/bare"), nullptr);
    // The message carries the type name and the path as it was passed in, and appears exactly
    // once.
    EXPECT_EQ(errors, std::vector<std::string>({"[Transform.FindComponent] TestSword b/bare"}));
}

TEST_F(ComponentExtensionTest, TagAndLayerReachEveryDescendant) {
    GameObject* root = Make("root");
    GameObject* a = Make("a", root);
    GameObject* a1 = Make("a1", a);
    GameObject* other = Make("other");
    // Switched off first, to show that the recursive setters do not skip inactive objects as the
    // component lookups can.
    a1->SetActive(false);
    CE::SetTagRecursive(a, "Enemy");
    CE::SetLayerRecursive(a, 9);
    // The call starts at a, so the root above it must keep the tag and layer a new object has.
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_EQ(root->layer(), 0);
    for (GameObject* o : {a, a1}) {
        EXPECT_EQ(o->tag(), "Enemy") << o->name();
        EXPECT_EQ(o->layer(), 9) << o->name();
    }
    EXPECT_EQ(other->layer(), 0);
}

TEST_F(ComponentExtensionTest, DestroyAllChildrenDefersInAWorld) {
    GameObject* root = Make("root");
    Make("a", root);
    GameObject* b = Make("b", root);
    Make("b1", b);
    CE::DestroyAllChildren(root);
    // Destruction in a world is put off, so code later in the same frame still sees both children.
    EXPECT_EQ(root->children().size(), 2u);  // until the end of the frame
    // One tick carries the world past the end of a frame, which is when the pending children go.
    // The parent itself must survive.
    world.Tick(1.0 / 60);
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(world.Find("root"), root);
}

TEST_F(ComponentExtensionTest, DestroyAllChildrenOfATemplateIsImmediate) {
    // BuildNode returns a tree that belongs to no world, as the assertion on world() confirms.
    // Without frames there is no later moment to wait for, so the children must be gone when the
    // call returns.
    auto tree = zk::SceneSerializer::BuildNode(
        zk::Json::parse(R"({"name":"t","children":[{"name":"a"},{"name":"b",
                           "children":[{"name":"b1"}]}]})"),
        "test");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->world(), nullptr);
    CE::DestroyAllChildren(tree.get());
    EXPECT_TRUE(tree->children().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ComponentExtensionTest, RelativePath) {
    GameObject* root = Make("root");
    GameObject* b = Make("b", root);
    GameObject* c = Make("c", b);
    GameObject* elsewhere = Make("elsewhere");
    struct Case {
        GameObject* object;
        GameObject* root;
        const char* path;
    };
    // The path leaves out the root's own name: from root to c it is b/c. An object asked relative
    // to itself gives its own name instead of an empty path.
    const Case cases[] = {
        {c, root, "b/c"},           {b, root, "b"}, {root, root, "root"}, {c, b, "c"},
        {c, elsewhere, "root/b/c"},  // not an ancestor: up to the top
    };
    for (const Case& k : cases)
        EXPECT_EQ(CE::GetRelativePath(k.object, k.root), k.path) << k.object->name();
}

TEST_F(ComponentExtensionTest, CoordinateSettersKeepTheOtherCoordinates) {
    GameObject* parent = Make("parent");
    // Moves the parent off the origin so that world and local coordinates differ. World {1, 2, 3}
    // is local {-9, 2, 3} here, and a setter that worked in the wrong space would miss the
    // expected values.
    parent->transform().SetPosition({10, 0, 0});
    GameObject* o = Make("o", parent);
    auto* c = o->AddComponent<TestMarker>();
    zk::Transform& t = o->transform();
    // One row: the call under test, the value set beforehand, and the reader for the space in
    // which start and expected are given.
    struct Case {
        const char* what;
        std::function<void()> apply;
        Vector3 start;
        std::function<Vector3()> read;
        Vector3 expected;
    };
    auto worldPos = [&] { return t.position(); };
    auto local = [&] { return t.localPosition(); };
    auto scale = [&] { return t.localScale(); };
    const Vector3 p{1, 2, 3};
    // Differs from p on each axis, so a vector overload that takes the wrong component shows up.
    // SetPosX with v gives {7, 2, 3}, and AddPosY with v gives 2 + 8 = 10 in y alone.
    const Vector3 v{7, 8, 9};
    const Case cases[] = {
        {"SetPosY", [&] { CE::SetPosY(c, 5); }, p, worldPos, {1, 5, 3}},
        {"SetPosX vec", [&] { CE::SetPosX(c, v); }, p, worldPos, {7, 2, 3}},
        {"SetPosZ", [&] { CE::SetPosZ(c, -1); }, p, worldPos, {1, 2, -1}},
        {"SetPosXY", [&] { CE::SetPosXY(c, 4, 5); }, p, worldPos, {4, 5, 3}},
        {"SetPosXZ vec", [&] { CE::SetPosXZ(c, v); }, p, worldPos, {7, 2, 9}},
        {"SetPosYZ", [&] { CE::SetPosYZ(c, 4, 5); }, p, worldPos, {1, 4, 5}},
        {"SetPos", [&] { CE::SetPos(c, 4, 5, 6); }, p, worldPos, {4, 5, 6}},
        {"SetPos other", [&] { CE::SetPos(c, parent); }, p, worldPos, {10, 0, 0}},
        {"AddPos", [&] { CE::AddPos(c, v); }, p, worldPos, {8, 10, 12}},
        {"AddPosX", [&] { CE::AddPosX(c, 2); }, p, worldPos, {3, 2, 3}},
        {"AddPosY vec", [&] { CE::AddPosY(c, v); }, p, worldPos, {1, 10, 3}},
        {"AddPosZ", [&] { CE::AddPosZ(c, 2); }, p, worldPos, {1, 2, 5}},
        {"AddPosXY", [&] { CE::AddPosXY(c, 1, 1); }, p, worldPos, {2, 3, 3}},
        {"ResetPos", [&] { CE::ResetPos(c); }, p, worldPos, {0, 0, 0}},
        {"SetLPosX", [&] { CE::SetLPosX(c, 5); }, p, local, {5, 2, 3}},
        {"SetLPosY vec", [&] { CE::SetLPosY(c, v); }, p, local, {1, 8, 3}},
        {"SetLPosZ", [&] { CE::SetLPosZ(c, 5); }, p, local, {1, 2, 5}},
        {"SetLPosXY vec", [&] { CE::SetLPosXY(c, v); }, p, local, {7, 8, 3}},
        {"SetLPosXZ", [&] { CE::SetLPosXZ(c, 0, 0); }, p, local, {0, 2, 0}},
        {"SetLPosYZ vec", [&] { CE::SetLPosYZ(c, v); }, p, local, {1, 8, 9}},
        {"AddLPos", [&] { CE::AddLPos(c, 1, 1, 1); }, p, local, {2, 3, 4}},
        {"AddLPosX", [&] { CE::AddLPosX(c, 1); }, p, local, {2, 2, 3}},
        {"AddLPosY", [&] { CE::AddLPosY(c, 1); }, p, local, {1, 3, 3}},
        {"AddLPosZ", [&] { CE::AddLPosZ(c, 1); }, p, local, {1, 2, 4}},
        {"ResetLPos", [&] { CE::ResetLPos(c); }, p, local, {0, 0, 0}},
        {"SetLScaleXY square", [&] { CE::SetLScaleXY(c, 2); }, {1, 1, 3}, scale, {2, 2, 3}},
        {"SetLScaleXY", [&] { CE::SetLScaleXY(c, 2, 4); }, {1, 1, 3}, scale, {2, 4, 3}},
        {"SetLScaleX", [&] { CE::SetLScaleX(c, 2); }, {1, 1, 3}, scale, {2, 1, 3}},
        {"SetLScaleY", [&] { CE::SetLScaleY(c, 2); }, {1, 1, 3}, scale, {1, 2, 3}},
        {"SetLScaleZ", [&] { CE::SetLScaleZ(c, 2); }, {1, 1, 3}, scale, {1, 1, 2}},
        {"SetLScale uniform", [&] { CE::SetLScale(c, 0.5f); }, {1, 1, 3}, scale, {.5f, .5f, .5f}},
        {"ResetLScale", [&] { CE::ResetLScale(c); }, {1, 1, 3}, scale, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        // Each case starts from `start` in the space it reads back.
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
        const std::string what = k.what;
        // The label chooses the space as well as naming the row: LScale means local scale, LPos
        // local position, and anything else world position. A new row needs a label that matches
        // the reader it uses.
        if (what.find("LScale") != std::string::npos) {
            t.SetLocalScale(k.start);
        } else if (what.find("LPos") != std::string::npos) {
            t.SetLocalPosition(k.start);
        } else {
            t.SetPosition(k.start);
        }
        k.apply();
        ExpectVec(k.read(), k.expected, k.what);
    }
}

TEST_F(ComponentExtensionTest, SingleEulerAngleReplacesOneAndKeepsTheOthers) {
    GameObject* parent = Make("parent");
    // A turned parent keeps world and local angles apart, so each family of setters can be told
    // from the other.
    parent->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    GameObject* o = Make("o", parent);
    zk::Transform& t = o->transform();

    t.SetEulerAngles({0, -30, 10});
    CE::SetRotY(&t, 90);
    ExpectVec(t.eulerAngles(), {0, 90, 10}, "SetRotY");
    CE::SetRotX(&t, 20);
    ExpectVec(t.eulerAngles(), {20, 90, 10}, "SetRotX");
    CE::SetRotZ(&t, -40);
    // Angles read back in the positive range, so -40 returns as 320.
    ExpectVec(t.eulerAngles(), {20, 90, 320}, "SetRotZ");

    t.SetLocalEulerAngles({0, -30, 10});
    CE::SetLRotY(&t, 90);
    ExpectVec(t.localEulerAngles(), {0, 90, 10}, "SetLRotY");
    // The parent's turn is about y alone, so it adds to the local y angle: 45 + 90 = 135, with z
    // still at 10.
    ExpectVec(t.eulerAngles(), {0, 135, 10}, "SetLRotY seen in the world");
    CE::SetLRotX(&t, 15);
    CE::SetLRotZ(&t, 5);
    ExpectVec(t.localEulerAngles(), {15, 90, 5}, "SetLRotX, SetLRotZ");

    CE::SetRot(&t, 10, 20, 30);
    // Compares by the angle between the two rotations, since one rotation can be written as more
    // than one set of Euler angles.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(10, 20, 30)), 0, 1e-2f);
    CE::ResetLRot(&t);
    EXPECT_NEAR(Quaternion::Angle(CE::GetLRot(&t), Quaternion::identity()), 0, 1e-2f);
    // Clearing the local rotation left the object with its parent's 45 degree turn in the world;
    // this call clears the world rotation itself.
    CE::ResetRot(&t);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::identity()), 0, 1e-2f);
    CE::SetLRot(&t, Quaternion::Euler(0, 0, 90));
    ExpectVec(t.localEulerAngles(), {0, 0, 90}, "SetLRot");
}

TEST(ArrayExtention, ForEachAndFind) {
    std::vector<int> values{3, 8, 5, 8};
    int sum = 0;
    ArrayExtention::ForEach(values, [&](int v) { sum += v; });
    EXPECT_EQ(sum, 24);
    // Calling an empty std::function throws, so ForEach has to test for it before it touches an
    // element.
    std::function<void(int&)> missing;
    ArrayExtention::ForEach(values, missing);  // nothing happens

    // Find returns a pointer into the container, not a copy. Three elements pass the test and the
    // value 8 occurs twice, so only the address shows that the first match was chosen.
    int* found = ArrayExtention::Find(values, [](int v) { return v > 4; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &values[1]);  // the first match
    EXPECT_EQ(ArrayExtention::Find(values, [](int v) { return v > 100; }), nullptr);
    std::array<int, 0> empty{};
    // The predicate accepts everything, so the null result can come only from the container being
    // empty.
    EXPECT_EQ(ArrayExtention::Find(empty, [](int) { return true; }), nullptr);
}

}  // namespace
}  // namespace zarvik
