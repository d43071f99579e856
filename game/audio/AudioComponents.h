#pragma once
// zarvik_audio: the game's sound (ZarvikSoundManager over SoundManager's
// channels) and vibration (VibrationManager over a VibratorBridge). Needs the
// engine's audio module for clips and sources, the core for components and
// time, the app spine for the user record and state timers, and SDL2 for
// controller rumble on desktop.
namespace zarvik {

/// Registers the module's component types for scene files; call once at start-up.
void RegisterAudioComponents();

}  // namespace zarvik
