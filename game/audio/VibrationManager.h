#pragma once
// Short haptic pulses, published as Main.vibration. Callers pass seconds and
// get nothing back. The user's vibration switch silences it, development runs
// (the desktop stand-in for the editor) skip it, and after each pulse a
// lock-out of 0.2 s of real time drops further requests, so slow motion or a
// paused time scale never stretches it.
#include <memory>

#include "engine/core/Component.h"
#include "game/app/IntState.h"
#include "game/audio/VibratorBridge.h"

namespace zarvik {

class VibrationManager : public zk::Component {
    ZK_COMPONENT(VibrationManager, zk::Component)

public:
    static constexpr int State_Ready = 0;
    static constexpr int State_LockOut = 1;
    static constexpr float kLockOutSeconds = 0.2f;

    /// Main state 0: ready; 1: lock-out, its time counting real seconds since the pulse.
    IntState state;

    /// Called once at start-up by the app driver; nothing to prepare.
    void Initialize() {}
    void Play(float seconds);
    /// The pulse itself, through the bridge; failures are logged, never raised.
    void PlayAndroid(float seconds);
    /// Runs the lock-out on unscaled frame time.
    void Update() override;

    /// The platform behind the pulses; by default a shared desktop (SDL) bridge.
    void SetBridge(std::shared_ptr<VibratorBridge> bridge) { bridge_ = std::move(bridge); }
    VibratorBridge& bridge();

private:
    std::shared_ptr<VibratorBridge> bridge_;
};

}  // namespace zarvik
