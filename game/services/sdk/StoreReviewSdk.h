#pragma once
// What the game needs of the store's in-app review: request a review flow,
// then launch it; both complete later on the frame thread with an error code.
// LocalStoreReview implements it with an in-game dialog.
#include <functional>
#include <memory>

namespace zarvik {

enum class ReviewError { NoError, StoreUnavailable, Failed };

/// Handed from a successful request to the launch; opaque to the game.
struct ReviewInfo {
    int flowId = 0;
};

class StoreReviewSdk {
public:
    using RequestCallback = std::function<void(ReviewError, std::shared_ptr<ReviewInfo>)>;
    using LaunchCallback = std::function<void(ReviewError)>;
    virtual ~StoreReviewSdk() = default;
    virtual void RequestReviewFlow(RequestCallback done) = 0;
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchCallback done) = 0;
};

}  // namespace zarvik
