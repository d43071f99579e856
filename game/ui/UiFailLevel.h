#pragma once
// The panel shown one second into a lost level when an interstitial is due.
#include "game/ui/UiPanel.h"

namespace zarvik {

class UiFailLevel : public UiPanel {
    ZK_COMPONENT(UiFailLevel, UiPanel)
};

}  // namespace zarvik
