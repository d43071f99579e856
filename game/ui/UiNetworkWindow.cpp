#include "game/ui/UiNetworkWindow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Image.h"

namespace zarvik {

void UiNetworkWindow::Init() {
    if (root) root->SetActive(false);
}

void UiNetworkWindow::Open() {
    opened_ = true;
    if (root) root->SetActive(true);
    clock_ = 0;
    openFrame_ = zk::Time::frameCount();
    running_ = Step();
}

bool UiNetworkWindow::Step() {
    if (zk::NetworkReachability::reachable()) {
        if (root) root->SetActive(false);
        opened_ = false;
        return false;
    }
    constexpr float kTwoPi = 6.28318530718f;
    bool visible = std::sin(clock_ * kTwoPi / 3.0f) > -0.995f;
    if (icon && icon->gameObject().activeSelf() != visible) icon->gameObject().SetActive(visible);
    clock_ += zk::Time::unscaledDeltaTime();
    return true;
}

void UiNetworkWindow::Update() {
    // Open() took the first step; later steps come once per frame.
    if (running_ && opened_ && zk::Time::frameCount() != openFrame_) running_ = Step();
}

void UiNetworkWindow::OnDisable() {
    // A routine dies with its object's activity, as the window's would.
    running_ = false;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(UiNetworkWindow)
}  // namespace zarvik
