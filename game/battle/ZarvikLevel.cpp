/*
 * Starts a level and drives it until a result flag is raised. StartLevel comes first: it places
 * the units, wakes the level and collects the references the update methods share. From then on
 * Update judges the battle, picks the enemy to frame and applies slow motion, in that order, while
 * FixedUpdate steps the player and then the enemies. Two IntState timers hold the progress, one
 * for fight, clear or fail, the other for normal or slow time.
 */
#include "game/battle/ZarvikLevel.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/app/CameraManageer.h"
#include "game/app/ObjectsManager.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikCamera.h"
#include "game/battle/ZarvikEnemy.h"
#include "game/battle/ZarvikPlayer.h"
#include "game/battle/ZarvikPlayerSpawner.h"
#include "game/battle/ZarvikUnit.h"
#include "game/ui/UiButton.h"
#include "game/ui/UiClearLevel.h"
#include "game/ui/UiFailLevel.h"
#include "game/ui/UiSettingWindow.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {

namespace {
constexpr float kSlowScale = 0.2f;
// A double, compared with the widened float timer: 0.4f widens to about 0.400000006, so a timer at
// exactly 0.4f already counts as over.
constexpr double kSlowSeconds = 0.4;  // unscaled

// The component on the object itself, else the first on an active descendant.
template <class T>
T* FindOnLevel(const zk::GameObject& root) {
    return root.GetComponentInChildren<T>(false);
}
}  // namespace

void ZarvikLevel::StartLevel() {
    // Spawners first, while the level is still inactive, so the units they
    // place wake up with the level.
    for (ZarvikPlayerSpawner* spawner :
         gameObject().GetComponentsInChildren<ZarvikPlayerSpawner>(true))
        spawner->Init();
    // The level's bodies get their physics objects now, between steps: the
    // step that switches one on (the level's first, a drum bursting into
    // pieces) then allocates nothing for it.
    if (auto* physics = zk::PhysicsSystem::Of(gameObject().world()))
        physics->PrepareInactive(gameObject());
    gameObject().SetActive(true);

    // This search and the enemy and camera ones below skip inactive objects, so they have to
    // follow the activation.
    player = FindOnLevel<ZarvikPlayer>(gameObject());
    if (player) player->Init();

    // Rebuilt from empty, so starting again does not list an enemy twice.
    enemies.clear();
    for (ZarvikEnemy* enemy : gameObject().GetComponentsInChildren<ZarvikEnemy>(false))
        enemies.emplace_back(enemy);
    for (auto& enemy : enemies) enemy->Init();

    camera = FindOnLevel<ZarvikCamera>(gameObject());
    if (camera) camera->Init();

    if (Registries::objects)
        ui = Registries::objects->SetParentWorld<ZarvikUi>("ZarvikUi", &transform(),
                                                           zk::Vector3::zero());
    // Needs the player's Init done before it, since that may be what fills in player->unit;
    // without a unit the HUD is told false.
    if (ui) ui->Init(player && player->unit && player->unit->TapsToMove());

    if (obiSolver) {
        // The solver keeps this callback, so it captures a Ref and tests it on each call instead
        // of relying on a bare this.
        zk::Ref<ZarvikLevel> self(this);
        obiSolver->onCollision = [self](std::span<const zk::rope::RopeContact> contacts) {
            if (ZarvikLevel* level = self.get()) level->RopeCollision(contacts);
        };
    }

    // Slot 0 is the player for the whole level; UpdateCameraTarget refills slot 1 with an enemy
    // every frame.
    if (camera && camera->targetGroup && player && player->unit)
        camera->targetGroup->SetTarget(0, player->unit->cameraTarget);

    if (CameraManageer* manager = Registries::camera) {
        if (manager->skybox) manager->skybox->SetMaterial(skyboxMaterial.ptr);
        if (manager->mainCamera) manager->mainCamera->depthTexture = depthTexture;
    }

    script_ = gameObject().GetComponent<LevelScript>();
    if (script_) script_->StartLevel();
    // Set last: the activation above happens before the references are complete, and Update and
    // FixedUpdate do nothing until this is true.
    started_ = true;
}

void ZarvikLevel::RopeCollision(std::span<const zk::rope::RopeContact> contacts) {
    zk::RopeSolver* solver = obiSolver.get();
    if (!solver) return;
    for (const zk::rope::RopeContact& c : contacts) {
        // A collider destroyed since the step is skipped.
        zk::Collider* collider = solver->ColliderOf(c.collider);
        if (!collider) continue;
        zk::Rope* rope = solver->RopeOf(c.particle);
        if (rope && rope->onContact) rope->onContact(*collider, c.particle);
    }
}

void ZarvikLevel::Slow() {
    // Only records the request; the engine's time scale changes when Update next reaches
    // UpdateTimeScale.
    timeScale_.SetMain(1);
}

void ZarvikLevel::Update() {
    if (!started_) return;
    // The settings window freezes the battle, its timers, the framing and
    // the slow motion.
    if (ui && ui->settingWindow && ui->settingWindow->isOpen) return;
    UpdateLevel();
    UpdateCameraTarget();
    UpdateTimeScale();
}

void ZarvikLevel::UpdateLevel() {
    ZarvikUnit* playerUnit = player ? player->unit.get() : nullptr;
    if (playerUnit) playerUnit->UpdateEvent();

    if (levelState_.IsMain(LevelState_StartLevel) && ui) {
        if (ui->retryButton && ui->retryButton->justClicked) {
            zk::Log::Editor("[RetryButton.JustClicked]");
            retry = true;
        } else if (ui->settingButton && ui->settingButton->justClicked) {
            zk::Log::Editor("[SettingButton.JustClicked]");
            if (ui->settingWindow) ui->settingWindow->Open();
        }
    }
    // With no enemies this rule never fires, so such a level is not won by kills and needs
    // SetCleared. A missing enemy, or one without a unit, counts as still standing.
    if (levelState_.IsMain(LevelState_StartLevel) && !enemies.empty()) {
        bool allKilled = true;
        for (auto& enemy : enemies)
            if (!enemy || !enemy->unit || !enemy->unit->killed) allKilled = false;
        if (allKilled) levelState_.SetMain(LevelState_ClearLevel);
    }
    // Checked after the clear rule: a clear in the same frame wins.
    if (levelState_.IsMain(LevelState_StartLevel) && playerUnit && playerUnit->killed)
        levelState_.SetMain(LevelState_FailLevel);

    // Sound at 1 s, window at 2 s, result after 4 s, all in scaled time. If 0.4 s of slow motion
    // starts together with the clear, it adds only 0.08 s here, so the result comes after about
    // 4.32 real seconds.
    if (levelState_.IsMain(LevelState_ClearLevel)) {
        levelState_.ConsumeMainChanged();
        if (levelState_.HasTriggerMain(1.0f) && Registries::sound)
            Registries::sound->PlaySe("clear_level", 0.8f, zk::Random::Range(1.0f, 1.1f), 0.0f);
        if (levelState_.HasTriggerMain(2.0f) && ui && ui->clearLevel) ui->clearLevel->Open();
        if (levelState_.time() > 4.0f) {
            if (Registries::user && Registries::user->RequestInterstitial())
                requestInterstitial = true;
            cleared = true;
        }
    } else if (levelState_.IsMain(LevelState_FailLevel)) {
        // ConsumeMainChanged stands first in the condition, so the interstitial is requested once,
        // on entering the fail state, and not on every frame of it.
        if (levelState_.ConsumeMainChanged() && Registries::user &&
            Registries::user->RequestInterstitial())
            requestInterstitial = true;
        // Without a due interstitial the level restarts with no fail window.
        if (requestInterstitial && levelState_.HasTriggerMain(1.0f) && ui && ui->failLevel)
            ui->failLevel->Open();
        if (levelState_.time() > 2.0f) retry = true;
    }
    // Added after the branches, so the frame that enters a state runs its branch before any of
    // that state's time is counted.
    levelState_.AddTime(zk::Time::deltaTime());
}

void ZarvikLevel::UpdateCameraTarget() {
    if (!camera) return;
    camera->ManualUpdate();
    ZarvikUnit* playerUnit = player ? player->unit.get() : nullptr;
    zk::Transform* from = playerUnit ? playerUnit->cameraTarget.get() : nullptr;
    zk::Transform* chosen = nullptr;
    float best = 0;
    for (auto& enemy : enemies) {
        ZarvikUnit* unit = enemy ? enemy->unit.get() : nullptr;
        // The camera flag decides here, not killed, so a fallen enemy can stay framed until its
        // flag is switched off.
        if (!unit || !unit->cameraTargetEnabled || !unit->cameraTarget) continue;
        // Without a player target every distance is 0, and the first eligible enemy in the list is
        // chosen.
        float distance =
            from ? zk::Vector3::Distance(unit->cameraTarget->position(), from->position()) : 0.0f;
        // Strictly nearer only: on a tie the earlier enemy keeps the camera.
        if (!chosen || distance < best) {
            chosen = unit->cameraTarget.get();
            best = distance;
        }
    }
    // chosen is null when no enemy qualifies; passing it on clears the previous enemy from both
    // the group and the look-at.
    if (camera->targetGroup) camera->targetGroup->SetTarget(1, chosen);
    if (camera->vc) camera->vc->lookAt = chosen;
}

void ZarvikLevel::UpdateTimeScale() {
    if (timeScale_.IsMain(0)) {
        if (timeScale_.ConsumeMainChanged()) zk::Time::SetTimeScale(1);
    } else if (timeScale_.IsMain(1)) {
        if (timeScale_.ConsumeMainChanged()) zk::Time::SetTimeScale(kSlowScale);
        // Unscaled, because at a scale of 0.2 the 0.4 s would otherwise last 2 real seconds.
        timeScale_.AddTime(zk::Time::unscaledDeltaTime());
        if (static_cast<double>(timeScale_.time()) > kSlowSeconds) timeScale_.SetMain(0);
    }
}

void ZarvikLevel::FixedUpdate() {
    if (!started_) return;
    if (player) player->ManualFixedUpdate();
    for (auto& enemy : enemies)
        if (enemy) enemy->ManualFixedUpdate();
}

void ZarvikLevel::LateUpdate() {
    // Needs no started_ check: script_ stays null until StartLevel finds one.
    if (script_) script_->ManualLateUpdate();
}

void ZarvikLevel::OnDestroy() {
    player = nullptr;
    enemies.clear();
    camera = nullptr;
    ui = nullptr;
    skyboxMaterial = {};
    levelState_ = IntState();
    timeScale_ = IntState();
    script_ = nullptr;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikLevel)
}  // namespace zarvik
