/*
 * Holds only the component macro's out-of-line part; Canvas's collection applies the fields.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace zk {

ZK_COMPONENT_IMPL(CanvasGroup)

}  // namespace zk
