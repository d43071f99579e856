/*
 * Expands the component implementation macro for Skybox, whose methods are inline.
 */
#include "engine/render/Skybox.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(Skybox)

}  // namespace zk
