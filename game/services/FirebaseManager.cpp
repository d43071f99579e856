#include "game/services/FirebaseManager.h"

namespace zarvik {

void FirebaseManager::Initialize() {}
void FirebaseManager::OnCreateUser(const std::string&, const std::string&, const std::string&) {
    ++queued_;
}
void FirebaseManager::OnStartLevel(int) {
    ++queued_;
}
void FirebaseManager::OnClearLevel(int) {
    ++queued_;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(FirebaseManager)
}  // namespace zarvik
