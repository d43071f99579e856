#pragma once
// The icon of the local audio-ad SDK's icon placement: a round "AD" badge
// drawn in the placement's corner at its offsets (canvas units of the
// 1080 x 1920 layout) while its ad plays, with a bar along its bottom showing
// how far the jingle is. A click on it does nothing, as on the real icon while
// the audio runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class GameObject;
class RectTransform;
}  // namespace zk

namespace zarvik {

class LocalAudioAds;

class LocalAudioAdIcon : public zk::Component {
    ZK_COMPONENT(LocalAudioAdIcon, zk::Component)
public:
    void Bind(LocalAudioAds* sdk, std::string placementId);
    void Update() override;

    zk::GameObject* icon() const;

private:
    LocalAudioAds* sdk_ = nullptr;
    std::string placementId_;
    zk::Ref<zk::GameObject> icon_;
    zk::Ref<zk::RectTransform> progress_;
};

}  // namespace zarvik
