#pragma once
// An immutable sound: 16-bit PCM samples with a name (the asset name without
// folder or extension, e.g. "cut_body_2"). Devices upload it lazily and keep
// their own copy per clip, so a clip never holds a platform handle.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace zk {

class AudioClip {
public:
    AudioClip(std::string name, WavData data);

    /// Decodes WAV bytes; returns null (and sets `error`) when they are not a playable WAV.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string* error = nullptr);
    /// Reads a WAV file; the clip is named after the file's stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path,
                                              std::string* error = nullptr);
    /// Builds a clip from float samples in [-1, 1] (test tones, generated sounds).
    static std::shared_ptr<AudioClip> FromFloats(std::string name, std::span<const float> samples,
                                                 int channels, int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return data_.channels; }
    int frequency() const { return data_.sampleRate; }      // frames per second
    std::size_t samples() const { return data_.frames(); }  // frames (per channel)
    float length() const;                                   // seconds
    std::span<const int16_t> data() const { return data_.samples; }
    /// Unique per clip object for this process; devices key their uploads by it.
    uint64_t serial() const { return serial_; }

private:
    std::string name_;
    WavData data_;
    uint64_t serial_;
};

}  // namespace zk
