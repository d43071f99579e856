#pragma once
// Lets the blood particles of its object fall onto the floor and leave marks
// there. When the effect is placed it looks straight down for the nearest
// static surface and makes that height the particles' collision plane; each
// drop that lands may leave a mark (markChance) on the level's BloodMarks,
// sized by the drop and stretched along its path, but only where a surface
// really is (a drop past the floor's edge leaves nothing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace zk {
class ParticleSystem;
}

namespace zarvik {

class BloodMarks;

class BloodSplatter : public zk::Component {
    ZK_COMPONENT(BloodSplatter, zk::Component)
public:
    float markChance = 0.5f;  ///< share of landed drops that leave a mark, 0..1
    float markScale = 4.0f;   ///< mark size per metre of drop size
    float minMarkSize = 0.07f, maxMarkSize = 0.32f;  ///< metres
    float floorSearch = 4;                           ///< metres looked down for the floor
    /// Where marks go; set by whoever spawns the effect. None: drops still
    /// die on the floor, without marks.
    zk::Ref<BloodMarks> marks;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("markChance", markChance);
        v("markScale", markScale);
        v("minMarkSize", minMarkSize);
        v("maxMarkSize", maxMarkSize);
        v("floorSearch", floorSearch);
    }

    void OnEnable() override;
    void LateUpdate() override;

    /// Size (metres) of the mark left by a drop of `dropSize` metres.
    float MarkSize(float dropSize) const;

private:
    bool FindFloor(const zk::Vector3& from, float distance, zk::RaycastHit& floor);

    zk::ParticleSystem* particles_ = nullptr;
    std::vector<zk::RaycastHit> hits_;
    bool floorPending_ = false;
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace zarvik
