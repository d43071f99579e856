#include "engine/render/Skybox.h"

namespace zk {

ZK_COMPONENT_IMPL(Skybox)

}  // namespace zk
