#include "game/services/ReviewManager.h"

#include "engine/core/Log.h"

namespace zarvik {

void ReviewManager::OpenReview() {
    // No store: the request fails at once.
    opened = false;
    zk::Log::Editor("[ReviewManager.OpenReview] review request failed");
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ReviewManager)
}  // namespace zarvik
