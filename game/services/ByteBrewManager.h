#pragma once
// Second analytics service; events queue until its SDK has initialised.
#include "engine/core/GameObject.h"

namespace zarvik {

class ByteBrewManager : public zk::Component {
    ZK_COMPONENT(ByteBrewManager, zk::Component)
public:
    void Initialize();
    void OnStartLevel(int level);
    void OnClearLevel(int level);
    int queuedEvents() const { return queued_; }

private:
    int queued_ = 0;
};

}  // namespace zarvik
