#pragma once
// Browser vibration: navigator.vibrate(), which phones' browsers honour and
// desktop browsers ignore. It takes a duration only, so the bridge reports an
// API level below one-shot effects and the manager sends plain durations.
#include "game/audio/VibratorBridge.h"

namespace zarvik {

class WebVibratorBridge : public VibratorBridge {
public:
    Handle CurrentActivity() override { return kActivity; }
    Handle GetSystemService(Handle activity, std::string_view name) override;
    bool HasVibrator(Handle vibrator) override;
    int SdkInt() override { return kOneShotApiLevel - 1; }
    int DefaultAmplitude() override { return -1; }
    Handle CreateOneShot(std::int64_t milliseconds, int amplitude) override;
    void VibrateEffect(Handle vibrator, Handle effect) override;
    void VibrateMilliseconds(Handle vibrator, std::int64_t milliseconds) override;
    void Release(Handle) override {}
    void DefaultVibration() override;

private:
    static constexpr Handle kActivity = 1;
    static constexpr Handle kVibrator = 2;
};

}  // namespace zarvik
