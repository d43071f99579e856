/*
 * Turns the manager's vibration calls into navigator.vibrate, with fixed numbers standing in for
 * object handles. Durations and the default vibration both go through Vibrate, which limits the
 * length and waits for a user tap. The one-shot calls throw, because the API level reported by
 * SdkInt keeps the manager off that path.
 */
#include "game/audio/WebVibratorBridge.h"

#include <emscripten.h>

#include <algorithm>

namespace zarvik {

namespace {
// Browsers refuse (and complain on the console) before the first tap.
void Vibrate(std::int64_t milliseconds) {
    // The upper limit also makes the narrowing to int lossless; 25000 becomes 10000.
    const int ms = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 1, 10000));
    EM_ASM(
        {
            const tapped = !navigator.userActivation || navigator.userActivation.hasBeenActive;
            if (navigator.vibrate && tapped) navigator.vibrate($0);
        },
        ms);
}
}  // namespace

WebVibratorBridge::Handle WebVibratorBridge::GetSystemService(Handle activity,
                                                              std::string_view name) {
    return activity == kActivity && name == "vibrator" ? kVibrator : 0;
}

bool WebVibratorBridge::HasVibrator(Handle vibrator) {
    return vibrator == kVibrator && EM_ASM_INT({ return navigator.vibrate ? 1 : 0; }) != 0;
}

WebVibratorBridge::Handle WebVibratorBridge::CreateOneShot(std::int64_t, int) {
    throw VibratorBridgeError("the browser has no one-shot effects");
}

void WebVibratorBridge::VibrateEffect(Handle, Handle) {
    throw VibratorBridgeError("the browser has no one-shot effects");
}

void WebVibratorBridge::VibrateMilliseconds(Handle vibrator, std::int64_t milliseconds) {
    if (vibrator != kVibrator) throw VibratorBridgeError("no such vibrator");
    // After a default vibration the manager still sends its negative duration here. Unfiltered,
    // the clamp would make that a 1 ms pulse replacing the one just started.
    if (milliseconds > 0) Vibrate(milliseconds);
}

void WebVibratorBridge::DefaultVibration() {
    Vibrate(400);
}

}  // namespace zarvik
