// WAV decoding of the formats tools write, and refusal of broken files.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"

namespace zk {
namespace {

// Assembles WAV files byte by byte in memory and checks what the decoder makes of them. Header
// writes the RIFF, LIST, fmt and data chunks in little-endian order around the given sample bytes,
// without checking the values, so the same builder serves valid formats and ones that must be
// refused. The round-trip test uses EncodeWav instead, and the last test covers how a clip made
// from floats reports its size and identity.
std::vector<uint8_t> Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                            const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // Counts what follows this field: the WAVE tag (4), the fmt chunk (8 + 16), the LIST chunk (8
    // + 6) and the data chunk (8 + data).
    u32(uint32_t(4 + 8 + 16 + 8 + 6 + 8 + data.size()));
    tag("WAVE");
    tag("LIST");  // an unrelated chunk before fmt must be skipped
    // A reader that skips exactly 5 bytes lands on the pad byte and misses the fmt tag.
    u32(5);
    out.insert(out.end(), {'I', 'N', 'F', 'O', 'x', 0});  // odd size plus pad byte
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(Wav, EncodeDecodeRoundTrip) {
    WavData in;
    in.channels = 2;
    in.sampleRate = 22050;
    in.samples = {0, 1, -1, 32767, -32768, 1234};
    auto bytes = EncodeWav(in);
    // 6 samples of 2 bytes make the 12 bytes after the 44-byte header.
    EXPECT_EQ(bytes.size(), 44u + 12u);
    auto out = DecodeWav(bytes);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->channels, 2);
    EXPECT_EQ(out->sampleRate, 22050);
    EXPECT_EQ(out->samples, in.samples);
    EXPECT_EQ(out->frames(), 3u);
}

TEST(Wav, DecodesOtherSampleFormats) {
    struct Case {
        uint16_t format, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    float half = 0.5f, neg = -1.0f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &neg, 4);
    // 8-bit samples are unsigned around 128, so 255 becomes 127 x 256. Wider integers keep their
    // top two bytes: 00 34 12 gives 0x1234. Floats fit a scale of 32767 with rounding: 0.5 gives
    // 16383.5, hence 16384, and -1 gives -32767.
    const Case cases[] = {
        {1, 8, {128, 255, 0}, {0, 127 << 8, -32768}},
        {1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
        {1, 32, {0, 0, 0x00, 0x40, 0, 0, 0x00, 0xC0}, {0x4000, -0x4000}},
        {3, 32, floats, {16384, -32767}},
    };
    for (const Case& c : cases) {
        auto out = DecodeWav(Header(c.format, 1, 8000, c.bits, c.data));
        ASSERT_TRUE(out) << c.bits;
        EXPECT_EQ(out->samples, c.expected) << c.bits;
    }
}

TEST(Wav, RefusesBrokenFiles) {
    // Must decode first, so that the cases cut from it fail because of the cut.
    std::vector<uint8_t> good = Header(1, 1, 8000, 16, {1, 0, 2, 0});
    ASSERT_TRUE(DecodeWav(good));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not riff", std::vector<uint8_t>(good.begin() + 4, good.end())});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)});
    cases.push_back({"5 channels", Header(1, 5, 8000, 16, {0, 0})});
    cases.push_back({"12-bit", Header(1, 1, 8000, 12, {0, 0})});
    cases.push_back({"mu-law", Header(7, 1, 8000, 8, {0})});
    cases.push_back({"rate 0", Header(1, 1, 0, 16, {0, 0})});
    auto truncatedFmt = good;
    // RIFF header (12) and LIST chunk (14) end at byte 26, so 30 bytes keep the fmt tag but not
    // its size.
    truncatedFmt.resize(30);  // cut inside the fmt chunk
    cases.push_back({"truncated fmt", truncatedFmt});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Wav, TruncatedDataKeepsWholeFrames) {
    auto bytes = Header(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0});
    // Leaves 5 of the 8 data bytes the header still announces: one 4-byte stereo frame, and a
    // spare byte that is dropped.
    bytes.resize(bytes.size() - 3);  // a writer that died mid-frame
    auto out = DecodeWav(bytes);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->samples, (std::vector<int16_t>{1, 2}));
}

TEST(AudioClip, LengthAndName) {
    // 24000 interleaved values are 12000 stereo frames, and 12000 / 48000 = 0.25 s; samples()
    // counts frames, not values.
    std::vector<float> s(24000, 0.25f);
    auto clip = AudioClip::FromFloats("buzz", s, 2, 48000);
    EXPECT_EQ(clip->name(), "buzz");
    EXPECT_EQ(clip->samples(), 12000u);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->data()[0], int16_t(8192));
    // The serial tells clips apart even when name and content are equal.
    EXPECT_NE(clip->serial(), AudioClip::FromFloats("buzz", s, 2, 48000)->serial());
}

}  // namespace
}  // namespace zk
