/*
 * Runs the store's review flow as two chained callbacks: the request yields a ReviewInfo, and
 * launching with it shows the prompt. opened is raised in OpenReview and lowered by whichever
 * callback ends the flow, so Update has to keep pumping callbacks meanwhile.
 */
#include "game/services/ReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/Registries.h"
#include "game/app/RunReport.h"
#include "game/app/UserData.h"
#include "game/services/sdk/LocalReviewDialog.h"
#include "game/services/sdk/LocalStoreReview.h"
#include "game/services/sdk/SdkCallbacks.h"
#include "game/services/sdk/ServiceConfig.h"

namespace zarvik {

ReviewManager::ReviewManager() = default;
ReviewManager::~ReviewManager() = default;

void ReviewManager::SetSdk(std::unique_ptr<StoreReviewSdk> sdk) {
    sdk_ = std::move(sdk);
}

// An SDK set earlier is kept, so SetSdk has to come before the first OpenReview to replace the
// local one. The dialog is made only when this object is in a world.
void ReviewManager::EnsureSdk() {
    if (sdk_) return;
    auto local = std::make_unique<LocalStoreReview>(ServiceConfig::Get().review);
    if (world()) {
        zk::GameObject* dialog = world()->CreateGameObject("ReviewDialog", &transform());
        dialog->AddComponent<LocalReviewDialog>()->Bind(local.get());
    }
    sdk_ = std::move(local);
}

void ReviewManager::OpenReview() {
    zk::Log::Editor("[ReviewManager.OpenReview]");
    EnsureSdk();
    // The flow's steps arrive as the store's callbacks, each on a later frame.
    opened = true;
    RunReport::Get().Note("review requested", Registries::user ? Registries::user->level : -1,
                          SdkCallbacks::Now());
    // The callbacks hold a Ref and test it, since the component may be gone when they run.
    zk::Ref<ReviewManager> self(this);
    sdk_->RequestReviewFlow([self](ReviewError error, std::shared_ptr<ReviewInfo> info) {
        if (!self) return;
        if (error != ReviewError::NoError) {
            self->opened = false;
            return;
        }
        // The launch result is ignored: opened falls either way.
        self->sdk_->LaunchReviewFlow(std::move(info), [self](ReviewError) {
            if (self) self->opened = false;
        });
    });
}

void ReviewManager::Update() {
    SdkCallbacks::Pump();
}

void ReviewManager::OnDestroy() {
    sdk_.reset();
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ReviewManager)
}  // namespace zarvik
