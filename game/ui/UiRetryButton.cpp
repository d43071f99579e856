/*
 * Registers the retry button, which adds a stored root to UiButton.
 */
#include "game/ui/UiRetryButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace zarvik {
ZK_COMPONENT_IMPL(UiRetryButton)
}  // namespace zarvik
