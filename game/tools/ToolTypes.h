#pragma once
// Registers the authoring tools' component types for scene files.
namespace zarvik {
void RegisterToolTypes();
}  // namespace zarvik
