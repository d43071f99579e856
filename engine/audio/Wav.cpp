/*
 * Converts between WAV bytes and interleaved signed 16-bit samples. DecodeWav walks the chunks to
 * find the format and the data, validates the format, then converts sample by sample according to
 * width; EncodeWav writes a fixed header followed by the samples. The helpers build little-endian
 * values byte by byte, so neither the host's byte order nor the alignment of the input matters.
 */
#include "engine/audio/Wav.h"

#include <cmath>
#include <cstring>

namespace zk {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Anything longer is not a sound effect; refusing it bounds memory on bad input.
constexpr uint32_t kMaxSampleRate = 384000;

uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::optional<WavData> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

int16_t FromFloat(float v) {
    if (!(v == v)) return 0;  // NaN
    // Clamping first keeps the scaled value within 16 bits: 1.5 gives 32767 and -1.5 gives -32767.
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    return int16_t(std::lround(v * 32767.0f));
}

}  // namespace

std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
    // The length test comes first, so the tag comparisons cannot read past the end. The RIFF size
    // field between the two tags is not checked.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        std::size_t bodyStart = pos + 8;
        std::size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below take up the first 16 bytes, so a shorter body is refused
            // before any is read.
            if (size < 16 || size > available) return Fail(error, "bad fmt chunk");
            const uint8_t* f = chunk + 8;
            format = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            if (format == kFormatExtensible) {
                if (size < 40) return Fail(error, "bad extensible fmt chunk");
                format = ReadU16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Some writers leave the size at 0 or too large when streaming; take what is there.
            data = chunk + 8;
            dataSize = (size == 0 || size > available) ? available : size;
            // A data chunk may come before the format; the walk then goes on to look for it.
            if (haveFormat) break;
        }
        if (size > available) break;
        // An odd size skips one extra byte: a 5-byte body starting at 20 puts the next chunk at
        // 26.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(error, "missing fmt chunk");
    if (!data) return Fail(error, "missing data chunk");
    if (channels < 1 || channels > 2) return Fail(error, "only mono and stereo are supported");
    if (rate < 1000 || rate > kMaxSampleRate) return Fail(error, "unsupported sample rate");
    bool intPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool floatPcm = format == kFormatFloat && bits == 32;
    if (!intPcm && !floatPcm) return Fail(error, "unsupported sample format");
    const int bytesPerSample = bits / 8;
    // The conversion loop steps by sample width alone, so frames must hold no padding. 16-bit
    // stereo needs a block align of 4.
    if (blockAlign != bytesPerSample * channels) return Fail(error, "inconsistent block align");

    WavData out;
    out.channels = channels;
    out.sampleRate = int(rate);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo give 10 / 2 / 2 * 2 = 4 samples, and
    // the last 2 bytes are dropped.
    const std::size_t count = dataSize / bytesPerSample / channels * channels;
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        int16_t v = 0;
        if (floatPcm) {
            uint32_t raw = ReadU32(s);
            float f;
            std::memcpy(&f, &raw, sizeof f);
            v = FromFloat(f);
        } else if (bits == 8) {
            // Shifts the midpoint to zero and widens: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = int16_t((int(s[0]) - 128) << 8);  // 8-bit WAV is unsigned
        } else {
            // Keep the top 16 bits of wider integer samples (little-endian, signed).
            v = int16_t(ReadU16(s + bytesPerSample - 2));
        }
        out.samples[i] = v;
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const WavData& data) {
    const uint32_t dataBytes = uint32_t(data.samples.size() * 2);
    const uint16_t channels = uint16_t(data.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file. 100 mono samples make 200 data
    // bytes, a size of 236 and a file of 244 bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, uint32_t(data.sampleRate));
    // Bytes per second: 44100 in stereo gives 44100 * 2 * 2 = 176400.
    PutU32(out, uint32_t(data.sampleRate) * channels * 2);
    PutU16(out, uint16_t(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : data.samples) PutU16(out, uint16_t(s));
    return out;
}

}  // namespace zk
