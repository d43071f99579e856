#pragma once
// Ad mediation. Without a mediation SDK that initialises, no ad is ever
// ready: loads and plays are refused and nothing waits on them.
#include "engine/core/GameObject.h"

namespace zarvik {

class FirebaseManager;

class MaxSdkManager : public zk::Component {
    ZK_COMPONENT(MaxSdkManager, zk::Component)
public:
    bool hasCreateBanner = false;
    bool hasShowBanner = false;
    bool playingInterstitial = false;
    int interstitialReadyCount = 0;

    void Initialize(FirebaseManager* firebaseManager);
    void CreateBanner();
    void ShowBanner();
    void LoadInterstitial();
    void LoadRewarded();
    void PlayInterstitial();
    bool isReadyInterstitial() const { return false; }

private:
    zk::Ref<FirebaseManager> firebaseManager_;
};

}  // namespace zarvik
