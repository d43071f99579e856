#include "engine/camera/ImpulseSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace zk {

namespace {
std::vector<ImpulseSource*>& Sources() {
    static std::vector<ImpulseSource*> sources;
    return sources;
}
}  // namespace

void ImpulseSource::GenerateImpulse(const Vector3& velocity) {
    double now = Time::unscaledTime();
    // Finished impulses are dropped here rather than per frame: a source only
    // grows when someone adds to it.
    std::erase_if(impulses_,
                  [&](const Impulse& i) { return now - i.start >= static_cast<double>(duration); });
    impulses_.push_back({velocity, now});
}

Vector3 ImpulseSource::Offset(double now) const {
    Vector3 sum = Vector3::zero();
    if (duration <= 0) return sum;
    for (const Impulse& i : impulses_) {
        float t = static_cast<float>(now - i.start);
        if (t < 0 || t >= duration) continue;
        // Starts at full displacement (the hit is felt in the frame it lands)
        // and fades out quadratically.
        float fade = 1 - t / duration;
        float wave = std::cos(2 * Mathf::PI * frequency * t);
        sum += i.velocity * (amplitudeGain * fade * fade * wave);
    }
    const float len = sum.magnitude(), knee = 0.5f * maxDisplacement;
    if (maxDisplacement > 0 && len > knee) {
        const float eased = knee + knee * std::tanh((len - knee) / knee);
        sum = sum * (eased / len);
    }
    return sum;
}

int ImpulseSource::activeCount(double now) const {
    return static_cast<int>(
        std::count_if(impulses_.begin(), impulses_.end(), [&](const Impulse& i) {
            return now - i.start >= 0 && now - i.start < static_cast<double>(duration);
        }));
}

Vector3 ImpulseSource::SumOffsets(const World* w, double now) {
    Vector3 sum = Vector3::zero();
    for (ImpulseSource* s : Sources())
        if (s->world() == w) sum += s->Offset(now);
    return sum;
}

void ImpulseSource::OnEnable() {
    Sources().push_back(this);
    // Hits shake the camera from inside a physics step, which must not
    // allocate; a fight rarely keeps more than a few impulses alive.
    impulses_.reserve(kImpulsesReserved);
}

void ImpulseSource::OnDisable() {
    std::erase(Sources(), this);
}

ZK_COMPONENT_IMPL(ImpulseSource)

}  // namespace zk
