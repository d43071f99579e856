/*
 * Picks effect clips by name prefix and hands them to SoundManager, which owns the channels. Both
 * PlaySe forms test the user's switch first, and the named form also records its name in
 * justPlaySeNames until LateUpdate clears the list.
 */
#include "game/audio/ZarvikSoundManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/audio/UserSwitches.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ZarvikSoundManager)

void ZarvikSoundManager::Initialize() {
    if (sound) sound->Initialize();
}

void ZarvikSoundManager::PlaySe(std::string_view seName, float volume, float pitch,
                                float startTime) {
    if (!UserSoundOn()) return;
    // Whole names are compared, so two different prefixes of one clip can both play in a frame.
    if (std::find(justPlaySeNames.begin(), justPlaySeNames.end(), seName) !=
        justPlaySeNames.end()) {
        return;
    }
    // Marked even when nothing matches, so a missing name is looked up once a frame.
    justPlaySeNames.emplace_back(seName);

    int count = 0;
    for (const auto& clip : clips) {
        // Keeps the write below inside tmpClips.
        if (count == kMaxVariants) break;
        if (clip.ptr && clip.ptr->name().starts_with(seName))
            tmpClips[std::size_t(count++)] = clip.ptr;
    }
    if (count == 0) return;
    // Only the first count entries belong to this request; later ones may remain from an earlier
    // name.
    const auto& chosen = tmpClips[std::size_t(zk::Random::Range(0, count))];
    if (sound) sound->PlaySe(chosen, volume, pitch, startTime);
}

void ZarvikSoundManager::PlaySe(const std::shared_ptr<zk::AudioClip>& se, float volume, float pitch,
                                float startTime) {
    if (!UserSoundOn()) return;
    if (sound) sound->PlaySe(se, volume, pitch, startTime);
}

void ZarvikSoundManager::LateUpdate() {
    justPlaySeNames.clear();
}

}  // namespace zarvik
