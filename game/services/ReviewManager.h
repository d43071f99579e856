#pragma once
// Store review prompt. On a device without the store the request fails and
// `opened` falls back to false, so the app driver never waits on it.
#include "engine/core/GameObject.h"

namespace zarvik {

class ReviewManager : public zk::Component {
    ZK_COMPONENT(ReviewManager, zk::Component)
public:
    bool opened = false;
    void OpenReview();
};

}  // namespace zarvik
