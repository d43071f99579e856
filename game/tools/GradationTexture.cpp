/*
 * Places the component's implementation macro where zk::Texture2D is fully declared.
 */
#include "game/tools/GradationTexture.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"

namespace zarvik {

ZK_COMPONENT_IMPL(GradationTexture)

}  // namespace zarvik
