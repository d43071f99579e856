// The shipped sound object: the prefab lists every clip of the library, loads
// from the assets folder, and every effect name the game requests is heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneSerializer.h"
#include "game/audio/AudioComponents.h"
#include "tests/audio/game/AudioFixture.h"

namespace zarvik {
namespace {

TEST(SoundPrefab, EveryRequestedEffectIsHeard) {
    const auto assets = std::filesystem::path(ZK_SOURCE_DIR) / "assets";
    zk::Assets::SetRoot(assets);
    RegisterAudioComponents();
    zk::AudioDevice& device = zk::Audio::Open(zk::AudioBackend::Loopback);
    device.SetRecording(true);

    auto prefab = zk::Assets::Load<zk::Prefab>("sounds/SoundManager");
    ASSERT_TRUE(prefab && prefab->root);
    zk::World world;
    world.AddSystem<zk::AudioSystem>();
    zk::GameObject* boot = world.Instantiate(*prefab->root);
    auto* sound = boot->GetComponent<ZarvikSoundManager>();
    ASSERT_TRUE(sound);
    // The two managers sit on one object, and the prefab's stored reference must resolve to that
    // very SoundManager in the new instance.
    ASSERT_EQ(sound->sound.get(), boot->GetComponent<SoundManager>());

    // Two sets catch a mismatch in both directions: a .wav file that the prefab does not list, and
    // a listed clip that has no .wav file of its name.
    std::set<std::string> listed, onDisk;
    for (const auto& clip : sound->clips) {
        ASSERT_TRUE(clip.ptr) << clip.name;
        listed.insert(clip.ptr->name());
    }
    for (const auto& entry : std::filesystem::directory_iterator(assets / "sounds")) {
        if (entry.path().extension() == ".wav") onDisk.insert(entry.path().stem().string());
    }
    EXPECT_EQ(listed, onDisk);

    sound->Initialize();
    for (const char* name : {"throw_blade", "walk", "cut_body", "human_killed", "clear_level"}) {
        // The record is emptied first, so the count of 1 below belongs to this name alone.
        device.ClearPlayed();
        sound->PlaySe(name, 1.0f, 1.0f, 0.0f);
        ASSERT_EQ(device.played().size(), 1u) << name;
        // The clip is compared by prefix, so a recorded name may go on after the requested one.
        EXPECT_TRUE(device.played()[0].clip.starts_with(name)) << device.played()[0].clip;
        world.Tick(1.0 / 60.0);
    }
    // Teardown runs against the setup: the instance goes first, then the prefab it came from, then
    // the asset cache, and the audio device last. The device reference must not be used after the
    // close.
    world.DestroyImmediate(boot);
    prefab.reset();
    zk::Assets::Clear();
    zk::Audio::Close();
}

}  // namespace
}  // namespace zarvik
