#pragma once
// The in-game stand-in for the store's review sheet: a panel with five stars
// and a close button over a dimmed screen, shown while the local store's
// launch is open. A star or the close button ends the flow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class GameObject;
}

namespace zarvik {

class LocalStoreReview;

class LocalReviewDialog : public zk::Component {
    ZK_COMPONENT(LocalReviewDialog, zk::Component)
public:
    void Bind(LocalStoreReview* sdk);
    void Update() override;

    zk::GameObject* panel() const;
    zk::GameObject* star(int index) const;  // 0..4
    zk::GameObject* closeButton() const;

private:
    LocalStoreReview* sdk_ = nullptr;
    zk::Ref<zk::GameObject> root_, close_;
    std::vector<zk::Ref<zk::GameObject>> stars_;
};

}  // namespace zarvik
