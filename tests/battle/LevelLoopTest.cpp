// The level loop over fixture units: clear and fail rules and timelines, the
// camera's choice of enemy, slow motion.
#include <gtest/gtest.h>

#include <chrono>

#include "BattleWorld.h"
#include "FixtureUnits.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikLevel.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiClearLevel.h"
#include "game/ui/UiFailLevel.h"
#include "game/ui/UiSettingWindow.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik::testing {
namespace {

ZarvikUnit* PlayerUnit(ZarvikLevel* level) {
    return level->player->unit.get();
}
ZarvikUnit* EnemyUnit(ZarvikLevel* level, int i) {
    return level->enemies[i]->unit.get();
}

void MakeInterstitialDue(UserData& user, bool due) {
    user.interstitialDuration = 40;
    user.interstitialTime = UserData::Now() - std::chrono::seconds(due ? 1000 : 0);
}

TEST(LevelLoop, StartFindsUnitsCameraAndHud) {
    BattleWorld w(FixtureLevelJson(2));
    ASSERT_TRUE(w.level->player);
    ASSERT_EQ(w.level->enemies.size(), 2u);
    ASSERT_TRUE(w.level->camera);
    ASSERT_TRUE(w.level->ui);
    EXPECT_EQ(w.level->ui->transform().parent(), &w.level->transform());
    // The player's unit is framed first.
    EXPECT_EQ(w.level->camera->targetGroup->targets[0].target.get(),
              PlayerUnit(w.level)->cameraTarget.get());
    EXPECT_EQ(PlayerUnit(w.level)->player.get(), w.level->player.get());
    EXPECT_EQ(EnemyUnit(w.level, 1)->enemy.get(), w.level->enemies[1].get());
}

// The last enemy and the player die in the same frame, or the player dies
// after the clear: either way the level is won.
TEST(LevelLoop, ClearWinsOverDeath) {
    for (bool sameFrame : {true, false}) {
        BattleWorld w(FixtureLevelJson(2));
        MakeInterstitialDue(w.user, false);
        w.Tick();
        EnemyUnit(w.level, 0)->killed = true;
        EnemyUnit(w.level, 1)->killed = true;
        if (sameFrame) PlayerUnit(w.level)->killed = true;
        w.Tick();
        EXPECT_EQ(w.level->levelState(), ZarvikLevel::LevelState_ClearLevel) << sameFrame;
        PlayerUnit(w.level)->killed = true;
        w.TickFor(4.2);
        EXPECT_TRUE(w.level->cleared) << sameFrame;
        EXPECT_FALSE(w.level->retry) << sameFrame;
    }
}

// Window at 2 s, `cleared` just after 4 s, on scaled time.
TEST(LevelLoop, ClearTimelineRunsOnScaledTime) {
    for (float scale : {1.0f, 0.5f}) {
        BattleWorld w(FixtureLevelJson(1));
        MakeInterstitialDue(w.user, true);
        w.Tick();
        zk::Time::SetTimeScale(scale);
        EnemyUnit(w.level, 0)->killed = true;
        auto at = [&](double scaled) { return scaled / static_cast<double>(scale); };
        double dead = zk::Time::unscaledTime();
        w.TickFor(at(1.9));
        ASSERT_EQ(w.clearSoundTimes.size(), 1u) << scale;
        EXPECT_NEAR(w.clearSoundTimes[0] - dead, at(1.0), 2.5 / 60) << scale;
        EXPECT_FALSE(w.level->ui->clearLevel->isOpen()) << scale;
        w.TickFor(at(0.15));
        EXPECT_TRUE(w.level->ui->clearLevel->isOpen()) << scale;
        w.TickFor(at(1.9));
        EXPECT_FALSE(w.level->cleared) << scale;
        w.TickFor(at(0.15));
        EXPECT_TRUE(w.level->cleared) << scale;
        EXPECT_TRUE(w.level->requestInterstitial) << scale;
    }
}

// Losing: the interstitial question is asked on entry; with one due the
// fail window opens at 1 s; without, no window; retry just after 2 s.
TEST(LevelLoop, FailTimelineWithAndWithoutInterstitial) {
    for (bool due : {false, true}) {
        BattleWorld w(FixtureLevelJson(1));
        MakeInterstitialDue(w.user, due);
        w.Tick();
        PlayerUnit(w.level)->killed = true;
        w.TickFor(0.9);
        EXPECT_EQ(w.level->levelState(), ZarvikLevel::LevelState_FailLevel);
        EXPECT_EQ(w.level->requestInterstitial, due);
        EXPECT_FALSE(w.level->ui->failLevel->isOpen());
        w.TickFor(0.2);
        EXPECT_EQ(w.level->ui->failLevel->isOpen(), due);
        w.TickFor(0.8);
        EXPECT_FALSE(w.level->retry);
        w.TickFor(0.15);
        EXPECT_TRUE(w.level->retry);
        EXPECT_FALSE(w.level->failed);  // a loss is reported as a retry
    }
}

TEST(LevelLoop, LevelWithoutEnemiesNeverClears) {
    BattleWorld w(FixtureLevelJson(0));
    EXPECT_TRUE(w.level->enemies.empty());
    w.TickFor(6);
    EXPECT_EQ(w.level->levelState(), ZarvikLevel::LevelState_StartLevel);
    EXPECT_TRUE(w.level->loop());
}

// Two enemies exactly as far from the player: the earlier one is framed;
// then the next framable one; with none, nothing.
TEST(LevelLoop, CameraChoiceTieGoesToTheEarlierEnemy) {
    BattleWorld w(FixtureLevelJson(2));
    auto* group = w.level->camera->targetGroup.get();
    auto* vc = w.level->camera->vc.get();
    w.Tick();
    EXPECT_EQ(group->targets[1].target.get(), EnemyUnit(w.level, 0)->cameraTarget.get());
    EXPECT_EQ(vc->lookAt.get(), EnemyUnit(w.level, 0)->cameraTarget.get());
    EnemyUnit(w.level, 0)->cameraTargetEnabled = false;
    w.Tick();
    EXPECT_EQ(group->targets[1].target.get(), EnemyUnit(w.level, 1)->cameraTarget.get());
    EnemyUnit(w.level, 1)->cameraTargetEnabled = false;
    w.Tick();
    EXPECT_EQ(group->targets[1].target.get(), nullptr);
    EXPECT_EQ(vc->lookAt.get(), nullptr);
    EXPECT_EQ(group->targets[0].target.get(), PlayerUnit(w.level)->cameraTarget.get());
}

// The open settings window freezes the clear timeline and slow motion; they
// go on where they stopped once it closes.
TEST(LevelLoop, SettingsWindowFreezesTheLevel) {
    BattleWorld w(FixtureLevelJson(1));
    w.Tick();
    w.level->Slow();
    EnemyUnit(w.level, 0)->killed = true;
    w.TickFor(0.2);
    ASSERT_EQ(w.level->levelState(), ZarvikLevel::LevelState_ClearLevel);
    w.level->ui->settingWindow->Open();
    w.TickFor(6);
    EXPECT_FALSE(w.level->cleared);
    EXPECT_EQ(w.level->slowState(), 1);  // the slow motion's clock stood still too
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 0);
    zk::PointerEventData click;
    w.level->ui->settingWindow->closeButton->OnPointerClick(click);
    w.Tick();
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 0.2f);  // restored, slow motion included
    w.TickFor(0.5);
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 1);
    w.TickFor(4);
    EXPECT_TRUE(w.level->cleared);
}

TEST(LevelLoop, SecondSlowRestartsTheSlowMotion) {
    BattleWorld w(FixtureLevelJson(1));
    w.Tick();
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 1);
    w.level->Slow();
    w.TickFor(0.3);
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 0.2f);
    w.level->Slow();
    w.TickFor(0.35);  // 0.65 s after the first call
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 0.2f);
    w.TickFor(0.1);
    EXPECT_FLOAT_EQ(zk::Time::timeScale(), 1);
}

}  // namespace
}  // namespace zarvik::testing
