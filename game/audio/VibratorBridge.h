#pragma once
// The platform side of a vibration pulse, shaped like the calls a phone's
// runtime offers (the running activity, its "vibrator" service, the OS API
// level, one-shot effects with an amplitude), so the manager's sequence is the
// same on every platform and can be checked in tests. Objects are opaque
// handles, 0 meaning none; the manager releases every handle it obtained. A
// failing call throws VibratorBridgeError, which the manager catches and logs.
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zarvik {

class VibratorBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VibratorBridge {
public:
    using Handle = std::uint64_t;
    /// The API level from which one-shot effects exist.
    static constexpr int kOneShotApiLevel = 26;

    virtual ~VibratorBridge() = default;

    /// The running activity ("currentActivity" of the player class).
    virtual Handle CurrentActivity() = 0;
    /// "getSystemService"(name) on the activity; 0 when there is no such service.
    virtual Handle GetSystemService(Handle activity, std::string_view name) = 0;
    /// "hasVibrator" on the vibrator service.
    virtual bool HasVibrator(Handle vibrator) = 0;
    /// "SDK_INT" of "android.os.Build$VERSION".
    virtual int SdkInt() = 0;
    /// "DEFAULT_AMPLITUDE" of "android.os.VibrationEffect".
    virtual int DefaultAmplitude() = 0;
    /// "createOneShot"(milliseconds, amplitude) of "android.os.VibrationEffect".
    virtual Handle CreateOneShot(std::int64_t milliseconds, int amplitude) = 0;
    /// "vibrate"(effect), API level 26 and above.
    virtual void VibrateEffect(Handle vibrator, Handle effect) = 0;
    /// "vibrate"(milliseconds), below API level 26.
    virtual void VibrateMilliseconds(Handle vibrator, std::int64_t milliseconds) = 0;
    virtual void Release(Handle object) = 0;
    /// The platform's stock vibration, for a negative duration.
    virtual void DefaultVibration() = 0;
};

}  // namespace zarvik
