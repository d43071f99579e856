#pragma once
// What the local ad-mediation SDK puts on screen, above the game and the HUD:
// the full-screen interstitial (or rewarded) ad with its countdown and, once
// the countdown ends, a close button; the banner strip at the bottom centre;
// and the mediation debugger listing the ad units and their states. Reads the
// SDK's state each frame and hands the player's clicks back to it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class GameObject;
class Text;
}  // namespace zk

namespace zarvik {

class LocalAdMediation;

class LocalAdScreen : public zk::Component {
    ZK_COMPONENT(LocalAdScreen, zk::Component)
public:
    /// Builds the overlay under this object; the SDK must outlive it.
    void Bind(LocalAdMediation* sdk);
    void Update() override;

    zk::GameObject* interstitial() const;
    zk::GameObject* closeButton() const;
    zk::GameObject* banner() const;
    zk::GameObject* debugger() const;

private:
    LocalAdMediation* sdk_ = nullptr;
    zk::Ref<zk::GameObject> interstitial_, closeButton_, banner_, debugger_;
    zk::Ref<zk::Text> countdown_, creative_, bannerText_, debuggerText_;
};

}  // namespace zarvik
