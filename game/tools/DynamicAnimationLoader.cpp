/*
 * Checks the clip name, puts the clip into the animator's overrides and starts the fade; without
 * an animator it returns false and logs nothing.
 */
#include "game/tools/DynamicAnimationLoader.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zarvik {

ZK_COMPONENT_IMPL(DynamicAnimationLoader)

bool DynamicAnimationLoader::Play(const std::string& animationName, float) {
    if (!animator) return false;
    if (!zk::Assets::IsSafeName(animationName) ||
        !zk::Assets::Exists<zk::AnimationClip>(animationName)) {
        zk::Log::Error("[DynamicAnimationLoader.Play] AnimationClipが見つかりません。");
        return false;
    }
    // Built from the current overrides so that slots other than "Default" keep their clips.
    auto overrides = std::make_shared<zk::AnimatorOverrideController>(animator->currentOverrides());
    overrides->Set("Default", animationName);
    animator->SetOverrideController(overrides);
    animator->CrossFadeInFixedTime(animationName, kFadeSeconds);
    return true;
}

}  // namespace zarvik
