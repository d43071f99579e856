// The training dummy: an active ragdoll that follows the walk clip played on
// its dummy skeleton, and goes limp where it is cut.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/creatures/CreatureTypes.h"
#include "game/creatures/ZarvikDummy.h"
#include "game/human/RagdollJoint.h"
#include "game/tools/ActiveRagdollV2.h"
#include "game/tools/ActiveRagdollV2Joint.h"
#include "shared/FloorWorld.h"

namespace zarvik {
namespace {

// Loads the training dummy prefab into a floor world and measures how closely its ragdoll keeps to
// the walk clip. The dummy's per-step work is a manual call, which this stepper makes on every
// fixed update once it has been given a dummy. WorstOver advances the world and returns the
// largest angle error among the bones that are not limp. The tests use it both to let time pass
// and to measure, first on a whole dummy, then after a cut and after death.
class DummyStepper : public zk::Component {
    ZK_COMPONENT(DummyStepper, zk::Component)
public:
    ZarvikDummy* dummy = nullptr;
    void FixedUpdate() override {
        if (dummy) dummy->ManualFixedUpdate();
    }
};
ZK_COMPONENT_IMPL(DummyStepper)

class TrainingDummyTest : public testing::Test {
protected:
    void SetUp() override {
        zk::Assets::SetRoot(ZK_SOURCE_DIR "/assets");
        RegisterCreatureTypes();
        shared::MakeFloorWorld(world);
        stepper = world.CreateGameObject("Stepper")->AddComponent<DummyStepper>();
        auto prefab = zk::Assets::Load<zk::Prefab>("Prefabs/TrainingDummy");
        ASSERT_TRUE(prefab && prefab->root);
        dummy = world.Instantiate(*prefab->root)->GetComponent<ZarvikDummy>();
        ASSERT_NE(dummy, nullptr);
        dummy->swingEvery = 0;  // walk only
        dummy->Init(nullptr, nullptr);
        // Handed over last, so the stepper cannot drive the dummy before Init has run.
        stepper->dummy = dummy;
    }
    // The largest follower error over a stretch of steps (degrees), and which bone.
    float WorstOver(float seconds, std::string* bone = nullptr) {
        float worst = 0;
        // Adding 0.5 rounds to the nearest step count, so a quotient that lands just under a whole
        // number does not lose a step: 0.3 s gives 60 steps.
        for (int i = 0; i < int(seconds / 0.005f + 0.5f); ++i) {
            world.Tick(0.005);
            for (auto& f : dummy->ragdoll->joints) {
                // A limp bone no longer follows the clip, so its error would say nothing about the
                // others.
                if (!f || dummy->IsLimp(*f)) continue;
                const float e = f->ErrorDegrees();
                if (e > worst) {
                    worst = e;
                    if (bone) *bone = f->jointName;
                }
            }
        }
        return worst;
    }
    zk::World world;
    DummyStepper* stepper = nullptr;
    ZarvikDummy* dummy = nullptr;
};

TEST_F(TrainingDummyTest, EveryBoneFollowsTheWalkClipWithinFifteenDegreesOverTenSeconds) {
    WorstOver(0.3f);  // from the bind pose into the clip's first pose
    std::string bone;
    const float worst = WorstOver(10, &bone);
    EXPECT_LT(worst, 15.0f) << bone;
    std::printf("worst follower error over 10 s: %.2f deg (%s)\n", double(worst), bone.c_str());
    // It walked: the body went round its circle with the dummy skeleton.
    const zk::Vector3 hips = dummy->ragdoll->bodyRoot->position();
    const zk::Vector3 goal = dummy->ragdoll->GetJoint("mixamorig1:Hips")->goal->position();
    // Angles alone could match while the body lagged behind or stayed put, so the hips must also
    // be near their goal and well away from where they began.
    EXPECT_LT(zk::Vector3::Distance(hips, goal), 0.05f);
    EXPECT_GT(zk::Vector3::Distance(hips, {0, 1, 0}), 1.0f);
    RecordProperty("worstDegrees", std::to_string(worst));
}

TEST_F(TrainingDummyTest, ACutLimbGoesLimpAndTheRestKeepsFollowing) {
    // One second of walking first, so the cut lands in mid-stride.
    WorstOver(1);
    auto* arm = dummy->ragdoll->GetJoint("mixamorig1:LeftArm");
    auto* forearm = dummy->ragdoll->GetJoint("mixamorig1:LeftForeArm");
    auto* leg = dummy->ragdoll->GetJoint("mixamorig1:RightUpLeg");
    ASSERT_TRUE(arm && forearm && leg);
    ZarvikAttackData hit;
    hit.toUnit = dummy;
    hit.toJoint = arm->gameObject().GetComponent<RagdollJoint>();
    dummy->Damage(hit);
    // Only the upper arm was hit; the forearm and hand must go limp because they hang from it.
    for (auto* limp : {arm, forearm, dummy->ragdoll->GetJoint("mixamorig1:LeftHand")}) {
        EXPECT_TRUE(dummy->IsLimp(*limp)) << limp->jointName;
        EXPECT_EQ(limp->joint->slerpDrive().positionSpring, 0) << limp->jointName;
    }
    EXPECT_FALSE(dummy->IsLimp(*leg));
    // The cut arm is skipped by WorstOver, so the same 15 degree limit applies to the remaining
    // bones.
    EXPECT_LT(WorstOver(2), 15.0f) << "the uncut bones keep to the clip";
    dummy->SetKilled();
    EXPECT_TRUE(dummy->killed);
    for (auto& f : dummy->ragdoll->joints) EXPECT_TRUE(dummy->IsLimp(*f)) << f->jointName;
    WorstOver(2);
    EXPECT_LT(dummy->ragdoll->bodyRoot->position().y, 0.5f) << "dead, it falls";
}

}  // namespace
}  // namespace zarvik
