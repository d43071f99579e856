#pragma once
// The jump-pad level: platforms over a drop, joined by pads that launch a
// fighter who steps on them. Whoever falls below `killHeight` dies.
//
// A pad loosens the launched fighter's bodies (linear damping 0.2) for the
// flight; the script gives each body its own damping back once he lands, so
// the fighter walks and falls as before.
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/LevelScript.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class ZarvikLevel;
class ZarvikUnit;

class Level_Jump : public LevelScript {
    ZK_COMPONENT(Level_Jump, LevelScript)
public:
    static constexpr float kMinFlight = 0.25f;   // s before a landing counts
    static constexpr float kGroundProbe = 0.2f;  // m below a foot
    static constexpr int kMaxFlights = 16;

    float killHeight = -3;  // m
    zk::Ref<ZarvikLevel> level;

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("killHeight", killHeight);
    }

    void StartLevel() override;
    void ManualLateUpdate() override;
    void FixedUpdate() override;

    /// A pad launched `unit` and set its bodies' damping to `flightDrag`;
    /// the damping each had before comes back when it lands. A fighter
    /// launched again in the air keeps his first record.
    void Launched(ZarvikUnit& unit, float flightDrag);
    int flights() const { return static_cast<int>(flights_.size()); }
    /// True when a foot of `unit` is on something that is not part of him.
    static bool OnGround(const ZarvikUnit& unit);

private:
    struct Flight {
        zk::Ref<ZarvikUnit> unit;
        std::vector<std::pair<zk::Ref<zk::Rigidbody>, float>> drags;
        float time = 0;
    };
    std::vector<Flight> flights_;
};

}  // namespace zarvik
