// The offline notice over the reachability source.
#include "tests/services/ServiceFixture.h"

#include <cmath>

#include "engine/platform/NetworkReachability.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiNetworkWindow.h"

namespace zarvik::test {
namespace {

// Opens the offline window over a reachability source that the tests control and checks when it
// stays, blinks and closes. The source reads online_ on each query, so a test drops or restores
// the network by assigning that member. The reachability settings are static and outlive a test,
// so the fixture clears a forced answer before it starts and removes its source at the end.
class NetworkWindowTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // A forced answer wins over the source, so one left behind would hide online_ from the
        // window.
        zk::NetworkReachability::Force(std::nullopt);
        zk::NetworkReachability::SetSource([this] { return online_; });
        zk::GameObject* go = world_->CreateGameObject("NetworkWindow");
        window_ = go->AddComponent<UiNetworkWindow>();
        zk::GameObject* root = world_->CreateGameObject("Root", &go->transform());
        zk::GameObject* icon = world_->CreateGameObject("Icon", &root->transform());
        icon->AddComponent<zk::RectTransform>();
        window_->root = root;
        window_->icon = icon->AddComponent<zk::Image>();
        // Init comes last, once the root and the icon it works with are assigned.
        window_->Init();
    }
    void TearDown() override {
        // The source captures this fixture and must be gone before the fixture is destroyed.
        zk::NetworkReachability::SetSource(nullptr);
        ServiceFixture::TearDown();
    }
    bool online_ = true;
    UiNetworkWindow* window_ = nullptr;
};

TEST_F(NetworkWindowTest, OnlineItOpensAndClosesWithinTheCall) {
    EXPECT_FALSE(window_->root->activeSelf());
    window_->Open();
    EXPECT_FALSE(window_->opened());
    EXPECT_FALSE(window_->root->activeSelf());
}

TEST_F(NetworkWindowTest, OfflineItWaitsWithABlinkingIconUntilANetworkReturns) {
    online_ = false;
    window_->Open();
    EXPECT_TRUE(window_->opened());
    EXPECT_TRUE(window_->root->activeSelf());
    // The icon vanishes about 0.1 s once every 3 s: sin(t 2pi/3) <= -0.995
    // around t = 2.25 s (+3k).
    std::vector<double> hidden;
    // Six seconds cover two periods of the blink. The sine stays under the threshold for 0.048 s
    // on either side of its lowest point, so the icon is hidden from about 2.20 to 2.30 s and from
    // 5.20 to 5.30 s, some 0.19 s in all.
    for (int i = 0; i < 600; ++i) {
        Frames(1, 0.01);
        if (!window_->icon->gameObject().activeSelf())
            hidden.push_back(world_->clock().unscaledTime);
    }
    ASSERT_FALSE(hidden.empty());
    EXPECT_NEAR(hidden.front(), 2.22, 0.05);
    EXPECT_NEAR(hidden.back(), 5.28, 0.05);
    EXPECT_NEAR(static_cast<double>(hidden.size()) * 0.01, 0.2, 0.04);  // two blinks
    EXPECT_TRUE(window_->opened());

    online_ = true;
    // One frame is enough: the open window asks for the network again as it updates.
    Frames(1);
    EXPECT_FALSE(window_->opened());
    EXPECT_FALSE(window_->root->activeSelf());
}

TEST(NetworkReachability, ForcedAnswerWinsOverTheSource) {
    zk::NetworkReachability::SetSource([] { return false; });
    // Each forced answer is set against a source that says the opposite, so neither can pass by
    // agreeing with it.
    zk::NetworkReachability::Force(true);
    EXPECT_TRUE(zk::NetworkReachability::reachable());
    zk::NetworkReachability::Force(false);
    zk::NetworkReachability::SetSource([] { return true; });
    EXPECT_FALSE(zk::NetworkReachability::reachable());
    zk::NetworkReachability::Force(std::nullopt);
    EXPECT_TRUE(zk::NetworkReachability::reachable());
    zk::NetworkReachability::SetSource(nullptr);
    // With no source the answer depends on the machine's interfaces, so it is compared with the
    // direct query and not with a fixed value.
    EXPECT_EQ(zk::NetworkReachability::reachable(), zk::NetworkReachability::AnyInterfaceUp());
}

}  // namespace
}  // namespace zarvik::test
