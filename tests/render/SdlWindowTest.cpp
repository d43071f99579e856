// The SDL window path under SDL's offscreen driver: a GL 3.3 core context
// that the renderer can draw into, and injected finger events coming out of
// the event pump as pointer events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Screen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderTexture.h"

namespace zk {
namespace {

TEST(SdlWindow, OffscreenContextDrawsAndPumpsInjectedTouches) {
    WindowConfig config;
    config.width = 120;
    config.height = 200;
    auto window = SdlWindow::Create(config, true);
    if (!window) GTEST_SKIP() << "SDL offscreen video driver unavailable";
    EXPECT_TRUE(window->isHeadless());
    EXPECT_EQ(window->drawableWidth(), 120);
    EXPECT_EQ(window->drawableHeight(), 200);
    EXPECT_GE(epoxy_gl_version(), 33);

    {
        RenderTexture target(16, 16, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, target.GlFramebuffer());
        glViewport(0, 0, 16, 16);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImageData img = target.ReadPixels();
        EXPECT_EQ(img.at(8, 8), Color32(0, 255, 0, 255));
    }

    std::vector<PlatformEvent> events;
    window->PollEvents(events);  // drain window-creation events
    events.clear();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    window->PollEvents(events);
    std::vector<PlatformEvent> pointer;
    for (auto& p : events)
        if (p.kind == PlatformEventKind::PointerDown || p.kind == PlatformEventKind::PointerUp)
            pointer.push_back(p);
    ASSERT_EQ(pointer.size(), 2u);
    EXPECT_EQ(pointer[0].kind, PlatformEventKind::PointerDown);
    EXPECT_FLOAT_EQ(pointer[0].x, 60);
    EXPECT_FLOAT_EQ(pointer[0].y, 150);
    EXPECT_EQ(pointer[1].kind, PlatformEventKind::PointerUp);
    Screen::SetNativeSize(540, 960);
}

}  // namespace
}  // namespace zk
