#pragma once
// One seedable random source for the whole game, so that a headless run with
// a fixed seed replays exactly. Not thread-safe: the game runs on one thread.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace zk {

class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();

private:
    static uint64_t Next();
};

}  // namespace zk
