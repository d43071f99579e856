/*
 * Runs a one-second coroutine, stepped by Update, that ends by deactivating the object.
 */
#include "game/ui/UiDamage.h"

#include "game/effects/Tween.h"

namespace zarvik {

void UiDamage::SetDamage(const zk::Vector3&, float) {
    // Drops any running life, so a repeated call starts the second over.
    co_.reset();
    co_.emplace(CoLife(), false);
}

Routine UiDamage::CoLife() {
    co_yield Tween::CoRun(1.0f, nullptr, false);
    gameObject().SetActive(false);
}

void UiDamage::Update() {
    if (co_ && !co_->MoveNext()) co_.reset();
}

ZK_COMPONENT_IMPL(UiDamage)

}  // namespace zarvik
