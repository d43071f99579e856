// The review flow's `opened` contract over the local store, its dialog, and
// the resolution steps driven by the frame rate of the last level.
#include "tests/services/ServiceFixture.h"

#include "engine/platform/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "game/services/ResolutionManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/sdk/ClickAction.h"
#include "game/services/sdk/LocalReviewDialog.h"
#include "game/services/sdk/LocalStoreReview.h"

namespace zarvik::test {
namespace {

using ReviewTest = ServiceFixture;

// `opened` goes up inside `OpenReview` itself, before the store is known to be unavailable. It is
// still up three frames later and has to fall within the next 0.25 s, so a caller polling it is
// not left waiting.
TEST_F(ReviewTest, WithoutTheStoreTheRequestFailsAndOpenedFallsBack) {
    ServiceConfig::Mutable().review.storeAvailable = false;
    auto* review = services_->AddComponent<ReviewManager>();
    review->OpenReview();
    EXPECT_TRUE(review->opened);
    Frames(3);
    EXPECT_TRUE(review->opened);  // the request takes its time
    Seconds(0.25);
    EXPECT_FALSE(review->opened);
    auto* sdk = static_cast<LocalStoreReview*>(review->sdk());
    EXPECT_FALSE(sdk->dialogOpen());
    // -1 stands for no star picked, which is how a failed request ends.
    EXPECT_EQ(sdk->lastRating(), -1);
}

TEST_F(ReviewTest, TheDialogStaysUntilAStarOrCloseIsClicked) {
    zk::Application::SetHeadless(false);
    auto* review = services_->AddComponent<ReviewManager>();
    review->OpenReview();
    Seconds(0.25);
    auto* dialog = services_->GetComponentInChildren<LocalReviewDialog>(true);
    ASSERT_NE(dialog, nullptr);
    auto* sdk = static_cast<LocalStoreReview*>(review->sdk());
    ASSERT_TRUE(sdk->dialogOpen());
    Frames(1);
    EXPECT_TRUE(dialog->panel()->activeInHierarchy());
    // Twenty times the 0.25 s in which the request without a store gave up, so a dialog that
    // closed itself within that time would show here.
    Seconds(5);
    EXPECT_TRUE(review->opened);
    zk::PointerEventData click;
    // Stars are indexed from zero, so `star(3)` is the fourth and gives rating 4. The click goes
    // straight to the component, without any pointer position.
    dialog->star(3)->GetComponent<ClickAction>()->OnPointerClick(click);
    EXPECT_TRUE(review->opened);  // the launch completes on a later frame
    Frames(1);
    EXPECT_FALSE(review->opened);
    EXPECT_EQ(sdk->lastRating(), 4);
    EXPECT_FALSE(dialog->panel()->activeInHierarchy());
}

// The screen size is static state shared between tests. It is reset after the native size is set,
// so each test starts at the full 1080x2400, and again on the way out.
class ResolutionTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        zk::Screen::SetNativeSize(1080, 2400);
        zk::Screen::ResetResolution();
    }
    void TearDown() override {
        zk::Screen::ResetResolution();
        ServiceFixture::TearDown();
    }
};

// At 45 fps or more the ratio rises by 0.1, below that it drops by 0.1. The saved value is not
// clamped but the one in use is held to 0.5 to 1.0: 1.0 at 60 fps stores 1.1 and applies 1.0, and
// 0.5 at 30 fps stores 0.4 and applies 0.5.
TEST_F(ResolutionTest, StepsByTheLevelsFrameRateAndClampsWhenApplied) {
    struct Case {
        float ratio, fps, stored, applied;
    };
    const Case cases[] = {
        {0.7f, 45.0f, 0.8f, 0.8f}, {0.7f, 44.9f, 0.6f, 0.6f}, {1.0f, 60.0f, 1.1f, 1.0f},
        {0.5f, 30.0f, 0.4f, 0.5f}, {0.5f, 45.0f, 0.6f, 0.6f},
    };
    for (const Case& c : cases) {
        UserData& user = UseUser();
        user.resolutionRatio = c.ratio;
        ResolutionManager manager;
        manager.Initialize();
        manager.UpdateResolution(c.fps);
        zk::Prefs::Reload();
        auto stored = UserData::Load();
        EXPECT_NEAR(stored->resolutionRatio, c.stored, 1e-5) << c.ratio << " at " << c.fps;
        EXPECT_NEAR(user.resolutionRatio, c.applied, 1e-5) << c.ratio << " at " << c.fps;
        EXPECT_EQ(zk::Screen::width(), static_cast<int>(user.resolutionRatio * 1080.0f));
        // Without this the next manager would record the lowered width as its starting size.
        zk::Screen::ResetResolution();
    }
}

TEST_F(ResolutionTest, RendersAtTheRatioOfTheScreenSizeTakenAtStart) {
    UseUser().resolutionRatio = 0.7f;
    ResolutionManager manager;
    manager.Initialize();
    EXPECT_EQ(manager.initWidth, 1080);
    EXPECT_EQ(manager.initHeight, 2400);
    EXPECT_EQ(zk::Screen::width(), 756);
    EXPECT_EQ(zk::Screen::height(), 1680);
    // Later steps scale the size recorded at start, not the lowered one.
    manager.UpdateResolution(60);
    // 0.8 of 1080 is 864, whereas scaling the lowered 756 would give 604.
    EXPECT_EQ(zk::Screen::width(), static_cast<int>(Registries::user->resolutionRatio * 1080.0f));
    EXPECT_NEAR(Registries::user->resolutionRatio, 0.8f, 1e-5);
}

TEST_F(ResolutionTest, ASmallWindowScalesAPhoneClassReferenceAndStaysSharp) {
    struct Case {
        int windowW, windowH;
        float ratio;
        int renderW, renderH;
    };
    // A 360x640 window is scaled from 1080x1920, and half of that, 540x960, is more than the
    // window holds, so it renders at 360x640. 1440x3200 is its own reference, and 0.6 of it is
    // 864x1920.
    const Case cases[] = {
        {540, 960, 0.5f, 540, 960},     // desktop window: 0.5 of 1080x1920, full size
        {540, 960, 1.0f, 540, 960},     // never beyond the window
        {360, 640, 0.5f, 360, 640},     //
        {720, 1280, 0.5f, 540, 960},    // grown to 1080x1920
        {1080, 1920, 0.5f, 540, 960},   // a phone-class screen is its own reference
        {1440, 3200, 0.6f, 864, 1920},  //
    };
    for (const Case& c : cases) {
        zk::Screen::SetNativeSize(c.windowW, c.windowH);
        zk::Screen::ResetResolution();
        UseUser().resolutionRatio = c.ratio;
        ResolutionManager manager;
        manager.Initialize();
        EXPECT_EQ(zk::Screen::width(), c.renderW)
            << c.windowW << "x" << c.windowH << " " << c.ratio;
        EXPECT_EQ(zk::Screen::height(), c.renderH)
            << c.windowW << "x" << c.windowH << " " << c.ratio;
    }
}

}  // namespace
}  // namespace zarvik::test
