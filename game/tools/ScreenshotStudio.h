#pragma once
// A picture of one camera's view on a transparent background (a unit or a
// prop for an icon or a store page): the camera draws into a target of its
// own, cleared to transparent black, and the result goes to the data folder
// as "Screenshot.png".
#include <cstdint>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zk {
class Camera;
}

namespace zarvik {

class ScreenshotStudio : public zk::Component {
    ZK_COMPONENT(ScreenshotStudio, zk::Component)
public:
    zk::Ref<zk::Camera> captureCamera;
    int32_t width = 256;   // px
    int32_t height = 256;  // px

    template <class V>
    void Fields(V& v) {
        Super::Fields(v);
        v("captureCamera", captureCamera);
        v("width", width);
        v("height", height);
    }

    /// The path written, or empty when nothing could be (no camera, no GL,
    /// a size outside 1..8192, a write error).
    std::filesystem::path CaptureTransparentScreenshot();
};

}  // namespace zarvik
