#pragma once
// zk_audio: sound output for the game. Needs OpenAL Soft (the only audio
// library on the target machines), zk_math and zk_core (components, the world's
// per-frame hooks and the asset loaders).
//
// One device serves the whole process, opened on first use. AudioBackend::Auto
// tries a real output first, then OpenAL's loopback, then the silent device,
// so the game runs unchanged with or without a sound card. ZK_AUDIO=device,
// loopback or silent in the environment forces a backend.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace zk {

enum class AudioBackend { Auto, Device, Loopback, Silent };

/// "auto", "device", "loopback" or "silent"; nothing for anything else.
std::optional<AudioBackend> ParseAudioBackend(std::string_view text);

class Audio {
public:
    /// Replaces the process's device with a new one of the given backend. Device
    /// and Loopback fall back to the silent device when they cannot open.
    static AudioDevice& Open(AudioBackend backend = AudioBackend::Auto);
    /// Installs a device made elsewhere (tests).
    static AudioDevice& Install(std::unique_ptr<AudioDevice> device);
    /// The current device, opened with Auto (or ZK_AUDIO) on first use.
    static AudioDevice& device();
    static bool isOpen();
    /// Advances the device to the active world's real (unscaled) time. Called by
    /// the audio system each frame and by sources before they look at a voice; a
    /// new world or a new device starts counting afresh.
    static void Sync();
    /// Closes the device. Voices held by live sources become invalid ids that
    /// the next device ignores.
    static void Close();
};

}  // namespace zk
