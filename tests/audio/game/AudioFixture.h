#pragma once
// A world with the boot scene's audio objects and a user record published as
// Registries::user, on the deterministic loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
// Main.h's serialised references need their targets complete wherever it is included.
#include "game/app/LevelTable.h"
#include "game/app/Registries.h"
#include "game/app/UserData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/ZarvikSoundManager.h"
#include "game/services/ByteBrewManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MaxSdkManager.h"
#include "game/services/OdeeoManager.h"
#include "game/services/ReviewManager.h"

namespace zarvik::test {

inline std::shared_ptr<zk::AudioClip> Tone(std::string name, float seconds, float hz = 440.0f) {
    const int rate = 48000;
    std::vector<float> s(std::size_t(seconds * float(rate)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.5f * float(std::sin(2.0 * M_PI * double(hz) * double(i) / rate));
    }
    return zk::AudioClip::FromFloats(std::move(name), s, 1, rate);
}

class AudioWorld : public ::testing::Test {
protected:
    void SetUp() override {
        device = &zk::Audio::Open(zk::AudioBackend::Loopback);
        device->SetRecording(true);
        world.AddSystem<zk::AudioSystem>();
        Registries::user = &user;
        zk::Log::SetDevMode(false);
        boot = world.CreateGameObject("SoundManager");
        channels = boot->AddComponent<SoundManager>();
        sound = boot->AddComponent<ZarvikSoundManager>();
        sound->sound = channels;
    }
    void TearDown() override {
        Registries::user = nullptr;
        zk::Log::SetDevMode(false);
        zk::Audio::Close();
    }
    void AddClip(std::shared_ptr<zk::AudioClip> clip) {
        zk::Asset<zk::AudioClip> asset;
        asset.name = clip->name();
        asset.ptr = std::move(clip);
        sound->clips.push_back(std::move(asset));
    }
    /// One frame of `dt` seconds of real time.
    void Frame(double dt = 1.0 / 60.0) { world.Tick(dt); }
    /// Names of the clips played so far, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& r : device->played()) names.push_back(r.clip);
        return names;
    }

    zk::AudioDevice* device = nullptr;
    zk::World world;
    UserData user;
    zk::GameObject* boot = nullptr;
    SoundManager* channels = nullptr;
    ZarvikSoundManager* sound = nullptr;
};

}  // namespace zarvik::test
