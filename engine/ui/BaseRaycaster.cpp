/*
 * Holds only the out-of-line part of the component macro; the class is abstract.
 */
#include "engine/ui/BaseRaycaster.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(BaseRaycaster)

}  // namespace zk
