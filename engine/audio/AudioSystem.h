#pragma once
// Moves the audio device on with real time once per frame, so sounds end (and
// loopback renders) even in frames where no source is touched. Sources also
// catch the device up on their own, so a world without this system still
// plays correctly; the system makes rendering regular.
#include "engine/core/WorldSystem.h"

namespace zk {

class AudioSystem : public WorldSystem {
public:
    void OnFrameEnd() override;
};

}  // namespace zk
