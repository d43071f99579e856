#pragma once
// First analytics service. Until its SDK reports ready every event stays
// queued in order; the local SDK arrives with the services work.
#include <string>

#include "engine/core/GameObject.h"

namespace zarvik {

class FirebaseManager : public zk::Component {
    ZK_COMPONENT(FirebaseManager, zk::Component)
public:
    int playTime = 0;  // whole seconds of play, over all runs
    bool playingAd = false;

    void Initialize();
    void OnCreateUser(const std::string& abTest1, const std::string& abTest2,
                      const std::string& abTest3);
    void OnStartLevel(int level);
    void OnClearLevel(int level);
    /// Frames per second measured over recent frames.
    float fps() const { return fps_; }

    /// Events waiting for the SDK.
    int queuedEvents() const { return queued_; }

private:
    float fps_ = 60.0f;
    int queued_ = 0;
};

}  // namespace zarvik
