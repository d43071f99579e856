#pragma once
// One headless GL context shared by the renderer tests (creating one per test
// would dominate the run time on software GL).
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"

namespace zk::test {

struct GlTestContext {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;

    static GlTestContext* Get() {
        static GlTestContext* ctx = [] {
            auto* c = new GlTestContext();
            WindowConfig config;
            config.headless = true;
            config.width = 64;
            config.height = 64;
            c->window = Window::Create(config);
            if (c->window) {
                c->device = std::make_unique<RenderDevice>();
                if (!c->device->Initialize()) c->device.reset();
            }
            return c;
        }();
        return ctx;
    }
};

#define ZK_REQUIRE_GL()                                                            \
    ::zk::test::GlTestContext* gl = ::zk::test::GlTestContext::Get();              \
    if (!gl->device) GTEST_SKIP() << "no headless GL 3.3 context on this machine"; \
    gl->window->MakeCurrent()

}  // namespace zk::test
