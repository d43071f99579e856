/*
 * Builds clips from WAV bytes, a WAV file or float samples. LoadWav reads the whole file and
 * passes it to FromWav; every route ends in the constructor, which draws the serial.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zk {
namespace {
// Atomic, so clips built on different threads still get distinct serials.
std::atomic<uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, WavData data)
    : name_(std::move(name)), data_(std::move(data)), serial_(nextSerial++) {}

float AudioClip::length() const {
    // Divides as double and narrows last: 22050 frames at 44100 Hz give 0.5 s.
    return data_.sampleRate > 0 ? float(double(samples()) / data_.sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string* error) {
    auto decoded = DecodeWav(bytes, error);
    if (!decoded) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(*decoded));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return FromWav(std::filesystem::path(path).stem().string(), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, std::span<const float> samples,
                                                 int channels, int sampleRate) {
    WavData data;
    data.channels = channels;
    data.sampleRate = sampleRate;
    data.samples.reserve(samples.size());
    for (float s : samples) {
        // Clamped first because a larger value would not fit 16 bits: 1.5 becomes 1 and is stored
        // as 32767, while -1 becomes -32767.
        float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        data.samples.push_back(int16_t(std::lround(c * 32767.0f)));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

}  // namespace zk
