#include "game/services/MaxSdkManager.h"

#include "engine/core/Log.h"
#include "game/services/FirebaseManager.h"

namespace zarvik {

void MaxSdkManager::Initialize(FirebaseManager* firebaseManager) {
    firebaseManager_ = firebaseManager;
    zk::Log::Editor("[MaxSdkManager.Initialize]");
}
void MaxSdkManager::CreateBanner() {
    hasCreateBanner = true;
}
void MaxSdkManager::ShowBanner() {
    hasShowBanner = true;
}
void MaxSdkManager::LoadInterstitial() {}
void MaxSdkManager::LoadRewarded() {}
void MaxSdkManager::PlayInterstitial() {
    if (!isReadyInterstitial()) {
        zk::Log::Error("[MaxSdkManager.PlayInterstitial] isReadyInterstitial = false");
        return;
    }
    playingInterstitial = true;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(MaxSdkManager)
}  // namespace zarvik
