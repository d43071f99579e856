#pragma once
// Desktop vibration: the rumble of the first connected game controller that
// has one. With no such controller the "vibrator" reports that it has no
// vibrator, so pulses end quietly. Reports the one-shot API level, so the
// amplitude is honoured (the default amplitude is 3/4 of full strength).
#include <SDL.h>

#include <unordered_map>

#include "game/audio/VibratorBridge.h"

namespace zarvik {

class SdlVibratorBridge : public VibratorBridge {
public:
    ~SdlVibratorBridge() override;

    Handle CurrentActivity() override { return kActivity; }
    Handle GetSystemService(Handle activity, std::string_view name) override;
    bool HasVibrator(Handle vibrator) override;
    int SdkInt() override { return kOneShotApiLevel; }
    int DefaultAmplitude() override { return -1; }
    Handle CreateOneShot(std::int64_t milliseconds, int amplitude) override;
    void VibrateEffect(Handle vibrator, Handle effect) override;
    void VibrateMilliseconds(Handle vibrator, std::int64_t milliseconds) override;
    void Release(Handle object) override;
    void DefaultVibration() override;

private:
    static constexpr Handle kActivity = 1;
    static constexpr Handle kVibrator = 2;
    struct OneShot {
        std::int64_t milliseconds;
        int amplitude;
    };

    SDL_GameController* Controller();
    void Rumble(std::int64_t milliseconds, int amplitude);

    bool sdlReady_ = false;
    SDL_GameController* controller_ = nullptr;
    std::unordered_map<Handle, OneShot> effects_;
    Handle nextEffect_ = 100;
};

}  // namespace zarvik
