#pragma once
namespace zarvik {
/// Registers InputManager and InputRecorder.
void RegisterInputTypes();
}  // namespace zarvik
