// studioshot <out dir>: the swordsman mid-swing on a transparent background,
// captured by ScreenshotStudio (a camera that sees only his layer), written
// as <out dir>/studio_swordsman.png; the studio itself writes Screenshot.png
// to the data folder, which is <out dir> here.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/human/ZarvikHuman.h"
#include "game/input/InputManager.h"
#include "game/tools/ScreenshotStudio.h"
#include "shared/HumanScene.h"

namespace {

constexpr int kStudioLayer = 30;

void SetLayer(zk::Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (int i = 0; i < t.childCount(); ++i) SetLayer(*t.GetChild(i), layer);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(out);
    zk::Paths::SetDataDir(out);

    shared::HumanScene scene(true);
    zarvik::ZarvikHuman* player = scene.SpawnPlayer({0, 0, 0});
    if (!player) {
        std::fprintf(stderr, "studioshot: no swordsman\n");
        return 1;
    }
    scene.Frames(60);
    scene.input->down = false;
    scene.Frames(40);
    scene.input->down = true;
    scene.Frames(7);  // the blade on its way down
    SetLayer(player->transform(), kStudioLayer);

    zk::GameObject* go = scene.world.CreateGameObject("Studio");
    go->transform().SetPositionAndRotation(
        {3.1f, 1.5f, -1.0f}, zk::Quaternion::LookRotation(zk::Vector3(-3.1f, -0.7f, 1.4f)));
    auto* camera = go->AddComponent<zk::Camera>();
    camera->fieldOfView = 45;
    camera->cullingMask = 1 << kStudioLayer;
    camera->SetEnabled(false);  // draws only when the studio asks
    auto* studio = go->AddComponent<zarvik::ScreenshotStudio>();
    studio->captureCamera = camera;
    studio->width = 384;
    studio->height = 512;
    const std::filesystem::path shot = studio->CaptureTransparentScreenshot();
    if (shot.empty()) return 1;
    std::error_code error;
    std::filesystem::rename(shot, out / "studio_swordsman.png", error);
    if (error) {
        std::fprintf(stderr, "studioshot: %s\n", error.message().c_str());
        return 1;
    }
    return 0;
}
