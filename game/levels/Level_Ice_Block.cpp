#include "game/levels/Level_Ice_Block.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace zarvik {

ZK_COMPONENT_IMPL(Level_Ice_Block)

void Level_Ice_Block::Press(const zk::Collision& collision) {
    // The impulse on this floe; only bodies push it down (another floe's
    // shove is sideways and floes are held level).
    if (collision.rigidbody && collision.impulse.y < 0) load_ -= collision.impulse.y;
}

}  // namespace zarvik
