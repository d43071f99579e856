/*
 * Shows the user's level index as a label when a level starts, and hides the label at index 0.
 */
#include "game/ui/UiLevelText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"

namespace zarvik {

void UiLevelText::StartLevel() {
    // Without a user record the index counts as 0, so the label hides.
    int index = Registries::user ? Registries::user->level : 0;
    SetShown(index != 0);
    if (index != 0) SetLevel(index);
}

void UiLevelText::SetShown(bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

void UiLevelText::SetLevel(int levelIndex) {
    if (text) text->SetText(Label(levelIndex));
}

ZK_COMPONENT_IMPL(UiLevelText)

}  // namespace zarvik
