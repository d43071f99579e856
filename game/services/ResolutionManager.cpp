#include "game/services/ResolutionManager.h"

namespace zarvik {

void ResolutionManager::Initialize() {}
void ResolutionManager::UpdateResolution(float) {}

}  // namespace zarvik
