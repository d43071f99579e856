#pragma once
// The store review prompt: OpenReview starts the request-then-launch flow and
// `opened` stays true until it has ended, successfully or not, so that the app
// driver can wait for it. A failed request ends the flow quietly.
#include <memory>

#include "engine/core/Component.h"
#include "game/services/sdk/StoreReviewSdk.h"

namespace zarvik {

class ReviewManager : public zk::Component {
    ZK_COMPONENT(ReviewManager, zk::Component)
public:
    bool opened = false;

    ReviewManager();
    ~ReviewManager() override;

    void OpenReview();

    void Update() override;
    void OnDestroy() override;

    StoreReviewSdk* sdk() const { return sdk_.get(); }
    void SetSdk(std::unique_ptr<StoreReviewSdk> sdk);

private:
    void EnsureSdk();
    std::unique_ptr<StoreReviewSdk> sdk_;
};

}  // namespace zarvik
