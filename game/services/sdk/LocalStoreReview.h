#pragma once
// The store's in-app review as a local service. The request succeeds after a
// short delay, or fails on a device without the store (a setting); the launch
// opens an in-game dialog with five stars and a close button (LocalReviewDialog)
// and completes once the player rates or closes it. A headless run closes the
// dialog itself after a while. The game never learns the rating, as with a
// real store; the dialog keeps it only for the log.
#include "game/services/sdk/CallbackScope.h"
#include "game/services/sdk/ServiceConfig.h"
#include "game/services/sdk/StoreReviewSdk.h"

namespace zarvik {

class LocalStoreReview final : public StoreReviewSdk {
public:
    explicit LocalStoreReview(ServiceConfig::Review settings) : settings_(settings) {}
    void RequestReviewFlow(RequestCallback done) override;
    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchCallback done) override;

    // --- for the dialog and tests ---
    bool dialogOpen() const { return dialogOpen_; }
    /// The player picked a rating (1..5) or closed the dialog (0).
    void Finish(int stars);
    int lastRating() const { return lastRating_; }

private:
    ServiceConfig::Review settings_;
    CallbackScope scope_;
    bool dialogOpen_ = false;
    int lastRating_ = -1;
    int nextFlow_ = 1;
    int openFlow_ = 0;
    LaunchCallback pending_;
};

}  // namespace zarvik
