/*
 * Holds the stop request and headless flag as process-wide state.
 */
#include "engine/core/Application.h"

namespace zk {

namespace {
bool g_quit = false;
int g_code = 0;
bool g_headless = false;
}  // namespace

void Application::Quit(int exitCode) {
    // The first request fixes the code: Quit(3) followed by Quit(0) still reports 3, until Reset.
    if (!g_quit) g_code = exitCode;
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
int Application::exitCode() {
    return g_code;
}
bool Application::headless() {
    return g_headless;
}
void Application::SetHeadless(bool headless) {
    g_headless = headless;
}
void Application::Reset() {
    g_quit = false;
    g_code = 0;
}

}  // namespace zk
