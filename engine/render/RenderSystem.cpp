/*
 * Turns the state of one World into a finished image and hands it to the window or to PNG files.
 * OnPostLateUpdate decides whether a frame is worth drawing and calls RenderFrame, which draws the
 * cameras, filters edges, runs the overlay hooks, saves due screenshots and fills the back buffer.
 * For each camera, RenderCameraInto gathers draw items and lights and passes them to the
 * RenderDevice in one RenderView call. The flag stale_ links drawing and reading: while it is set,
 * frame_ lacks the complete last frame and ReadLastFrame draws again first.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"

namespace zk {

// device_ is set only after Initialize succeeds, so a non-null device_ means GL is usable.
// Otherwise the object still counts frames and accepts overlays and screenshot requests.
RenderSystem::RenderSystem(Window* window) : window_(window) {
    if (!window_) return;
    window_->MakeCurrent();
    auto device = std::make_unique<RenderDevice>();
    if (!device->Initialize()) {
        Log::Error("[RenderSystem] no usable OpenGL 3.3 context; nothing will be drawn");
        return;
    }
    Log::Info("[RenderSystem] " + window_->backendName() + ", " + device->glRenderer());
    device_ = std::move(device);
    lazy_ = window_->isHeadless();
}

RenderSystem::~RenderSystem() {
    if (window_ && device_) window_->MakeCurrent();
    frame_.reset();
    edgeFiltered_.reset();
    device_.reset();
}

int RenderSystem::AddOverlay(OverlayHook hook) {
    overlays_.emplace_back(nextOverlay_, std::move(hook));
    return nextOverlay_++;
}

// An unknown id changes nothing, and the remaining hooks keep their drawing order. RenderFrame
// loops over this vector while it calls the hooks, so a hook must not add or remove overlays.
void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](auto& o) { return o.first == id; }),
        overlays_.end());
}

namespace {

EnvironmentData BuildEnvironment(const World& world, const Camera& camera) {
    EnvironmentData e;
    e.ambientMode = RenderSettings::ambientMode;
    e.ambientSky = RenderSettings::ambientSkyColor;
    e.ambientEquator = RenderSettings::ambientEquatorColor;
    e.ambientGround = RenderSettings::ambientGroundColor;
    e.ambientIntensity = RenderSettings::ambientIntensity;
    e.fog = RenderSettings::fog;
    e.fogMode = RenderSettings::fogMode;
    e.fogColor = RenderSettings::fogColor;
    e.fogDensity = RenderSettings::fogDensity;
    e.fogStart = RenderSettings::fogStartDistance;
    e.fogEnd = RenderSettings::fogEndDistance;
    e.shadowDistance = RenderSettings::shadowDistance;
    e.skybox = RenderSettings::skybox.get();
    if (Skybox* sky = camera.gameObject().GetComponent<Skybox>();
        sky && sky->isActiveAndEnabled() && sky->material())
        e.skybox = sky->material().get();

    Light* sun = RenderSettings::sun.get();
    // A configured sun that is disabled or lives in another world is dropped, and the loop below
    // takes the first enabled directional light of this world instead.
    if (sun && (!sun->isActiveAndEnabled() || sun->world() != &world)) sun = nullptr;
    struct Point {
        PointLightData data;
        float distance;
    };
    std::vector<Point> points;
    Vector3 eye = camera.transform().position();
    for (Light* l : Light::enabledLights()) {
        if (l->world() != &world) continue;
        if (l->lightType == LightType::Directional) {
            if (!sun) sun = l;
            continue;
        }
        PointLightData p;
        p.position = l->transform().position();
        p.range = l->range;
        p.color = l->color;
        p.intensity = l->intensity;
        // The sort key is the distance to the edge of the light's reach, negative when the camera
        // is inside it. A light 20 m away with range 15 gives 5 and goes before one 8 m away with
        // range 2, which gives 6. The device uses just the front of the list, so the order decides
        // which lights are dropped.
        points.push_back({p, Vector3::Distance(p.position, eye) - p.range});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.distance < b.distance; });
    for (auto& p : points) e.pointLights.push_back(p.data);
    if (sun && sun->lightType == LightType::Directional) {
        e.sun.enabled = true;
        e.sun.direction = sun->transform().forward();
        e.sun.color = sun->color;
        e.sun.intensity = sun->intensity;
        e.sun.shadows = sun->shadows != LightShadows::None;
        e.sun.shadowStrength = sun->shadowStrength;
        e.sun.shadowBias = sun->shadowBias;
        e.sun.shadowNormalBias = sun->shadowNormalBias;
    }
    return e;
}

}  // namespace

void RenderSystem::RenderCameraInto(Camera& camera, RenderTexture& target) {
    ViewData view = camera.MakeView(target);
    items_.clear();
    for (Renderer* r : Renderer::enabledRenderers()) {
        if (r->world() != &world()) continue;
        int layer = r->gameObject().layer();
        // Mask 5 (binary 101) lets layers 0 and 2 through and skips layer 1. A layer outside 0 to
        // 31 has no bit, and shifting by it would be undefined, so the mask does not apply to such
        // renderers.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1 << layer))) continue;
        r->Collect(view, items_);
    }
    device_->RenderView(view, BuildEnvironment(world(), camera), items_);
    // Asked for after the view is drawn, so that multisampled depth drawn just now can be resolved
    // into the texture. Without depthTexture the handle goes back to 0 instead of keeping an old
    // name.
    camera.depthHandle_ = camera.depthTexture ? target.GlDepthTexture() : 0;
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!device_) return;
    window_->MakeCurrent();
    RenderTexture* target = camera.targetTexture ? camera.targetTexture.get() : frame_.get();
    if (!target) return;
    RenderCameraInto(camera, *target);
}

bool RenderSystem::DrawMeshNow(Mesh& mesh, Material& material, const Matrix4x4& model,
                               RenderTexture& target, const Color& clear) {
    if (!device_) return false;
    window_->MakeCurrent();
    ViewData view;
    view.width = target.width();
    view.height = target.height();
    view.clear = ClearMode::SolidColor;
    view.background = clear;
    view.target = &target;
    std::vector<DrawItem> items(static_cast<size_t>(std::max(mesh.subMeshCount(), 1)));
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].mesh = &mesh;
        items[i].submesh = static_cast<int>(i);
        items[i].material = &material;
        items[i].model = model;
        items[i].castShadows = false;
    }
    device_->RenderView(view, EnvironmentData{}, items);
    return true;
}

void RenderSystem::OnPostLateUpdate() {
    ++frameIndex_;
    // frameIndex_ also counts skipped frames, so an interval of 30 means frames 30, 60 and 90 of
    // the world, not of those drawn.
    bool due = !pendingShots_.empty() || (everyFrames_ > 0 && frameIndex_ % everyFrames_ == 0);
    if (lazy_ && !due) {
        stale_ = true;
        return;
    }
    RenderFrame();
}

void RenderSystem::RenderFrame(bool readBack) {
    if (!device_) return;
    stale_ = false;
    auto start = std::chrono::steady_clock::now();
    window_->MakeCurrent();
    device_->BeginFrame();
    int w = Screen::width(), h = Screen::height();
    if (!frame_) frame_ = std::make_unique<RenderTexture>(w, h, 24);
    // Size and samples are set on every frame because the swap below may have put the other
    // texture into frame_. Both calls return early when nothing changes, which keeps the GL
    // objects.
    frame_->Resize(w, h);
    frame_->SetSamples(antiAliasing_ == AntiAliasing::Multisample4 ? 4 : 1);

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->world() == &world()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    bool drewToFrame = false;
    for (Camera* c : cameras) {
        RenderTexture& target = c->targetTexture ? *c->targetTexture : *frame_;
        RenderCameraInto(*c, target);
        drewToFrame |= &target == frame_.get();
    }
    if (!drewToFrame) {
        // Nothing looks at the screen: show black rather than stale pixels.
        ViewData empty;
        empty.target = frame_.get();
        empty.width = w;
        empty.height = h;
        empty.clear = ClearMode::SolidColor;
        empty.background = Color::black();
        device_->RenderView(empty, EnvironmentData{}, {});
    }
    // Worked out before the edge filter runs, since it decides where the image goes. The test
    // frameIndex_ > 0 matters when RenderFrame is called before the first update: 0 % n is 0 and
    // would count as due.
    const bool shotDue = readBack || !pendingShots_.empty() ||
                         (everyFrames_ > 0 && frameIndex_ > 0 && frameIndex_ % everyFrames_ == 0);
    // Going straight to the back buffer skips Present, which does the scaling, so the sizes must
    // match: a 1280x720 frame in a 2560x1440 drawable takes the longer path.
    const bool straight = antiAliasing_ == AntiAliasing::EdgeFilter && !shotDue &&
                          !window_->isHeadless() && window_->drawableWidth() == w &&
                          window_->drawableHeight() == h;
    const PixelTarget backBuffer{0, w, h};
    if (straight) {
        device_->AntiAlias(*frame_, backBuffer);
    } else if (antiAliasing_ == AntiAliasing::EdgeFilter) {
        // The filtered copy becomes the frame; the next frame draws into the old one.
        if (!edgeFiltered_) edgeFiltered_ = std::make_unique<RenderTexture>(w, h, 24);
        edgeFiltered_->Resize(w, h);
        device_->AntiAlias(*frame_, RenderDevice::TargetOf(*edgeFiltered_));
        std::swap(frame_, edgeFiltered_);
    }
    // Picked after the swap, so the overlay lands on the filtered image and its own edges are not
    // filtered.
    const PixelTarget overlayTarget = straight ? backBuffer : RenderDevice::TargetOf(*frame_);
    for (auto& [id, hook] : overlays_) hook(*device_, overlayTarget);
    // The frame target holds the image without its edge filter and overlay:
    // a read-back draws the frame again.
    stale_ = straight;

    ++framesRendered_;
    // A pending shot has ruled out the straight path, so stale_ is false here and ReadLastFrame
    // reads frame_ without calling RenderFrame again from inside itself.
    for (const std::string& path : pendingShots_) SaveLastFrame(path);
    pendingShots_.clear();
    if (everyFrames_ > 0 && frameIndex_ > 0 && frameIndex_ % everyFrames_ == 0) {
        char file[64];
        std::snprintf(file, sizeof file, "/frame_%06d.png", frameIndex_);
        SaveLastFrame(everyDir_ + file);
    }
    // The frame loop swaps buffers once per frame; this only fills the back buffer.
    if (!window_->isHeadless() && !straight)
        device_->Present(*frame_, window_->drawableWidth(), window_->drawableHeight());
    lastFrameMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::RequestScreenshot(std::string path) {
    pendingShots_.push_back(std::move(path));
}

void RenderSystem::SetScreenshotEvery(int frames, std::string dir) {
    everyFrames_ = frames;
    everyDir_ = std::move(dir);
}

ImageData RenderSystem::ReadLastFrame() {
    if (!device_) return {};
    // The redraw uses the scene as it is now, and passes true so that filter and overlay end up in
    // frame_. It counts in framesRendered_ but leaves frameIndex_ alone.
    if (stale_ || !frame_) RenderFrame(true);
    window_->MakeCurrent();
    return frame_->ReadPixels();
}

bool RenderSystem::SaveLastFrame(const std::string& path) {
    ImageData img = ReadLastFrame();
    if (img.pixels.empty()) {
        Log::Error("[RenderSystem.SaveLastFrame] no frame to save to " + path);
        return false;
    }
    bool ok = WritePng(path, img);
    if (ok) Log::Info("[RenderSystem.SaveLastFrame] " + path);
    return ok;
}

}  // namespace zk
