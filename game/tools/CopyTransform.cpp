/*
 * Walks two transform trees in step from the top, skipping children without a partner.
 */
#include "game/tools/CopyTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace zarvik {

ZK_COMPONENT_IMPL(CopyTransform)

void CopyTransform::Copy() {
    if (fromParent && toParent) CopyRecursive(fromParent.get(), toParent.get());
}

void CopyTransform::CopyRecursive(const zk::Transform* from, zk::Transform* to) {
    if (!from || !to) return;
    // World values, so a parent must be set before its children: moving it afterwards would carry
    // them off.
    to->SetPositionAndRotation(from->position(), from->rotation());
    to->SetLocalScale(from->localScale());
    const int n = std::min(from->childCount(), to->childCount());
    for (int i = 0; i < n; ++i) CopyRecursive(from->GetChild(i), to->GetChild(i));
}

}  // namespace zarvik
