#include "game/services/ByteBrewManager.h"

namespace zarvik {

void ByteBrewManager::Initialize() {}
void ByteBrewManager::OnStartLevel(int) {
    ++queued_;
}
void ByteBrewManager::OnClearLevel(int) {
    ++queued_;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ByteBrewManager)
}  // namespace zarvik
