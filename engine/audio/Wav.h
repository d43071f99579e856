#pragma once
// RIFF/WAVE reading and writing for the sound library. Decoding accepts what
// common tools write (8/16/24/32-bit integer PCM, 32-bit float, mono or stereo,
// plain or "extensible" headers) and converts it to signed 16-bit samples, the
// one format every OpenAL implementation plays. Malformed or truncated files are
// refused with a reason instead of being half-read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zk {

struct WavData {
    int channels = 1;              // 1 (mono) or 2 (stereo)
    int sampleRate = 44100;        // frames per second
    std::vector<int16_t> samples;  // interleaved, channels * frames values
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// Parses a whole .wav file; on failure returns nothing and, if given, sets `error`.
std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

/// Writes a canonical 44-byte-header 16-bit PCM file. The output depends only on
/// `data`, so generated files are byte-identical run after run.
std::vector<uint8_t> EncodeWav(const WavData& data);

}  // namespace zk
