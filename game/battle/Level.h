#pragma once
// Base of every level: the result flags the app driver polls.
#include "engine/core/Component.h"

namespace zarvik {

class Level : public zk::Component {
    ZK_COMPONENT(Level, zk::Component)
public:
    // Not serialised: a level starts without a result.
    bool cleared = false;
    bool failed = false;
    bool retry = false;

    /// True while the level has no result yet.
    bool loop() const { return !cleared && !failed && !retry; }
    virtual void StartLevel() {}
};

}  // namespace zarvik
