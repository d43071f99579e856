#pragma once
#include "engine/physics/Joint.h"

namespace zk {

/// Pulls the two anchors together with a spring when their distance leaves
/// [minDistance, maxDistance]. The bodies collide with each other.
class SpringJoint : public Joint {
    ZK_COMPONENT(SpringJoint, Joint)
public:
    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("spring", spring_);
        v("damper", damper_);
        v("minDistance", minDistance_);
        v("maxDistance", maxDistance_);
    }
    float spring() const { return spring_; }
    void SetSpring(float newtonsPerMetre);
    float damper() const { return damper_; }
    void SetDamper(float newtonSecondsPerMetre);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);

protected:
    void Describe(physics::JointDesc& desc) const override;
    void ApplyRuntime() override;

private:
    float spring_ = 10;
    float damper_ = 0.2f;
    float minDistance_ = 0;
    float maxDistance_ = 0;
};

}  // namespace zk
