#pragma once
// Camera shake as data. Each GenerateImpulse starts a decaying oscillation
// along the given velocity; every listening virtual camera adds the sum of
// all running impulses of its world to its pose. The shake runs on unscaled
// time, so it keeps its length through slow motion.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace zk {

class World;

class ImpulseSource : public Component {
    ZK_COMPONENT(ImpulseSource, Component)
public:
    float amplitudeGain = 1;  ///< metres of displacement per unit of velocity
    float frequency = 14;     ///< oscillations per second
    float duration = 0.4f;    ///< seconds until an impulse has died out
    /// Metres the summed shake may reach: displacements past half of it are
    /// eased in, so an explosion (or a chain of them) rocks the view without
    /// throwing the camera off the scene, while light hits stay as they are.
    float maxDisplacement = 0.8f;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("amplitudeGain", amplitudeGain);
        v("frequency", frequency);
        v("duration", duration);
        v("maxDisplacement", maxDisplacement);
    }

    void GenerateImpulse(const Vector3& velocity);
    /// Displacement of this source's running impulses at unscaled time `now`.
    Vector3 Offset(double now) const;
    int activeCount(double now) const;

    /// Sum of the displacements of every enabled source in `world`.
    static Vector3 SumOffsets(const World* world, double now);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Impulse {
        Vector3 velocity;
        double start;
    };
    static constexpr std::size_t kImpulsesReserved = 32;
    std::vector<Impulse> impulses_;
};

}  // namespace zk
