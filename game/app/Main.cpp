#include "game/app/Main.h"

#include <algorithm>
#include <clocale>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/app/GameData.h"
#include "game/app/LevelTable.h"
#include "game/app/ObjectsManager.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/audio/VibrationManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/CameraManageer.h"
#include "game/battle/ZarvikLevel.h"
#include "game/input/InputManager.h"
#include "game/services/AttributionService.h"
#include "game/services/ByteBrewManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/OdeeoManager.h"
#include "game/services/ResolutionManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/UiNetworkWindow.h"
#include "game/ui/ZarvikUi.h"

namespace zarvik {

Main::Main() = default;
Main::~Main() = default;

void Main::OnEnable() {
    zk::Log::Editor("[Main.OnEnable]");
    zk::Time::SetTargetFrameRate(60);
    // Numbers are formatted and parsed with a point whatever the machine's locale.
    std::setlocale(LC_NUMERIC, "C");

    ownedUser_ = UserData::Load();
    user = ownedUser_.get();
    ownedGame_ = std::make_unique<GameData>();
    game = ownedGame_.get();
    camera = cameraManager.get();
    input = inputManager.get();
    sound = soundManager.get();
    objects = objectsManager.get();
    vibration = vibrationManager.get();
    level = nullptr;
    level_ = nullptr;

    if (input) {
        input->justDown = false;
        input->down = false;
        input->justUp = false;
        input->SetEventCamera(camera ? camera->mainCamera.get() : nullptr);
    }
    if (sound) sound->Initialize();
    if (vibration) vibration->Initialize();

    if (firebaseManager) firebaseManager->Initialize();
    if (bytebrewManager) bytebrewManager->Initialize();
    if (maxSdkManager) maxSdkManager->Initialize(firebaseManager.get());

    resolutionManager = std::make_unique<ResolutionManager>();
    resolutionManager->Initialize();

    if (user->adjustAdId.empty()) {
        // The answer is kept for this run only; the field is not persisted.
        AttributionService::RequestAdvertisingId([](const std::string& id) {
            if (Main::user) Main::user->adjustAdId = id;
        });
    }
    if (user->created) {
        user->created = false;
        user->Save();
        if (firebaseManager)
            firebaseManager->OnCreateUser(user->abTest1, user->abTest2, user->abTest3);
    }
    state_.SetMain(State_StartLevel);
    // The first level is loaded within start-up rather than one frame later.
    UpdateFrame();
}

void Main::Update() {
    AttributionService::Poll();
    UpdateFrame();
}

void Main::UpdateFrame() {
    if (!user) return;
    if (state_.IsMain(State_StartLevel)) CoStartLevel();
    if (state_.IsMain(State_OpenReview)) CoOpenReview();
    if (state_.IsMain(State_CheckNetwork)) CoCheckNetwork();
    if (state_.IsMain(State_PlayInterstitial)) CoPlayInterstitial();
    UpdateEditorShortcuts();
    if (input) input->UpdateEvent();
}

bool Main::LoadLevel() {
    const auto& names = levelTable ? levelTable->levelNames : std::vector<std::string>{};
    // Each name gets one try; a table where none loads stops the program
    // instead of spinning.
    for (size_t attempt = 0; attempt < names.size(); ++attempt) {
        int count = static_cast<int>(names.size());
        int position = ((user->level % count) + count) % count;
        const std::string& name = names[static_cast<size_t>(position)];
        auto prefab = zk::Assets::Load<zk::Prefab>(name);
        ZarvikLevel* found = nullptr;
        if (prefab && prefab->root) {
            auto copy = zk::SceneSerializer::CloneDetached(*prefab->root);
            if (copy->GetComponent<ZarvikLevel>()) {
                // Inactive before it enters the world: the level wakes up in StartLevel.
                copy->SetActive(false);
                zk::GameObject* go = world()->Adopt(std::move(copy));
                found = go->GetComponent<ZarvikLevel>();
            } else {
                zk::Log::Error("[Main.UpdateLevel] level asset without a ZarvikLevel: " + name);
            }
        }
        if (found) {
            level_ = found;
            level = found;
            RunReport::Get().LevelStarted(name, user->level, zk::Time::unscaledTime());
            return true;
        }
        zk::Log::Editor(name + " が見つかりませんでした");
        user->AdvanceLevel();
    }
    zk::Log::Error(names.empty()
                       ? "[Main.UpdateLevel] the level table is empty"
                       : "[Main.UpdateLevel] no level of the level table could be loaded");
    zk::Application::Quit(4);
    return false;
}

void Main::CoStartLevel() {
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.UpdateLevel] StartLevel " + std::to_string(user->level));
        if (level_) {
            world()->Destroy(&level_->gameObject());
            level_ = nullptr;
            level = nullptr;
        } else if (zk::Log::devMode()) {
            // Lets a developer play a level already placed in the scene.
            if (auto* placed = world()->FindObjectOfType<Level>(true))
                if (auto* zl = dynamic_cast<ZarvikLevel*>(placed)) {
                    level_ = zl;
                    level = zl;
                }
        }
        if (!level_ && !LoadLevel()) return;
        zk::Time::SetTimeScale(1);
        zk::Time::SetFixedDeltaTime(0.005f);
        zk::Physics::SetDefaultSolverIterations(8);
        user->StartLevel();
        if (firebaseManager) firebaseManager->OnStartLevel(user->level + 1);
        if (bytebrewManager) bytebrewManager->OnStartLevel(user->level + 1);
        if (maxSdkManager) {
            if (user->banner && maxSdkManager->interstitialReadyCount >= 1 && user->level >= 4) {
                if (!maxSdkManager->hasCreateBanner) maxSdkManager->CreateBanner();
                if (!maxSdkManager->hasShowBanner) maxSdkManager->ShowBanner();
            }
            if (user->interstitial) maxSdkManager->LoadInterstitial();
            if (user->rewarded) maxSdkManager->LoadRewarded();
        }
        level_->StartLevel();
    }
    if (!level_) return;
    if (level_->loop()) return;
    if (!user->adjustAdId.empty() && odeeoManager) odeeoManager->Initialize(user->adjustAdId);
    double now = zk::Time::unscaledTime();
    if (level_->cleared) {
        if (firebaseManager) firebaseManager->OnClearLevel(user->level + 1);
        if (bytebrewManager) bytebrewManager->OnClearLevel(user->level + 1);
        user->ClearLevel();
        RunReport::Get().LevelEnded("cleared", now);
    } else if (level_->failed) {
        user->FailLevel();
        RunReport::Get().LevelEnded("failed", now);
    } else if (level_->retry) {
        user->RetryLevel();
        RunReport::Get().LevelEnded("retry", now);
    }
    resolutionManager->UpdateResolution(firebaseManager ? firebaseManager->fps() : 60.0f);
    state_.SetMain(State_OpenReview);
}

void Main::CoOpenReview() {
    if (state_.ConsumeMainChanged()) {
        int playTime = firebaseManager ? firebaseManager->playTime : 0;
        if (user->reviewed || playTime < user->requestReviewTime || !review) {
            state_.SetMain(State_CheckNetwork);
            return;
        }
        user->reviewed = true;
        user->Save();
        review->OpenReview();
    }
    if (!review || !review->opened) state_.SetMain(State_CheckNetwork);
}

void Main::CoCheckNetwork() {
    // A level without a HUD has no network window to wait on.
    UiNetworkWindow* window = level_ && level_->ui ? level_->ui->networkWindow.get() : nullptr;
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.CoCheckNetwork]");
        if (!user->interstitial) {
            state_.SetMain(State_PlayInterstitial);
            return;
        }
        if (window) window->Open();
        if (window && window->opened())
            RunReport::Get().Note("network window waiting", user->level, zk::Time::unscaledTime());
    }
    if (!window || !window->opened()) state_.SetMain(State_PlayInterstitial);
}

void Main::CoPlayInterstitial() {
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.CoPlayInterstitial]");
        if (user->interstitial && level_ && level_->requestInterstitial && maxSdkManager &&
            maxSdkManager->isReadyInterstitial()) {
            maxSdkManager->PlayInterstitial();
        } else {
            state_.SetMain(State_StartLevel);
            return;
        }
    }
    if (maxSdkManager && maxSdkManager->playingInterstitial) return;
    user->interstitialCount += 1;
    if (maxSdkManager) maxSdkManager->LoadInterstitial();
    user->OnCompleteInterstitial();
    if (user->interstitialCount % 2 == 1 && odeeoManager) odeeoManager->PlayIconAd();
    zk::Assets::UnloadUnused();
    state_.SetMain(State_StartLevel);
}

void Main::UpdateEditorShortcuts() {
    if (!zk::Log::devMode() || !level_) return;
    using zk::Input;
    using zk::KeyCode;
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        user->AdvanceLevel();
        user->Save();
        level_->retry = true;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        user->level = std::max(0, user->level - 1);
        user->Save();
        level_->retry = true;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) zk::Time::SetTimeScale(3);
    if (Input::GetKeyUp(KeyCode::Tab)) zk::Time::SetTimeScale(1);
    if (Input::GetKeyDown(KeyCode::R)) level_->retry = true;
    if (Input::GetKeyDown(KeyCode::E)) level_->cleared = true;
    if (Input::GetKeyDown(KeyCode::W)) level_->failed = true;
}

void Main::OnDestroy() {
    if (user == ownedUser_.get()) user = nullptr;
    if (game == ownedGame_.get()) game = nullptr;
    if (level == level_.get()) level = nullptr;
    if (camera == cameraManager.get()) camera = nullptr;
    if (input == inputManager.get()) input = nullptr;
    if (vibration == vibrationManager.get()) vibration = nullptr;
    if (sound == soundManager.get()) sound = nullptr;
    if (objects == objectsManager.get()) objects = nullptr;
    level_ = nullptr;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(Main)
}  // namespace zarvik
