/*
 * Drives the whole run as a loop of four states: play a level, offer a review, wait on the network
 * window, show an interstitial, then play again. OnEnable publishes the user record and the
 * managers through Registries, starts the services and enters the first state; Update then
 * advances the machine once per frame. Each state handler does its entry work when
 * ConsumeMainChanged returns true and afterwards polls until it can hand over. The level object
 * outlives its own play and is replaced on the next entry to State_StartLevel.
 */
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
#include "game/app/CameraManageer.h"
#include "game/app/GameData.h"
#include "game/app/LevelTable.h"
#include "game/app/ObjectsManager.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/audio/VibrationManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/battle/ZarvikLevel.h"
#include "game/effects/BloodMarks.h"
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

// The unique_ptr members need complete types when they destroy their objects; the includes above
// supply them here.
Main::Main() = default;
Main::~Main() = default;

void Main::OnEnable() {
    zk::Log::Editor("[Main.OnEnable]");
    zk::Time::SetTargetFrameRate(60);
    // Numbers are formatted and parsed with a point whatever the machine's locale.
    std::setlocale(LC_NUMERIC, "C");

    // Main keeps ownership of the user and game records, while Registries holds raw pointers to
    // them. They are published before the managers below are initialised, and OnDestroy takes them
    // back.
    ownedUser_ = UserData::Load();
    Registries::user = ownedUser_.get();
    ownedGame_ = std::make_unique<GameData>();
    Registries::game = ownedGame_.get();
    Registries::camera = cameraManager.get();
    Registries::input = inputManager.get();
    Registries::sound = soundManager.get();
    Registries::objects = objectsManager.get();
    Registries::vibration = vibrationManager.get();
    Registries::level = nullptr;
    level_ = nullptr;

    // Clears the pointer flags so that no press from before this point is seen by the first level.
    if (Registries::input) {
        Registries::input->justDown = false;
        Registries::input->down = false;
        Registries::input->justUp = false;
        Registries::input->SetEventCamera(Registries::camera ? Registries::camera->mainCamera.get()
                                                             : nullptr);
    }
    if (Registries::sound) Registries::sound->Initialize();
    if (Registries::vibration) Registries::vibration->Initialize();

    if (firebaseManager) firebaseManager->Initialize();
    if (bytebrewManager) bytebrewManager->Initialize();
    if (maxSdkManager) maxSdkManager->Initialize(firebaseManager.get());

    resolutionManager = std::make_unique<ResolutionManager>();
    resolutionManager->Initialize();

    // The callback captures nothing and checks Registries::user again, because the answer may come
    // after OnDestroy has cleared it.
    if (Registries::user->adjustAdId.empty()) {
        // The answer is kept for this run only; the field is not persisted.
        AttributionService::RequestAdvertisingId([](const std::string& id) {
            if (Registries::user) Registries::user->adjustAdId = id;
        });
    }
    // The flag is cleared and saved before the event is sent, so a later run that loads this
    // record does not report the user as new again.
    if (Registries::user->created) {
        Registries::user->created = false;
        Registries::user->Save();
        if (firebaseManager)
            firebaseManager->OnCreateUser(Registries::user->abTest1, Registries::user->abTest2,
                                          Registries::user->abTest3);
    }
    // SetMain also raises the change flag, which makes CoStartLevel do its entry work in the call
    // below.
    state_.SetMain(State_StartLevel);
    // The first level is loaded within start-up rather than one frame later.
    UpdateFrame();
}

void Main::Update() {
    AttributionService::Poll();
    UpdateFrame();
}

void Main::UpdateFrame() {
    // OnDestroy sets this pointer to null, and the handlers below use it without checking.
    if (!Registries::user) return;
    // These are separate tests in state order, so one frame can pass through several states: a
    // finished level with no review, window or ad to show reaches CoPlayInterstitial in the same
    // call. The step back to State_StartLevel waits for the next frame, since its test has already
    // been passed.
    if (state_.IsMain(State_StartLevel)) CoStartLevel();
    if (state_.IsMain(State_OpenReview)) CoOpenReview();
    if (state_.IsMain(State_CheckNetwork)) CoCheckNetwork();
    if (state_.IsMain(State_PlayInterstitial)) CoPlayInterstitial();
    UpdateEditorShortcuts();
    if (Registries::input) Registries::input->UpdateEvent();
}

// Picks the level from the user's level number, puts an inactive copy of it into the world and
// publishes it. Returns false only after asking the application to quit.
bool Main::LoadLevel() {
    // The two branches differ in value category, so the result is a temporary copy of the list,
    // which the const reference keeps alive until the function returns.
    const auto& names = levelTable ? levelTable->levelNames : std::vector<std::string>{};
    // Each name gets one try; a table where none loads stops the program
    // instead of spinning.
    for (size_t attempt = 0; attempt < names.size(); ++attempt) {
        int count = static_cast<int>(names.size());
        // Wraps the number into the table and stays in range for negatives: with 5 names, level 12
        // gives 2, and level -1 gives (-1 + 5) % 5 = 4.
        int position = ((Registries::user->level % count) + count) % count;
        const std::string& name = names[static_cast<size_t>(position)];
        auto prefab = zk::Assets::Load<zk::Prefab>(name);
        ZarvikLevel* found = nullptr;
        if (prefab && prefab->root) {
            // Works on a copy, so the loaded prefab can serve again when the table comes round.
            // The component is looked for before Adopt, so an asset without it never enters the
            // world.
            auto copy = zk::SceneSerializer::CloneDetached(*prefab->root);
            if (copy->GetComponent<ZarvikLevel>()) {
                // Inactive before it enters the world: the level wakes up in StartLevel.
                copy->SetActive(false);
                zk::GameObject* go = world()->Adopt(std::move(copy));
                // Looked up through the adopted object, because copy has been moved from.
                found = go->GetComponent<ZarvikLevel>();
            } else {
                zk::Log::Error("[Main.UpdateLevel] level asset without a ZarvikLevel: " + name);
            }
        }
        if (found) {
            level_ = found;
            Registries::level = found;
            RunReport::Get().LevelStarted(name, Registries::user->level, zk::Time::unscaledTime());
            return true;
        }
        zk::Log::Editor(name + " が見つかりませんでした");
        // The position is worked out afresh on each pass, so it is this change of the user's level
        // that leads the next attempt to another name.
        Registries::user->AdvanceLevel();
    }
    // An empty table skips the loop and arrives here too.
    zk::Log::Error(names.empty()
                       ? "[Main.UpdateLevel] the level table is empty"
                       : "[Main.UpdateLevel] no level of the level table could be loaded");
    zk::Application::Quit(4);
    return false;
}

// The entry block replaces the old level and prepares the new one; on later frames only the part
// from the level_ check down runs, until the level's loop() returns false.
void Main::CoStartLevel() {
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.UpdateLevel] StartLevel " + std::to_string(Registries::user->level));
        // Every re-entry takes this path, a retry included, so a level is always rebuilt from its
        // asset and not reset in place.
        if (level_) {
            if (Registries::objects) Registries::objects->RecallEffects();
            world()->Destroy(&level_->gameObject());
            level_ = nullptr;
            Registries::level = nullptr;
        } else if (zk::Log::devMode()) {
            // Lets a developer play a level already placed in the scene.
            if (auto* placed = world()->FindObjectOfType<Level>(true))
                if (auto* zl = dynamic_cast<ZarvikLevel*>(placed)) {
                    level_ = zl;
                    Registries::level = zl;
                }
        }
        // The change flag is already consumed, so after a failed load later frames stop at the
        // null check below while the program quits.
        if (!level_ && !LoadLevel()) return;
        // Effects and the level's blood marks are made here, between steps,
        // not by the fight's first blows.
        if (Registries::objects) Registries::objects->Warm();
        BloodMarks::Prepare(gameObject());
        // Undoes any time scale left from the previous level, for instance by the Tab shortcut.
        // The fixed step of 0.005 s means 200 physics steps per second of scaled time.
        zk::Time::SetTimeScale(1);
        zk::Time::SetFixedDeltaTime(0.005f);
        zk::Physics::SetDefaultSolverIterations(8);
        Registries::user->StartLevel();
        // Analytics count levels from 1, so user level 0 is sent as 1; RunReport gets the number
        // unchanged.
        if (firebaseManager) firebaseManager->OnStartLevel(Registries::user->level + 1);
        if (bytebrewManager) bytebrewManager->OnStartLevel(Registries::user->level + 1);
        if (maxSdkManager) {
            // The stored level counts from 0, so the banner can first appear on the fifth level,
            // and only once an interstitial has been ready.
            if (Registries::user->banner && maxSdkManager->interstitialReadyCount >= 1 &&
                Registries::user->level >= 4) {
                if (!maxSdkManager->hasCreateBanner) maxSdkManager->CreateBanner();
                if (!maxSdkManager->hasShowBanner) maxSdkManager->ShowBanner();
            }
            if (Registries::user->interstitial) maxSdkManager->LoadInterstitial();
            if (Registries::user->rewarded) maxSdkManager->LoadRewarded();
        }
        // Comes last, so the level wakes with the time scale, physics settings and effects above
        // already in place.
        level_->StartLevel();
    }
    if (!level_) return;
    // Everything below runs once per level, because the SetMain at the end leaves this state.
    if (level_->loop()) return;
    // The id can arrive in the middle of a level, so it is tested at each level's end and not just
    // at start-up.
    if (!Registries::user->adjustAdId.empty() && odeeoManager)
        odeeoManager->Initialize(Registries::user->adjustAdId);
    double now = zk::Time::unscaledTime();
    // If several flags are set, cleared wins over failed and failed over retry. The clear events
    // go out before ClearLevel, so a change of level made there cannot alter the number sent.
    if (level_->cleared) {
        if (firebaseManager) firebaseManager->OnClearLevel(Registries::user->level + 1);
        if (bytebrewManager) bytebrewManager->OnClearLevel(Registries::user->level + 1);
        Registries::user->ClearLevel();
        RunReport::Get().LevelEnded("cleared", now);
    } else if (level_->failed) {
        Registries::user->FailLevel();
        RunReport::Get().LevelEnded("failed", now);
    } else if (level_->retry) {
        Registries::user->RetryLevel();
        RunReport::Get().LevelEnded("retry", now);
    }
    resolutionManager->UpdateResolution(firebaseManager ? firebaseManager->fps() : 60.0f);
    state_.SetMain(State_OpenReview);
}

void Main::CoOpenReview() {
    if (state_.ConsumeMainChanged()) {
        int playTime = firebaseManager ? firebaseManager->playTime : 0;
        // Without a firebaseManager the play time counts as 0, so any positive requestReviewTime
        // skips the review.
        if (Registries::user->reviewed || playTime < Registries::user->requestReviewTime ||
            !review) {
            state_.SetMain(State_CheckNetwork);
            return;
        }
        // Saved before the review opens, so the user is not asked again even if the program ends
        // while it is showing.
        Registries::user->reviewed = true;
        Registries::user->Save();
        review->OpenReview();
    }
    if (!review || !review->opened) state_.SetMain(State_CheckNetwork);
}

// The window belongs to the level just played, which is still alive here because it is destroyed
// only on the next State_StartLevel. The pointer is fetched anew each frame.
void Main::CoCheckNetwork() {
    // A level without a HUD has no network window to wait on.
    UiNetworkWindow* window = level_ && level_->ui ? level_->ui->networkWindow.get() : nullptr;
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.CoCheckNetwork]");
        // With interstitials off for this user there is no network check at all.
        if (!Registries::user->interstitial) {
            state_.SetMain(State_PlayInterstitial);
            return;
        }
        if (window) window->Open();
        if (window && window->opened())
            RunReport::Get().Note("network window waiting", Registries::user->level,
                                  zk::Time::unscaledTime());
    }
    // If Open left the window closed, this moves on in the same frame; otherwise the state holds
    // until it closes.
    if (!window || !window->opened()) state_.SetMain(State_PlayInterstitial);
}

void Main::CoPlayInterstitial() {
    if (state_.ConsumeMainChanged()) {
        zk::Log::Editor("[Main.CoPlayInterstitial]");
        // If any condition fails, the next level starts without touching the interstitial count,
        // the preloading or the asset cleanup below.
        if (Registries::user->interstitial && level_ && level_->requestInterstitial &&
            maxSdkManager && maxSdkManager->isReadyInterstitial()) {
            maxSdkManager->PlayInterstitial();
        } else {
            state_.SetMain(State_StartLevel);
            return;
        }
    }
    if (maxSdkManager && maxSdkManager->playingInterstitial) return;
    // Reached once per interstitial, when it is no longer playing. The count goes up first, so the
    // icon ad follows the odd ones: the first, third, fifth and so on.
    Registries::user->interstitialCount += 1;
    if (maxSdkManager) maxSdkManager->LoadInterstitial();
    Registries::user->OnCompleteInterstitial();
    if (Registries::user->interstitialCount % 2 == 1 && odeeoManager) odeeoManager->PlayIconAd();
    zk::Assets::UnloadUnused();
    state_.SetMain(State_StartLevel);
}

void Main::UpdateEditorShortcuts() {
    if (!zk::Log::devMode() || !level_) return;
    using zk::Input;
    using zk::KeyCode;
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        // Changing the user's level and then asking for a retry makes the next State_StartLevel
        // load the neighbouring level. Flags set here are read by CoStartLevel on a later frame,
        // since it has already run in this one.
        Registries::user->AdvanceLevel();
        Registries::user->Save();
        level_->retry = true;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        Registries::user->level = std::max(0, Registries::user->level - 1);
        Registries::user->Save();
        level_->retry = true;
    }
    // Triple speed lasts while Tab is held; a level start in between also sets the scale back to
    // 1.
    if (Input::GetKeyDown(KeyCode::Tab)) zk::Time::SetTimeScale(3);
    if (Input::GetKeyUp(KeyCode::Tab)) zk::Time::SetTimeScale(1);
    if (Input::GetKeyDown(KeyCode::R)) level_->retry = true;
    if (Input::GetKeyDown(KeyCode::E)) level_->cleared = true;
    if (Input::GetKeyDown(KeyCode::W)) level_->failed = true;
}

void Main::OnDestroy() {
    // Each pointer is cleared only if it is still the one this Main published, so entries set by
    // another owner stay in place.
    if (Registries::user == ownedUser_.get()) Registries::user = nullptr;
    if (Registries::game == ownedGame_.get()) Registries::game = nullptr;
    if (Registries::level == level_.get()) Registries::level = nullptr;
    if (Registries::camera == cameraManager.get()) Registries::camera = nullptr;
    if (Registries::input == inputManager.get()) Registries::input = nullptr;
    if (Registries::vibration == vibrationManager.get()) Registries::vibration = nullptr;
    if (Registries::sound == soundManager.get()) Registries::sound = nullptr;
    if (Registries::objects == objectsManager.get()) Registries::objects = nullptr;
    level_ = nullptr;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(Main)
}  // namespace zarvik
