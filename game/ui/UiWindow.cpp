/*
 * The root is hidden on enable; the coroutine shows it, yields until the close button reports a
 * click, then hides it again.
 */
#include "game/ui/UiWindow.h"

#include "engine/core/GameObject.h"
#include "game/ui/UiButton.h"

namespace zarvik {

void UiWindow::OnEnable() {
    if (root) root->gameObject().SetActive(false);
}

Routine UiWindow::CoOpen() {
    if (root) root->gameObject().SetActive(true);
    while (!closeButton || !closeButton->justClicked) co_yield nullptr;
    if (root) root->gameObject().SetActive(false);
}

ZK_COMPONENT_IMPL(UiWindow)

}  // namespace zarvik
