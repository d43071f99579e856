#include "game/audio/VibrationManager.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#ifdef __EMSCRIPTEN__
#include "game/audio/WebVibratorBridge.h"
#else
#include "game/audio/SdlVibratorBridge.h"
#endif
#include "game/audio/UserSwitches.h"

namespace zarvik {

ZK_COMPONENT_IMPL(VibrationManager)
namespace {

/// Releases every handle obtained from the bridge, however the pulse ends.
class Handles {
public:
    explicit Handles(VibratorBridge& bridge) : bridge_(bridge) {}
    ~Handles() {
        for (int i = count_ - 1; i >= 0; --i) {
            try {
                bridge_.Release(held_[std::size_t(i)]);
            } catch (const std::exception&) {
                // Nothing more can be done with a handle that will not go.
            }
        }
    }
    VibratorBridge::Handle Keep(VibratorBridge::Handle h) {
        if (!h) return h;
        // A pulse takes three handles. Past the room, one is given back at
        // once and the pulse goes on without it (a null handle).
        if (count_ == int(held_.size())) {
            bridge_.Release(h);
            return {};
        }
        held_[std::size_t(count_++)] = h;
        return h;
    }

private:
    VibratorBridge& bridge_;
    // Fixed room: a hit vibrates in the middle of a physics step, which
    // must not allocate.
    std::array<VibratorBridge::Handle, 4> held_{};
    int count_ = 0;
};

}  // namespace

VibratorBridge& VibrationManager::bridge() {
    if (!bridge_) {
#ifdef __EMSCRIPTEN__
        static std::shared_ptr<VibratorBridge> platform = std::make_shared<WebVibratorBridge>();
#else
        static std::shared_ptr<VibratorBridge> platform = std::make_shared<SdlVibratorBridge>();
#endif
        bridge_ = platform;
    }
    return *bridge_;
}

void VibrationManager::Play(float seconds) {
    if (!UserVibrationOn()) return;
    if (state.IsMain(State_LockOut)) return;
    if (zk::Log::devMode()) return;
    state.SetMain(State_LockOut);
    if (seconds < 0.0f) {
        try {
            bridge().DefaultVibration();
        } catch (const std::exception& e) {
            zk::Log::Error(std::string("[VibrationManager.Play] ") + e.what());
        }
    }
    PlayAndroid(seconds);
}

void VibrationManager::PlayAndroid(float seconds) {
    VibratorBridge& b = bridge();
    try {
        Handles handles(b);
        const auto activity = handles.Keep(b.CurrentActivity());
        const auto vibrator = handles.Keep(b.GetSystemService(activity, "vibrator"));
        if (!vibrator) return;
        if (!b.HasVibrator(vibrator)) return;
        const int sdk = b.SdkInt();
        const auto ms = static_cast<std::int64_t>(seconds * 1000.0f);  // truncates toward zero
        if (sdk >= VibratorBridge::kOneShotApiLevel) {
            const int amplitude = b.DefaultAmplitude();
            const auto effect = handles.Keep(b.CreateOneShot(ms, amplitude));
            b.VibrateEffect(vibrator, effect);
        } else {
            b.VibrateMilliseconds(vibrator, ms);
        }
    } catch (const std::exception& e) {
        zk::Log::Error(std::string("[VibrationManager.Play] ") + e.what());
    }
}

void VibrationManager::Update() {
    if (!state.IsMain(State_LockOut)) return;
    state.AddTime(zk::Time::unscaledDeltaTime());
    if (state.time() > kLockOutSeconds) state.SetMain(State_Ready);
}

}  // namespace zarvik
