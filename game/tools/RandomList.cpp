/*
 * Draws a point along the summed positive weights and walks the list until that distance is used
 * up.
 */
#include "game/tools/RandomList.h"

#include "engine/math/Random.h"

namespace zarvik {

int PickWeighted(const std::vector<float>& weights) {
    float sum = 0;
    int last = -1;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] > 0) {
            sum += weights[i];
            last = static_cast<int>(i);
        }
    if (last < 0) return -1;
    float r = zk::Random::Range(0.0f, sum);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        // Weights 1, 0, 3 and a draw of 2: 2 - 1 leaves 1, the 0 is skipped, 1 - 3 is below 0, so
        // index 2.
        r -= weights[i];
        if (r <= 0) return static_cast<int>(i);
    }
    return last;  // rounding left a sliver past the sum
}

}  // namespace zarvik
