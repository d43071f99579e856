#pragma once
// The user's sound and vibration switches (Main.user). Without a user record
// (tools, tests of other modules) both read as on, the record's own defaults.
namespace zarvik {

bool UserSoundOn();
bool UserVibrationOn();

}  // namespace zarvik
