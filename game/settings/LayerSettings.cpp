/*
 * Turns off collisions between listed layer pairs while enabled. OnEnable gives a snapshot of the
 * whole layer matrix to a claim shared by all instances, then Set writes the pairs. OnDisable
 * writes a snapshot back if the claim returns one.
 */
#include "game/settings/LayerSettings.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/settings/SettingsClaim.h"

namespace zarvik {

ZK_COMPONENT_IMPL(LayerSettings)

namespace {

static_assert(zk::physics::kLayerCount == 32, "State rows are 32 bits wide");

SettingsClaim<LayerSettings::State>& Claim() {
    static SettingsClaim<LayerSettings::State> claim;
    return claim;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < zk::physics::kLayerCount;
}

}  // namespace

// Rows start at zero and gain a bit for a colliding pair: if layers 3 and 5 collide, bit 5 of row
// 3 and bit 3 of row 5 are set.
LayerSettings::State LayerSettings::State::Current() {
    State s;
    for (int a = 0; a < zk::physics::kLayerCount; ++a)
        for (int b = 0; b < zk::physics::kLayerCount; ++b)
            if (!zk::Physics::GetIgnoreLayerCollision(a, b)) s.rows[a] |= 1u << b;
    return s;
}

// A pair counts both ways, so b starts at a and 528 calls cover the matrix instead of 1024. The
// bit is negated because it means "collide" while the engine call takes "ignore".
void LayerSettings::State::Apply() const {
    for (int a = 0; a < zk::physics::kLayerCount; ++a)
        for (int b = a; b < zk::physics::kLayerCount; ++b)
            zk::Physics::IgnoreLayerCollision(a, b, !(rows[a] >> b & 1u));
}

void LayerSettings::Set() {
    for (const IgnoreCollision& r : ignoreCollisions) {
        if (!ValidLayer(r.layer1) || !ValidLayer(r.layer2)) {
            zk::Log::Error("[LayerSettings.Set] layers " + std::to_string(r.layer1) + " and " +
                           std::to_string(r.layer2) + " on " + gameObject().name() +
                           ": a layer is 0..31; the pair is skipped");
            continue;
        }
        zk::Physics::IgnoreLayerCollision(r.layer1, r.layer2, true);
    }
}

void LayerSettings::OnEnable() {
    // The snapshot has to precede Set, or the disabled pairs would be saved as the state to return
    // to.
    Claim().Take(this, State::Current());
    Set();
}

void LayerSettings::OnDisable() {
    if (const State* before = Claim().Release(this)) before->Apply();
}

}  // namespace zarvik
