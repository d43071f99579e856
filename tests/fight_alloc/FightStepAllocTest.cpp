// The busiest level's fight (shared/Arenas.h), stepped as the game steps it,
// with the program's own step probe: once the pools have filled, a fixed
// step that makes no object (no spawn, cut piece or effect copy) allocates
// nothing, though limbs come off, blood flies and swordsmen die in it.
//
// The strikes come from a component's FixedUpdate, inside the step, where a
// sword's contact message would deliver them; the swordsmen fight on their
// own meanwhile, so contacts come and go as in play.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/StepAllocationProbe.h"
#include "game/app/Routine.h"
#include "game/battle/ZarvikAttackData.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/human/RagdollJoint.h"
#include "game/human/ZarvikHuman.h"
#include "shared/Arenas.h"
#include "shared/HumanScene.h"

namespace zarvik {

// Every `every` steps, one cuttable limb of the next enemy, as a player's
// sword would strike it.
class FightStriker : public zk::Component {
    ZK_COMPONENT(FightStriker, zk::Component)
public:
    void FixedUpdate() override {
        if (++step_ % every != 0 || enemies.empty()) return;
        const int turn = strikes++;
        ZarvikEnemy* enemy = enemies[size_t(turn) % enemies.size()];
        auto* human = dynamic_cast<ZarvikHuman*>(enemy->unit.get());
        if (!human) return;
        zk::Ref<RagdollJoint> ZarvikHuman::*const limbs[] = {
            &ZarvikHuman::leftLowerArm, &ZarvikHuman::rightLowerLeg, &ZarvikHuman::rightUpperArm,
            &ZarvikHuman::leftUpperLeg, &ZarvikHuman::head};
        RagdollJoint* limb = (human->*limbs[size_t(turn / int(enemies.size())) % 5]).get();
        if (!limb) return;
        ZarvikAttackData hit;
        hit.fromUnit = from;
        hit.toUnit = human;
        hit.toJoint = limb;
        hit.toPoint = limb->transform().position();
        enemy->Damage(hit);
    }

    int every = 100;
    std::vector<ZarvikEnemy*> enemies;
    ZarvikUnit* from = nullptr;
    int strikes = 0;

private:
    int step_ = 0;
};
ZK_COMPONENT_IMPL(FightStriker)

namespace {

int Cuts(const shared::HumanScene& scene) {
    int cuts = 0;
    for (const ZarvikEnemy* e : scene.enemies)
        if (auto* h = dynamic_cast<const ZarvikHuman*>(e->unit.get()))
            cuts += int(h->cutBones.size());
    return cuts;
}

TEST(FightAlloc, StepsThatMakeNoObjectAllocateNothing) {
    if (!zk::countingAllocations()) GTEST_SKIP() << "not counted under AddressSanitizer";
    shared::HumanScene scene(false);
    shared::SpawnFiveEnemyFight(scene);
    auto* striker = scene.world.CreateGameObject("Striker")->AddComponent<FightStriker>();
    striker->enemies = scene.enemies;
    striker->from = scene.players.empty() ? nullptr : scene.players[0]->unit.get();
    Routine::ReserveFrames();  // as the program does before its first step
    auto* probe = scene.world.AddSystem<zk::StepAllocationProbe>(1.0);
    scene.Frames(60 * 16);

    const zk::StepAllocationProbe::Figures& f = probe->figures();
    // The fight really happened: otherwise a zero proves nothing.
    EXPECT_GE(striker->strikes, 25);
    EXPECT_GE(Cuts(scene), 15);
    EXPECT_GT(f.quietSteps, 2000);
    EXPECT_GT(f.steadySteps - f.quietSteps, 0) << "some strikes made their splatters";
    EXPECT_EQ(f.quietAllocations, 0)
        << f.quietStepsAllocating << " quiet steps allocated, the worst " << f.quietWorstAllocations
        << " at step " << f.quietWorstStep
        << " (ZK_ALLOC_STACKS=<file> and scripts/alloc_stacks.py show where)";
    EXPECT_EQ(f.quietBulletAllocations, 0);
}

}  // namespace
}  // namespace zarvik
