// The SDL event translation (one pointer stream, bottom-left pixels, no
// emulated duplicates) and the logical screen size.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventTranslator.h"

namespace zk {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    e.tfinger.touchId = touch;
    return e;
}

TEST(SdlEventTranslator, MouseAndFingersFormOnePrimaryPointerInBottomLeftPixels) {
    SdlEventTranslator t;
    // A high-DPI window: 270x480 points, 540x960 pixels.
    t.SetGeometry(270, 480, 540, 960);
    std::vector<PlatformEvent> out;

    t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PlatformEventKind::PointerDown);
    EXPECT_FLOAT_EQ(out[0].x, 20);
    EXPECT_FLOAT_EQ(out[0].y, 959);  // the top row is the highest y
    EXPECT_FALSE(out[0].fromTouch);

    // While the mouse holds the pointer, fingers and other buttons are ignored.
    t.Translate(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7), out);
    t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), out);
    EXPECT_EQ(out.size(), 1u);
    t.Translate(Mouse(SDL_MOUSEMOTION, 100, 240), out);
    t.Translate(Mouse(SDL_MOUSEBUTTONUP, 100, 240), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].kind, PlatformEventKind::PointerMove);
    EXPECT_EQ(out[2].kind, PlatformEventKind::PointerUp);
    EXPECT_FLOAT_EQ(out[2].x, 200);
    EXPECT_FLOAT_EQ(out[2].y, 479);
    EXPECT_FALSE(t.pointerDown());

    // Mouse events SDL synthesises from touches are dropped.
    out.clear();
    t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), out);
    t.Translate(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), out);
    EXPECT_TRUE(out.empty());
    // ... and so are touches synthesised from the mouse.
    t.Translate(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1, SDL_MOUSE_TOUCHID), out);
    EXPECT_TRUE(out.empty());

    // The first finger is the pointer; a second finger changes nothing.
    t.Translate(Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 3), out);
    t.Translate(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 4), out);
    t.Translate(Finger(SDL_FINGERMOTION, 0.9f, 0.9f, 4), out);
    t.Translate(Finger(SDL_FINGERUP, 0.9f, 0.9f, 4), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PlatformEventKind::PointerDown);
    EXPECT_TRUE(out[0].fromTouch);
    EXPECT_FLOAT_EQ(out[0].x, 135);
    EXPECT_FLOAT_EQ(out[0].y, 720);
    t.Translate(Finger(SDL_FINGERUP, 0.5f, 1.0f, 3), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].kind, PlatformEventKind::PointerUp);
    EXPECT_FLOAT_EQ(out[1].y, 0);
    // Mouse hover while a finger is down would fight over the pointer.
    t.Translate(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 5), out);
    t.Translate(Mouse(SDL_MOUSEMOTION, 1, 1), out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(SdlEventTranslator, KeysMapToEngineKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_r, KeyCode::R},
        {SDLK_e, KeyCode::E},
        {SDLK_w, KeyCode::W},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_F11, KeyCode::F11},
        {SDLK_F12, KeyCode::F12},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_3, KeyCode::Alpha3},
        {SDLK_z, KeyCode::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlEventTranslator::MapKey(c.sdl), c.key) << c.sdl;

    SdlEventTranslator t;
    std::vector<PlatformEvent> out;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_z;
    e.key.repeat = 1;
    t.Translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, PlatformEventKind::KeyDown);
    EXPECT_EQ(out[0].rawKey, SDLK_z);
    EXPECT_TRUE(out[0].repeat);
}

TEST(Screen, RenderResolutionIsExactAndFollowsTheDrawable) {
    Screen::SetNativeSize(1080, 2400);
    Screen::ResetResolution();
    EXPECT_EQ(Screen::width(), 1080);
    Screen::SetResolution(756, 1680, false);
    EXPECT_EQ(Screen::width(), 756);
    EXPECT_EQ(Screen::height(), 1680);
    EXPECT_EQ(Screen::nativeWidth(), 1080);
    // A resized window keeps the ratio.
    Screen::SetNativeSize(540, 1200);
    EXPECT_EQ(Screen::width(), 378);
    EXPECT_EQ(Screen::height(), 840);
    // Never above the drawable, never zero.
    Screen::SetResolution(5000, 0, false);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetNativeSize(540, 960);
    Screen::ResetResolution();
}

}  // namespace
}  // namespace zk
