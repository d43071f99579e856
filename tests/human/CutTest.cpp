// Damage, cutting and death of the swordsman: the cut rules, the freed limb,
// the re-bound skin, slow motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/app/Registries.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/human/RagdollJoint.h"
#include "game/human/SkinnedMeshWeight.h"
#include "game/human/ZarvikHuman.h"
#include "tests/human/HumanFixture.h"

namespace zarvik::test {
namespace {

// Gives a pointer to member, so one table of names serves any human: callers write
// (h->*Bone(name)).get(). An unknown name gives a null pointer to member, which must not be
// applied to a human, so names have to come from this list; rightHand and rightFoot have no entry.
zk::Ref<RagdollJoint> ZarvikHuman::*Bone(const std::string& name) {
    if (name == "head") return &ZarvikHuman::head;
    if (name == "hips") return &ZarvikHuman::hips;
    if (name == "spine") return &ZarvikHuman::spine;
    if (name == "chest") return &ZarvikHuman::chest;
    if (name == "leftUpperArm") return &ZarvikHuman::leftUpperArm;
    if (name == "leftLowerArm") return &ZarvikHuman::leftLowerArm;
    if (name == "leftHand") return &ZarvikHuman::leftHand;
    if (name == "rightUpperArm") return &ZarvikHuman::rightUpperArm;
    if (name == "rightLowerArm") return &ZarvikHuman::rightLowerArm;
    if (name == "leftUpperLeg") return &ZarvikHuman::leftUpperLeg;
    if (name == "leftLowerLeg") return &ZarvikHuman::leftLowerLeg;
    if (name == "leftFoot") return &ZarvikHuman::leftFoot;
    if (name == "rightUpperLeg") return &ZarvikHuman::rightUpperLeg;
    if (name == "rightLowerLeg") return &ZarvikHuman::rightLowerLeg;
    return nullptr;
}

// Aims at the bone's own position and leaves fromUnit as the struct sets it. The bone must not be
// null, since its transform is read here.
ZarvikAttackData Hit(ZarvikHuman& h, RagdollJoint* bone) {
    ZarvikAttackData d;
    d.toUnit = &h;
    d.toJoint = bone;
    d.toPoint = bone->transform().position();
    return d;
}

// One row of the table: the bones are hit in the order given, all on the same human.
struct DeathCase {
    std::vector<std::string> cuts;
    size_t cutCount;  // bones that end up in the cut list
    bool killed;
};

TEST(HumanCut, DeathRules) {
    // Arms count by side: one cut on each side kills, while leftLowerArm then leftUpperArm are two
    // cuts on one side and do not. Legs count by height: both upper legs kill, both lower legs do
    // not. The head or the spine is enough alone. Hips, chest, left hand and left foot cannot be
    // cut, and a bone hit twice is listed once.
    const DeathCase cases[] = {
        {{"hips"}, 0, false},
        {{"chest"}, 0, false},
        {{"leftHand"}, 0, false},
        {{"leftFoot"}, 0, false},
        {{"leftUpperArm"}, 1, false},
        {{"rightLowerArm"}, 1, false},
        {{"leftUpperArm", "rightLowerArm"}, 2, true},
        {{"leftLowerArm", "rightUpperArm"}, 2, true},
        {{"leftLowerArm", "leftUpperArm"}, 2, false},
        {{"leftLowerLeg", "rightLowerLeg"}, 2, false},
        {{"leftUpperLeg"}, 1, false},
        {{"leftUpperLeg", "rightUpperLeg"}, 2, true},
        {{"head"}, 1, true},
        {{"spine"}, 1, true},
        {{"leftUpperArm", "leftUpperArm"}, 1, false},
    };
    for (const DeathCase& c : cases) {
        // Cuts and death stay with a human, so each row gets a new world and a new body.
        HumanWorld w;
        ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
        ASSERT_NE(h, nullptr);
        w.Run(0.1f);
        std::string label;
        for (const auto& name : c.cuts) {
            label += name + " ";
            RagdollJoint* bone = (h->*Bone(name)).get();
            ASSERT_NE(bone, nullptr) << name;
            // No frame runs between the hits of a row, so the rules are tested on the hits alone,
            // before physics has moved the freed limb.
            h->Damage(Hit(*h, bone));
        }
        EXPECT_EQ(h->cutBones.size(), c.cutCount) << label;
        EXPECT_EQ(h->killed, c.killed) << label;
        // Thirty frames let the cut body fall, so a joint or body left in a bad state has time to
        // show up as a NaN or infinite pose.
        w.Run(0.5f);
        EXPECT_TRUE(AllFinite(*h)) << label;
    }
}

// Calls Cut directly, without the damage rules, and checks both halves of a cut: the physics body
// leaves the chest, and the skin follows the body it now belongs to.
TEST(HumanCut, SeveredArmFallsAwayAndItsSkinGoesWithIt) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->weight && h->weight->renderer());
    w.Run(0.3f);
    RagdollJoint* arm = h->leftUpperArm.get();
    RagdollJoint* parent = h->chest.get();
    h->Cut(arm);
    EXPECT_TRUE(arm->killed);
    float distance = 0;
    w.Run(2.0f, [&] {
        // Keeps the largest gap seen after any of the 120 frames, so the arm may roll back toward
        // the body without failing the test.
        distance = std::max(distance, zk::Vector3::Distance(arm->transform().position(),
                                                            parent->transform().position()));
    });
    EXPECT_GT(distance, 0.5f);

    // A vertex of the shoulder-and-upper-arm region, skinned now, sits with
    // the fallen arm and no longer with the chest.
    zk::SkinnedMeshRenderer* smr = h->weight->renderer();
    // Vertex colours mark the regions of the body, and the left upper arm is (0, 16, 0). The first
    // vertex of that colour will do; alpha is not compared.
    const auto& colors = smr->sharedMesh()->colors32();
    int vertex = -1;
    for (size_t i = 0; i < colors.size() && vertex < 0; ++i)
        if (colors[i].r == 0 && colors[i].g == 16 && colors[i].b == 0) vertex = static_cast<int>(i);
    ASSERT_GE(vertex, 0) << "the body mesh has no left upper arm region";
    zk::Mesh baked;
    // Baking gives the skinned vertices in the renderer's space, so the point is taken to world
    // space before it is measured against the bones.
    smr->BakeMesh(baked);
    const zk::Vector3 p =
        smr->transform().TransformPoint(baked.vertices()[static_cast<size_t>(vertex)]);
    const float toArm = zk::Vector3::Distance(p, arm->transform().position());
    const float toChest = zk::Vector3::Distance(p, parent->transform().position());
    EXPECT_LT(toArm, 0.45f);
    // Being near the arm would not prove much alone, as the shoulder starts out near both bones;
    // the vertex must also be farther from the chest than from the arm.
    EXPECT_GT(toChest, toArm);
}

// The hit goes through the owning enemy, not straight to the human. Here a single limb is enough
// to kill, whereas leftUpperArm alone leaves the player's body alive in DeathRules.
TEST(HumanCut, EnemyLimbCutByAHitLeavesItsParentWithinTwoSeconds) {
    for (const char* name : {"leftUpperArm", "rightLowerArm", "leftUpperLeg", "head"}) {
        HumanWorld w;
        ZarvikEnemy* owner = nullptr;
        ZarvikHuman* h = w.SpawnEnemy({0, 0, 0}, &owner);
        ASSERT_TRUE(h && owner);
        w.Run(0.3f);
        RagdollJoint* bone = (h->*Bone(name)).get();
        // The parent body the joint held the bone to.
        zk::Rigidbody* parent = bone->joint ? bone->joint->connectedBody() : nullptr;
        // The parent body is fetched before the hit, while the joint still holds the bone to it;
        // the distance below is measured against it.
        ASSERT_NE(parent, nullptr) << name;
        owner->Damage(Hit(*h, bone));
        float distance = 0;
        w.Run(2.0f, [&] {
            distance = std::max(distance, zk::Vector3::Distance(bone->transform().position(),
                                                                parent->transform().position()));
        });
        EXPECT_TRUE(h->killed) << name;
        EXPECT_GT(distance, 0.5f) << name;
        EXPECT_TRUE(AllFinite(*h)) << name;
    }
}

// The uncuttable chest is hit first: the state is still 0 after it, so the change to 1 can only
// come from the leg.
TEST(HumanCut, EveryCutStartsSlowMotionAndAnUncuttableHitDoesNot) {
    HumanWorld w;
    zk::GameObject* levelObject = w.world.CreateGameObject("Level");
    auto* level = levelObject->AddComponent<ZarvikLevel>();
    ZarvikLevel* saved = Registries::level;
    Registries::level = level;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    h->Damage(Hit(*h, h->chest.get()));
    EXPECT_EQ(level->slowState(), 0);
    h->Damage(Hit(*h, h->leftLowerLeg.get()));
    EXPECT_EQ(level->slowState(), 1);
    // The level belongs to this test's world, so the global must not go on pointing at it once the
    // test is over.
    Registries::level = saved;
}

TEST(HumanCut, SetKilledIsIdempotentAndLimp) {
    HumanWorld w;
    ZarvikHuman* h = w.SpawnPlayer({0, 0, 0});
    ASSERT_NE(h, nullptr);
    h->SetKilled();
    EXPECT_TRUE(h->killed);
    EXPECT_EQ(h->killedState().state(), ZarvikHuman::KilledState_Killed);
    // Lets the killed state's clock move off zero first; otherwise a restart by the second
    // SetKilled could not be told from no restart.
    w.Run(0.2f);
    const float t = h->killedState().time();
    h->SetKilled();
    EXPECT_FLOAT_EQ(h->killedState().time(), t);  // not restarted
    w.Run(3.0f);
    EXPECT_LT(h->hips->transform().position().y, 0.6f);  // the body has collapsed
    EXPECT_TRUE(AllFinite(*h));
}

}  // namespace
}  // namespace zarvik::test
