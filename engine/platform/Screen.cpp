/*
 * Holds the drawable size and an optional requested resolution in one process-wide state, and
 * derives width() and height() from both at each call. SetResolution stores the request with the
 * drawable it was made for, while SetNativeSize changes the drawable alone, so a resize rescales
 * the request without rewriting it.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
struct ScreenState {
    int nativeW = 540, nativeH = 960;
    // The last requested resolution and the drawable it was requested for;
    // zero when rendering at the drawable size.
    int requestW = 0, requestH = 0, requestNativeW = 0, requestNativeH = 0;
    bool fullScreen = false, fullScreenRequested = false;
    float dpi = 0;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
// A request of 270 made on a 540 drawable gives 270 * 720 / 540 = 360 once the drawable is 720.
int Scaled(int native, int request, int requestNative) {
    if (request <= 0) return native;
    if (requestNative == native) return request;
    double scaled = static_cast<double>(native) * request / requestNative;
    return std::clamp(static_cast<int>(std::lround(scaled)), 1, native);
}
}  // namespace

int Screen::width() {
    return Scaled(S().nativeW, S().requestW, S().requestNativeW);
}
int Screen::height() {
    return Scaled(S().nativeH, S().requestH, S().requestNativeH);
}
int Screen::nativeWidth() {
    return S().nativeW;
}
int Screen::nativeHeight() {
    return S().nativeH;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
float Screen::dpi() {
    return S().dpi;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    ScreenState& s = S();
    s.requestW = std::clamp(width, 1, s.nativeW);
    s.requestH = std::clamp(height, 1, s.nativeH);
    s.requestNativeW = s.nativeW;
    s.requestNativeH = s.nativeH;
    s.fullScreenRequested = fullscreen;
}

void Screen::SetNativeSize(int width, int height) {
    S().nativeW = std::max(1, width);
    S().nativeH = std::max(1, height);
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
bool Screen::fullScreenRequested() {
    return S().fullScreenRequested;
}
void Screen::SetFullScreenState(bool on) {
    // Setting both flags ends the request even when the window could not switch, so
    // SdlWindow::PollEvents does not try again every frame.
    S().fullScreen = S().fullScreenRequested = on;
}
void Screen::ResetResolution() {
    S().requestW = S().requestH = 0;
}

}  // namespace zk
