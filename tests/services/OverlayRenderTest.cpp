// The local SDKs' overlays drawn by the renderer and clicked through the input
// system: the interstitial with its countdown and close button, and the review
// dialog. The frames are written to the build folder for a person to look at.
#include "tests/services/ServiceFixture.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/OdeeoManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/sdk/LocalAdMediation.h"
#include "game/services/sdk/LocalAdScreen.h"
#include "game/services/sdk/LocalReviewDialog.h"
#include "game/services/sdk/LocalStoreReview.h"
#include "tests/support/ShotFolder.h"

namespace zarvik::test {
namespace {

/// One GL context for the whole process: textures uploaded once stay valid.
zk::Window* TestWindow() {
    // Created on the first call and released from its owner, so it is never destroyed and the
    // context outlives every test. If creation fails, the null result is kept and each later call
    // returns null too.
    static zk::Window* window = [] {
        zk::WindowConfig config;
        config.width = 540;
        config.height = 960;
        config.headless = true;
        config.vsync = false;
        return zk::Window::Create(config).release();
    }();
    if (window) window->MakeCurrent();
    return window;
}

// Draws each overlay into a hidden 540 x 960 window, samples single pixels and clicks through
// scripted input, so drawing, layout and hit testing are checked together. Pixel coordinates start
// at the bottom left, with y upwards.
class OverlayRenderTest : public ServiceFixture {
protected:
    zk::test::ShotFolder shots_{"zk_overlay"};
    void SetUp() override {
        ServiceFixture::SetUp();
        zk::Application::SetHeadless(false);  // the player closes what shows
        window_ = TestWindow();
        // Skipping in SetUp also skips the test body, so no test runs with the render and input
        // systems still null.
        if (!window_) GTEST_SKIP() << "no GL 3.3 context";
        // The screen matches the window's size, so corners from the layout can be used directly as
        // pixels of the saved image.
        zk::Screen::SetNativeSize(540, 960);
        zk::Screen::ResetResolution();
        render_ = world_->AddSystem<zk::RenderSystem>(window_);
        zk::UiOverlay::Install(*render_);
        input_ = world_->AddSystem<zk::InputSystem>();
    }
    /// Writes the current frame and reads it back.
    zk::Image Shot(const std::string& name) {
        const std::string path = shots_ / name;
        // This saves the last frame drawn, so a test has to run a frame after a change before it
        // takes a shot. A failed save or read does not end the test here; the image's width tells
        // the caller whether it has pixels.
        EXPECT_TRUE(render_->SaveLastFrame(path));
        zk::Image image;
        EXPECT_TRUE(zk::ReadPng(path, image));
        return image;
    }
    /// Presses and releases the pointer over the middle of an object's rectangle.
    void Click(zk::GameObject& target) {
        zk::Vector3 corners[4];
        target.GetComponent<zk::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the
        // rectangle.
        int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        int y = static_cast<int>((corners[0].y + corners[2].y) / 2);
        std::string error;
        auto script = zk::InputScript::Parse(
            "+1f down " + std::to_string(x) + " " + std::to_string(y) + "\n+1f up\n", error);
        ASSERT_TRUE(script) << error;
        input_->SetScript(*script);
        // The script presses on one frame and releases on the next; the third gives the effects of
        // the click a frame to arrive.
        Frames(3);
    }
    static bool Near(zk::Color32 c, int r, int g, int b, int tolerance = 30) {
        // Each channel is compared on its own: with the default tolerance a red of 184 accepts 154
        // to 214.
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
               std::abs(c.b - b) <= tolerance;
    }

    zk::Window* window_ = nullptr;
    zk::RenderSystem* render_ = nullptr;
    zk::InputSystem* input_ = nullptr;
};

TEST_F(OverlayRenderTest, InterstitialCountsDownThenClosesOnItsButton) {
    auto* analytics = services_->AddComponent<FirebaseManager>();
    auto* ads = services_->AddComponent<MaxSdkManager>();
    analytics->Initialize();
    ads->Initialize(analytics);
    Seconds(0.2);
    ads->LoadInterstitial();
    Seconds(0.6);
    ads->PlayInterstitial();
    Seconds(0.5);
    auto* screen = services_->GetComponentInChildren<LocalAdScreen>(true);
    ASSERT_NE(screen, nullptr);

    zk::Image counting = Shot("interstitial_countdown.png");
    // Stops the test before any pixel is sampled from an image that was not read.
    ASSERT_EQ(counting.width, 540);
    EXPECT_TRUE(Near(counting.at(10, 300), 13, 15, 23)) << "the shade covers the game";
    EXPECT_TRUE(Near(counting.at(270, 500), 245, 184, 46)) << "the ad's card";
    EXPECT_FALSE(screen->closeButton()->activeInHierarchy());
    // A press where the close button will be does nothing yet.
    Click(*screen->interstitial());
    EXPECT_TRUE(ads->playingInterstitial);

    // With the 0.5 s and the three frames of the click, the ad has now run about 2.15 s, past its
    // countdown.
    Seconds(1.6);
    ASSERT_TRUE(screen->closeButton()->activeInHierarchy());
    zk::Image closable = Shot("interstitial_close.png");
    zk::Vector3 corners[4];
    screen->closeButton()->GetComponent<zk::RectTransform>()->GetWorldCorners(corners);
    EXPECT_GT(corners[0].x, 400);  // top right
    EXPECT_GT(corners[0].y, 800);
    // Sampled three pixels inside the left edge at half height, clear of the button's middle.
    EXPECT_TRUE(Near(closable.at(static_cast<int>(corners[0].x) + 3,
                                 static_cast<int>((corners[0].y + corners[2].y) / 2)),
                     255, 255, 255, 20))
        << "the close button";
    Click(*screen->closeButton());
    // The frames run by Click also deliver the hidden event, which clears both playing flags.
    EXPECT_FALSE(ads->playingInterstitial);
    EXPECT_FALSE(analytics->playingAd);
    // Then the banner: a strip across the bottom centre.
    ads->CreateBanner();
    ads->ShowBanner();
    Frames(1);
    zk::Image after = Shot("banner.png");
    // The same pixel showed the ad's card before, so a changed colour means the card is no longer
    // drawn.
    EXPECT_FALSE(Near(after.at(270, 500), 245, 184, 46)) << "the ad is gone";
    EXPECT_TRUE(Near(after.at(270, 10), 31, 89, 191)) << "the banner";
    // The banner is 85 pixels high here, so y = 10 lies inside it and y = 120 above it.
    EXPECT_FALSE(Near(after.at(270, 120), 31, 89, 191)) << "only a strip";
}

TEST_F(OverlayRenderTest, MediationDebuggerListsTheUnitsUntilClosed) {
    auto* ads = services_->AddComponent<MaxSdkManager>();
    ads->Initialize(nullptr);
    Seconds(0.2);
    ads->LoadInterstitial();
    ads->CreateBanner();
    ads->OpenMediationDebugger();
    Frames(1);
    auto* screen = services_->GetComponentInChildren<LocalAdScreen>(true);
    ASSERT_TRUE(screen->debugger()->activeInHierarchy());
    zk::Image image = Shot("debugger.png");
    EXPECT_TRUE(Near(image.at(10, 480), 26, 26, 31, 12)) << "the debugger's panel";
    zk::GameObject* close = nullptr;
    for (auto& child : screen->debugger()->children())
        if (child->name() == "CloseButton") close = child.get();
    ASSERT_NE(close, nullptr);
    Click(*close);
    EXPECT_FALSE(static_cast<LocalAdMediation*>(ads->sdk())->debuggerOpen());
    EXPECT_FALSE(screen->debugger()->activeInHierarchy());
}

TEST_F(OverlayRenderTest, AudioIconShowsBottomLeftAtItsOffsetsWhilePlaying) {
    auto* audio = services_->AddComponent<OdeeoManager>();
    audio->Initialize("0f8fad5b-d9cb-469f-a165-70867728950e");
    // Covers both initialisation and the wait for an ad; a play before that would show no icon.
    Seconds(0.4);
    audio->PlayIconAd();
    Seconds(0.5);
    zk::Image image = Shot("audio_icon.png");
    // 150 x 150 layout units at 0.5 px per unit, 24 and 88 units in.
    const zk::Color32 purple{140, 51, 217, 255};
    // The icon covers x from 12 to 87 and y from 44 to 119. The sample at (50, 104) lies in its
    // upper part, and the two below fall just outside its left and bottom edges.
    EXPECT_TRUE(Near(image.at(12 + 38, 44 + 60), purple.r, purple.g, purple.b)) << "the icon";
    EXPECT_FALSE(Near(image.at(6, 44 + 38), purple.r, purple.g, purple.b)) << "left of it";
    EXPECT_FALSE(Near(image.at(12 + 38, 30), purple.r, purple.g, purple.b)) << "below it";
    // Outlasts the ad, after which the same pixel must no longer be purple.
    Seconds(3.0);
    zk::Image after = Shot("audio_icon_done.png");
    EXPECT_FALSE(Near(after.at(12 + 38, 44 + 60), purple.r, purple.g, purple.b));
}

// With a banner along the bottom (170 units, 85 px here) the icon stands on
// it at its own offset: wholly above the banner, none of it behind.
TEST_F(OverlayRenderTest, AudioIconSitsAboveTheBannerWhileOneShows) {
    auto* ads = services_->AddComponent<MaxSdkManager>();
    auto* audio = services_->AddComponent<OdeeoManager>();
    ads->Initialize(nullptr);
    audio->Initialize("0f8fad5b-d9cb-469f-a165-70867728950e");
    Seconds(0.6);
    ads->CreateBanner();
    ads->ShowBanner();
    audio->PlayIconAd();
    Seconds(0.5);
    zk::Image image = Shot("audio_icon_banner.png");
    const zk::Color32 purple{140, 51, 217, 255};
    // The icon's 88 units are 44 pixels, so it starts at 85 + 44 = 129 and the sample above the
    // banner is taken at y = 189.
    const int bannerTop = 85, iconBottom = bannerTop + 44;
    EXPECT_TRUE(Near(image.at(12 + 38, 40), 31, 89, 191, 12)) << "the banner";
    EXPECT_TRUE(Near(image.at(12 + 38, iconBottom + 60), purple.r, purple.g, purple.b))
        << "the icon";
    // Walks up the column through the icon's middle in steps of four, from the bottom edge to y =
    // 124. An icon placed too low would show purple somewhere on the way.
    for (int y = 0; y < iconBottom - 2; y += 4)
        EXPECT_FALSE(Near(image.at(12 + 38, y), purple.r, purple.g, purple.b)) << "y " << y;
}

TEST_F(OverlayRenderTest, ReviewDialogShowsFiveStarsAndAStarEndsTheFlow) {
    auto* review = services_->AddComponent<ReviewManager>();
    review->OpenReview();
    Seconds(0.3);
    auto* dialog = services_->GetComponentInChildren<LocalReviewDialog>(true);
    ASSERT_NE(dialog, nullptr);
    Frames(1);
    zk::Image image = Shot("review.png");
    ASSERT_EQ(image.width, 540);
    EXPECT_TRUE(Near(image.at(270, 620), 250, 250, 252, 12)) << "the panel";
    // Five yellow stars in a row across the middle.
    int row = 480 - 10, runs = 0;
    bool inside = false;
    for (int x = 0; x < 540; ++x) {
        bool yellow = Near(image.at(x, row), 250, 184, 26, 40);
        // A run is counted where yellow begins after another colour, so five separate stars give
        // 5, while touching stars would merge and give fewer.
        if (yellow && !inside) ++runs;
        inside = yellow;
    }
    EXPECT_EQ(runs, 5);
    EXPECT_TRUE(review->opened);
    // Stars are indexed from zero, so star 4 is the fifth and gives the rating of 5 checked below.
    Click(*dialog->star(4));
    Frames(1);
    EXPECT_FALSE(review->opened);
    EXPECT_EQ(static_cast<LocalStoreReview*>(review->sdk())->lastRating(), 5);
}

}  // namespace
}  // namespace zarvik::test
