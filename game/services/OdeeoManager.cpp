#include "game/services/OdeeoManager.h"

namespace zarvik {

void OdeeoManager::Initialize(const std::string& advertisingId) {
    if (!advertisingId.empty()) initialized_ = true;
}
void OdeeoManager::PlayIconAd() {
    ++iconAdRequests_;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(OdeeoManager)
}  // namespace zarvik
