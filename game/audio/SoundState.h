#pragma once

namespace zarvik {

/// Per channel: the volume it was asked for, before the master factor.
struct SoundState {
    float originalVolume = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("originalVolume", originalVolume);
    }
};

}  // namespace zarvik
