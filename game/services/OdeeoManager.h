#pragma once
// Audio icon ads; needs the advertising id before it can initialise.
#include <string>

#include "engine/core/GameObject.h"

namespace zarvik {

class OdeeoManager : public zk::Component {
    ZK_COMPONENT(OdeeoManager, zk::Component)
public:
    void Initialize(const std::string& advertisingId);
    void PlayIconAd();
    int iconAdRequests() const { return iconAdRequests_; }

private:
    bool initialized_ = false;
    int iconAdRequests_ = 0;
};

}  // namespace zarvik
