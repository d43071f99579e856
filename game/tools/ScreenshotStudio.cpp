/*
 * Renders one camera into a temporary texture cleared to transparent black, copies the pixels to a
 * picture and writes that as a PNG in the data folder. The size, camera and render system are
 * checked first, so those failures return an empty path before the camera is changed.
 */
#include "game/tools/ScreenshotStudio.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/tools/DataFolderPng.h"

namespace zarvik {

ZK_COMPONENT_IMPL(ScreenshotStudio)

namespace {
constexpr int32_t kMaxSide = 8192;  // px; larger targets fail on most GPUs
}

std::filesystem::path ScreenshotStudio::CaptureTransparentScreenshot() {
    // Both ends are allowed: 1 and 8192 pass, 0 and 8193 are refused.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        zk::Log::Error("[ScreenshotStudio.CaptureTransparentScreenshot] size " +
                       std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                       std::to_string(kMaxSide));
        return {};
    }
    zk::Camera* camera = captureCamera.get();
    zk::RenderSystem* rs =
        camera && camera->world() ? camera->world()->GetSystem<zk::RenderSystem>() : nullptr;
    if (!camera || !rs || !rs->ready()) return {};
    auto target = std::make_shared<zk::RenderTexture>(width, height, 24);
    // Camera and function share the texture, so it lives on until ReadPixels is done.
    camera->targetTexture = target;
    camera->clearFlags = zk::CameraClearFlags::SolidColor;
    camera->backgroundColor = zk::Color(0, 0, 0, 0);
    zk::Texture2D picture(width, height);
    camera->Render();
    // Must follow Render, which fills the target these pixels come from.
    picture.ReadPixels(*target);
    picture.Apply();
    // The camera keeps its transparent clear; only the target goes.
    camera->targetTexture.reset();

    // The data folder's path with "/Screenshot.png" appended.
    const std::filesystem::path path = WriteDataFolderPng(
        picture, "Screenshot.png", "ScreenshotStudio.CaptureTransparentScreenshot");
    if (path.empty()) return {};
    zk::Log::Info("Transparent screenshot saved to: " + path.string());
    return path;
}

}  // namespace zarvik
