#include "game/battle/ZarvikLevel.h"

namespace zarvik {

void ZarvikLevel::StartLevel() {
    gameObject().SetActive(true);
    script_ = gameObject().GetComponent<LevelScript>();
    if (script_) script_->StartLevel();
}

void ZarvikLevel::LateUpdate() {
    if (script_) script_->ManualLateUpdate();
}

void ZarvikLevel::OnDestroy() {
    ui = nullptr;
    script_ = nullptr;
}

}  // namespace zarvik

namespace zarvik {
ZK_COMPONENT_IMPL(ZarvikLevel)
}  // namespace zarvik
