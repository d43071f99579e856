// The ice lake: the buoyancy curve and the water's thinning, a floe that
// rides lower under a load and back up without it and settles rather than
// bobbing, a loaded floe that sinks once the water has thinned while an
// empty one stays afloat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/LevelTypes.h"
#include "game/levels/Level_Ice_Block.h"
#include "game/levels/ZarvikLevel_Ice_1.h"

namespace zarvik {
namespace {

using zk::Vector3;

TEST(IceLake, SubmergedVolumeAndDensity) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        float depth, volume;
    } cases[] = {{-3, 0}, {-0.01f, 0}, {0, 0}, {1, 2 * pi / 3}, {2, 4 * pi / 3}, {5, 4 * pi / 3}};
    for (const Case& c : cases)
        EXPECT_NEAR(ZarvikLevel_Ice_1::SubmergedVolume(c.depth), c.volume, 1e-5f) << c.depth;
    struct D {
        float t, duration, density;
    } densities[] = {{-1, 20, 90}, {0, 20, 90}, {10, 20, 65}, {20, 20, 40}, {60, 20, 40}};
    for (const D& d : densities)
        EXPECT_FLOAT_EQ(ZarvikLevel_Ice_1::Density(d.t, d.duration), d.density) << d.t;
}

class FloeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterLevelTypes();
        world.MakeActive();
        zk::Physics::SetGravity({0, -9.81f, 0});
        zk::Time::SetFixedDeltaTime(0.005f);
        lake = world.CreateGameObject("Lake")->AddComponent<ZarvikLevel_Ice_1>();
        lake->duration = 1e6f;  // the water of the start
        zk::GameObject* f = world.CreateGameObject("Floe");
        f->transform().SetPosition({0, 0.25f, 0});
        floe = f->AddComponent<zk::Rigidbody>();
        floe->SetIsKinematic(true);
        floe->SetMass(100);
        f->AddComponent<zk::BoxCollider>()->SetSize({2.8f, 0.5f, 2.8f});
        f->AddComponent<Level_Ice_Block>();
        lake->bodies.emplace_back(floe);
    }
    zk::Rigidbody* Load(float kg) {
        zk::GameObject* l = world.CreateGameObject("Load");
        l->transform().SetPosition(floe->position() + Vector3(0.6f, 0.75f, 0));
        auto* body = l->AddComponent<zk::Rigidbody>();
        l->AddComponent<zk::BoxCollider>()->SetSize({0.4f, 0.8f, 0.4f});
        body->SetMass(kg);
        return body;
    }
    // Seconds of physics; returns the largest heave speed in the last second.
    float Run(float seconds) {
        float last = 0;
        const int steps = int(seconds / 0.005f);
        for (int i = 0; i < steps; ++i) {
            world.Tick(0.005);
            if (i >= steps - 200) last = std::max(last, std::abs(floe->velocity().y));
        }
        return last;
    }
    zk::World world;
    ZarvikLevel_Ice_1* lake = nullptr;
    zk::Rigidbody* floe = nullptr;
};

TEST_F(FloeTest, AFloeRidesLowerUnderALoadBackUpWithoutItAndSettles) {
    EXPECT_LT(Run(6), 0.01f) << "still bobbing";
    const float empty = floe->position().y;
    // Afloat where the cap's water weighs what the floe does.
    EXPECT_NEAR(ZarvikLevel_Ice_1::SubmergedVolume(1 - empty) * 90, 100, 1) << empty;

    zk::Rigidbody* load = Load(75);
    EXPECT_LT(Run(6), 0.01f);
    const float loaded = floe->position().y;
    EXPECT_NEAR(ZarvikLevel_Ice_1::SubmergedVolume(1 - loaded) * 90, 175, 3) << loaded;
    EXPECT_NEAR(load->position().y, loaded + 0.25f + 0.4f, 0.02f) << "the load stands on the ice";

    world.DestroyImmediate(&load->gameObject());
    EXPECT_LT(Run(6), 0.01f);
    EXPECT_NEAR(floe->position().y, empty, 0.01f);
}

TEST_F(FloeTest, ThinWaterSinksALoadedFloeAndCarriesAnEmptyOne) {
    lake->duration = 1;
    lake->time = 2;  // thinned all the way: 40 kg/m^3 carries 168 kg at most
    zk::Rigidbody* load = Load(75);
    Run(5);
    // Under for good, and still going down (slowly: the water brakes it).
    EXPECT_LT(floe->position().y, -0.9f) << "175 kg is more than the water carries";
    EXPECT_LT(floe->velocity().y, -0.005f);
    EXPECT_LT(load->position().y, floe->position().y + 0.7f);
    world.DestroyImmediate(&load->gameObject());
    Run(8);
    EXPECT_NEAR(ZarvikLevel_Ice_1::SubmergedVolume(1 - floe->position().y) * 40, 100, 1);
}

}  // namespace
}  // namespace zarvik
