#include "engine/ui/UiOverlay.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"

namespace zk {

int UiOverlay::Install(RenderSystem& render) {
    // The list is kept from frame to frame so its buffers are reused.
    auto list = std::make_shared<UiDrawList>();
    World* world = &render.world();
    return render.AddOverlay([list, world](RenderDevice& device, const PixelTarget& target) {
        Canvas::DrawAll(*world, *list);
        device.DrawUi(*list, target);
    });
}

}  // namespace zk
