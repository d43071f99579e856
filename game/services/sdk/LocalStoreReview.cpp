/*
 * Runs a review in two steps that answer through posted callbacks: a request yields a numbered
 * ReviewInfo, and a launch with it opens the dialog and holds its callback in pending_ until
 * Finish. One dialog can be open at a time; a launch without info or during an open one reports
 * Failed.
 */
#include "game/services/sdk/LocalStoreReview.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace zarvik {

void LocalStoreReview::RequestReviewFlow(RequestCallback done) {
    bool available = settings_.storeAvailable;
    int flow = nextFlow_++;
    scope_.Post(
        [available, flow, cb = std::move(done)] {
            if (!available) {
                cb(ReviewError::StoreUnavailable, nullptr);
                return;
            }
            auto info = std::make_shared<ReviewInfo>();
            info->flowId = flow;
            cb(ReviewError::NoError, info);
        },
        settings_.requestSeconds);
}

void LocalStoreReview::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchCallback done) {
    if (!info || dialogOpen_) {
        scope_.Post([cb = std::move(done)] { cb(ReviewError::Failed); });
        return;
    }
    dialogOpen_ = true;
    openFlow_ = info->flowId;
    pending_ = std::move(done);
    if (zk::Application::headless() && settings_.headlessCloseAfterSeconds >= 0) {
        int flow = openFlow_;
        scope_.Post(
            [this, flow] {
                // Keeps an old timer from closing a newer dialog: if flow 1 has ended and flow 2
                // is open, the numbers differ and nothing happens.
                if (dialogOpen_ && openFlow_ == flow) Finish(0);
            },
            settings_.headlessCloseAfterSeconds);
    }
}

void LocalStoreReview::Finish(int stars) {
    // A repeated call is ignored, so one launch is reported once.
    if (!dialogOpen_) return;
    dialogOpen_ = false;
    lastRating_ = stars;
    zk::Log::Info(stars > 0 ? "[LocalStoreReview] rated " + std::to_string(stars) + " stars"
                            : std::string("[LocalStoreReview] closed without a rating"));
    // Reported on a later frame, as the store's own flow does.
    scope_.Post([cb = std::move(pending_)] {
        if (cb) cb(ReviewError::NoError);
    });
    pending_ = nullptr;
}

}  // namespace zarvik
