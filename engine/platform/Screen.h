#pragma once
// The logical screen: its size in pixels is the render resolution, which may
// be smaller than the window's drawable (a render-resolution scale). Pointer
// positions, camera pixel rectangles and the UI overlay all use this size, so
// lowering the resolution changes nothing for game code but sharpness.
namespace zk {

class Screen {
public:
    /// Render resolution in pixels.
    static int width();
    static int height();
    /// Drawable size of the window in pixels.
    static int nativeWidth();
    static int nativeHeight();
    static bool fullScreen();
    /// Dots per inch of the display; 0 when unknown.
    static float dpi();

    /// Renders at width x height from now on (each clamped to at least 1 and
    /// at most the drawable); the window keeps its size. fullscreen is
    /// forwarded to the window by whoever owns it (see fullScreenRequested).
    static void SetResolution(int width, int height, bool fullscreen);

    // --- owned by the app's window loop ---
    /// The window's drawable changed. A resolution set earlier keeps its
    /// ratio to the drawable.
    static void SetNativeSize(int width, int height);
    static void SetDpi(float dpi);
    /// The full-screen state the game asked for; the window loop applies it.
    static bool fullScreenRequested();
    static void SetFullScreenState(bool on);
    /// Back to rendering at the drawable size.
    static void ResetResolution();
};

}  // namespace zk
