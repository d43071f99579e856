/*
 * Declares a component that keeps the game's services as references and its progress as a state
 * number. The engine enters through OnEnable, Update and OnDestroy. Fields hands the scene
 * references to a visitor by name, while the state, the owned user and game data, the resolution
 * manager and the current level stay out of it. Outside code can read the state through state()
 * but has no setter for it here.
 */
#pragma once
// The app driver: boots the game and drives it from level to level through
// start, review, network check and interstitial. Fills the shared
// registries (game/app/Registries.h) every other system reaches.
#include <memory>

#include "engine/core/Component.h"
#include "game/app/IntState.h"
#include "game/app/Registries.h"

namespace zarvik {

class LevelTable;
class FirebaseManager;
class ByteBrewManager;
class MaxSdkManager;
class OdeeoManager;
class ReviewManager;
class ResolutionManager;

class Main : public zk::Component {
    ZK_COMPONENT(Main, zk::Component)
public:
    // Scene references.
    zk::Ref<CameraManageer> cameraManager;
    zk::Ref<InputManager> inputManager;
    zk::Ref<VibrationManager> vibrationManager;
    zk::Ref<FirebaseManager> firebaseManager;
    zk::Ref<ByteBrewManager> bytebrewManager;
    zk::Ref<MaxSdkManager> maxSdkManager;
    zk::Ref<ZarvikSoundManager> soundManager;
    zk::Ref<ObjectsManager> objectsManager;
    zk::Ref<ReviewManager> review;
    zk::Ref<OdeeoManager> odeeoManager;
    zk::Ref<LevelTable> levelTable;
    std::unique_ptr<ResolutionManager> resolutionManager;

    // Constructor and destructor are defined out of line because the unique_ptr members point to
    // types that are only declared in this header; destroying them needs the complete types.
    Main();
    ~Main() override;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        // The base class's fields go to the visitor first. A reference added to the class must
        // also be listed here, or the visitor never sees it.
        Super::Fields(v);
        v("cameraManager", cameraManager);
        v("inputManager", inputManager);
        v("vibrationManager", vibrationManager);
        v("firebaseManager", firebaseManager);
        v("bytebrewManager", bytebrewManager);
        v("maxSdkManager", maxSdkManager);
        v("soundManager", soundManager);
        v("objectsManager", objectsManager);
        v("review", review);
        v("odeeoManager", odeeoManager);
        v("levelTable", levelTable);
    }

    static constexpr int State_Default = 0;
    static constexpr int State_StartLevel = 1;
    static constexpr int State_OpenReview = 2;
    static constexpr int State_CheckNetwork = 3;
    static constexpr int State_PlayInterstitial = 4;

    int state() const { return state_.state(); }

private:
    void UpdateFrame();
    void CoStartLevel();
    void CoOpenReview();
    void CoCheckNetwork();
    void CoPlayInterstitial();
    void UpdateEditorShortcuts();
    bool LoadLevel();

    IntState state_;
    std::unique_ptr<UserData> ownedUser_;
    std::unique_ptr<GameData> ownedGame_;
    zk::Ref<ZarvikLevel> level_;
};

}  // namespace zarvik
