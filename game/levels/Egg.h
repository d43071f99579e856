#pragma once
// The breakable egg: a held body with shells fixed to it, each joint giving
// way above `breakForce`. The shells are small, thick, nearly convex pieces
// cut offline (tools/egggen), so each piece's hull hugs its shell and the
// egg stays hollow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Rigidbody;
}

namespace zarvik {

class EggShell;

class Egg : public zk::Component {
    ZK_COMPONENT(Egg, zk::Component)
public:
    zk::Ref<zk::Rigidbody> body;
    std::vector<zk::Ref<EggShell>> eggShells;
    float breakForce = 1500;  // N

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("body", body);
        v("eggShells", eggShells);
        v("breakForce", breakForce);
    }

    void Start() override;
    int broken() const;
};

}  // namespace zarvik
