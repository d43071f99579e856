#pragma once
// Base of the per-level gimmick scripts; the level calls both operations.
#include "engine/core/Component.h"

namespace zarvik {

class LevelScript : public zk::Component {
    ZK_COMPONENT(LevelScript, zk::Component)
public:
    /// Once, when the level starts.
    virtual void StartLevel() {}
    /// Every frame, after all frame updates.
    virtual void ManualLateUpdate() {}
    /// Where the player must go to win, for levels won by getting somewhere
    /// (the bot heads there); null when the enemies are the goal.
    virtual zk::Transform* Destination() const { return nullptr; }
};

}  // namespace zarvik
