#pragma once
// The panel shown two seconds into a won level.
#include "game/ui/UiPanel.h"

namespace zarvik {

class UiClearLevel : public UiPanel {
    ZK_COMPONENT(UiClearLevel, UiPanel)
};

}  // namespace zarvik
