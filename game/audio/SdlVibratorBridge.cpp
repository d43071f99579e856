/*
 * Plays vibration requests as rumble on a game controller through SDL. GetSystemService must
 * succeed first, because it starts SDL's controller subsystem and hands out the vibrator handle
 * the other calls check. CreateOneShot only stores an effect; VibrateEffect looks it up and passes
 * it to Rumble, where all vibration ends up.
 */
#include "game/audio/SdlVibratorBridge.h"

#include <algorithm>
#include <string>

namespace zarvik {

SdlVibratorBridge::~SdlVibratorBridge() {
    // The controller is closed before the subsystem it belongs to is shut down.
    if (controller_) SDL_GameControllerClose(controller_);
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlVibratorBridge::Handle SdlVibratorBridge::GetSystemService(Handle activity,
                                                              std::string_view name) {
    if (activity != kActivity || name != "vibrator") return 0;
    if (!sdlReady_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            throw VibratorBridgeError(std::string("SDL game controllers: ") + SDL_GetError());
        }
        sdlReady_ = true;
    }
    return kVibrator;
}

SDL_GameController* SdlVibratorBridge::Controller() {
    // The open controller is reused while it stays attached; once unplugged it is closed and the
    // list is searched again.
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            break;
        }
        // Controllers without rumble are closed again, so at most one is held open.
        if (c) SDL_GameControllerClose(c);
    }
    return controller_;
}

bool SdlVibratorBridge::HasVibrator(Handle vibrator) {
    return vibrator == kVibrator && Controller() != nullptr;
}

SdlVibratorBridge::Handle SdlVibratorBridge::CreateOneShot(std::int64_t milliseconds,
                                                           int amplitude) {
    // Same rules as a phone's one-shot effect.
    if (milliseconds <= 0) throw VibratorBridgeError("timing must be positive");
    if (amplitude != -1 && (amplitude < 1 || amplitude > 255)) {
        throw VibratorBridgeError("amplitude must be -1 or between 1 and 255");
    }
    // Effect handles count up from 100, clear of the activity handle 1 and the vibrator handle 2.
    // An entry stays in the map, and can be played again, until Release.
    Handle h = nextEffect_++;
    effects_[h] = OneShot{milliseconds, amplitude};
    return h;
}

void SdlVibratorBridge::Rumble(std::int64_t milliseconds, int amplitude) {
    SDL_GameController* c = Controller();
    if (!c || milliseconds <= 0) return;
    // Multiplying by 257 spreads 1..255 over the 16-bit range: 1 gives 257 and 255 gives 65535. A
    // negative amplitude means the default strength.
    const Uint16 strength = amplitude < 0 ? Uint16(0xC000) : Uint16(amplitude * 257);
    // Capping at 10000 ms before the cast also keeps a large 64-bit duration from wrapping in 32
    // bits.
    const Uint32 ms = Uint32(std::min<std::int64_t>(milliseconds, 10000));
    if (SDL_GameControllerRumble(c, strength, strength, ms) != 0) {
        throw VibratorBridgeError(std::string("rumble: ") + SDL_GetError());
    }
}

void SdlVibratorBridge::VibrateEffect(Handle vibrator, Handle effect) {
    auto it = effects_.find(effect);
    if (vibrator != kVibrator || it == effects_.end()) throw VibratorBridgeError("no such effect");
    Rumble(it->second.milliseconds, it->second.amplitude);
}

void SdlVibratorBridge::VibrateMilliseconds(Handle vibrator, std::int64_t milliseconds) {
    if (vibrator != kVibrator) throw VibratorBridgeError("no such vibrator");
    Rumble(milliseconds, -1);
}

void SdlVibratorBridge::Release(Handle object) {
    // Erasing a handle that is not in the map does nothing, so the activity and vibrator handles
    // may be passed too.
    effects_.erase(object);
}

void SdlVibratorBridge::DefaultVibration() {
    // May be called first: the lookup starts the subsystem if it is not yet running.
    if (sdlReady_ || GetSystemService(kActivity, "vibrator")) Rumble(400, -1);
}

}  // namespace zarvik
