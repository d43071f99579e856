#include "engine/ui/BaseRaycaster.h"

namespace zk {

ZK_COMPONENT_IMPL(BaseRaycaster)

}  // namespace zk
