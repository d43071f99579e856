/*
 * Passes each frame end to Audio::Sync and keeps no state.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"

namespace zk {

void AudioSystem::OnFrameEnd() {
    Audio::Sync();
}

}  // namespace zk
