#include "engine/ui/CanvasGroup.h"

namespace zk {

ZK_COMPONENT_IMPL(CanvasGroup)

}  // namespace zk
