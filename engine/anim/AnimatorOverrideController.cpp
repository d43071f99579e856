/*
 * Swaps clip names by slot through a linear list, one step deep: a replacement isn't resolved
 * again.
 */
#include "engine/anim/AnimatorOverrideController.h"

namespace zk {

const std::string& AnimatorOverrideController::Resolve(const std::string& slot) const {
    for (const ClipOverride& o : clips)
        if (o.original == slot) return o.replacement;
    // Refers to the caller's own string, so the result lives only as long as `slot`.
    return slot;
}

void AnimatorOverrideController::Set(const std::string& slot, const std::string& replacement) {
    for (ClipOverride& o : clips)
        if (o.original == slot) {
            o.replacement = replacement;
            return;
        }
    clips.push_back({slot, replacement});
}

}  // namespace zk
