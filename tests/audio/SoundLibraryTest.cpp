// The generated sound library: the committed files are exactly the generator's
// output, every effect name has several distinct variants, and each family has
// the acoustic traits of what it stands for (measured, not listened to).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/AudioClip.h"
#include "tests/audio/SignalMeasure.h"
#include "tools/sfxgen/synth/SoundLibrary.h"

namespace zk {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(ZK_SOURCE_DIR) / "assets" / "sounds";

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

std::vector<float> Floats(const WavData& wav) {
    std::vector<float> out;
    for (int16_t s : wav.samples) out.push_back(float(s) / 32768.0f);
    return out;
}

TEST(SoundLibrary, CommittedFilesAreTheGeneratorsOutput) {
    const auto library = sfxgen::GenerateSoundLibrary();
    std::set<std::string> expected;
    for (const auto& sound : library) {
        expected.insert(sound.name + ".wav");
        auto committed = ReadBytes(kSounds / (sound.name + ".wav"));
        EXPECT_TRUE(committed == EncodeWav(sound.wav))
            << sound.name << " differs from the generator; rebuild target sfx_assets";
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
        if (entry.path().extension() == ".wav") present.insert(entry.path().filename().string());
    }
    EXPECT_EQ(present, expected);
}

TEST(SoundLibrary, GenerationIsRepeatable) {
    EXPECT_EQ(sfxgen::CutBody(2).samples, sfxgen::CutBody(2).samples);
    EXPECT_EQ(sfxgen::HumanKilled(1).samples, sfxgen::HumanKilled(1).samples);
}

TEST(SoundLibrary, EveryEffectNameHasDistinctLoadableVariants) {
    for (const char* family : {"throw_blade", "walk", "cut_body", "human_killed", "clear_level"}) {
        std::vector<std::shared_ptr<AudioClip>> variants;
        for (int v = 1; v <= 16; ++v) {
            auto path = kSounds / (std::string(family) + "_" + std::to_string(v) + ".wav");
            if (!std::filesystem::exists(path)) break;
            std::string error;
            auto clip = AudioClip::LoadWav(path.string(), &error);
            ASSERT_TRUE(clip) << path << ": " << error;
            EXPECT_EQ(clip->name(), std::string(family) + "_" + std::to_string(v));
            EXPECT_GT(clip->length(), 0.1f);
            EXPECT_LT(clip->length(), 2.0f);
            variants.push_back(clip);
        }
        ASSERT_GE(variants.size(), 3u) << family;
        for (std::size_t a = 0; a < variants.size(); ++a) {
            for (std::size_t b = a + 1; b < variants.size(); ++b) {
                auto da = variants[a]->data(), db = variants[b]->data();
                EXPECT_FALSE(std::equal(da.begin(), da.end(), db.begin(), db.end()))
                    << variants[a]->name() << " == " << variants[b]->name();
            }
        }
    }
}

constexpr double kRate = sfxgen::kSampleRate;
constexpr std::size_t kWindow = 1024;  // ~23 ms

// A footstep is short, front-loaded and dark.
TEST(SoundLibrary, WalkIsAShortLowThump) {
    for (int v = 1; v <= 4; ++v) {
        auto x = Floats(sfxgen::Walk(v));
        auto env = test::RmsEnvelope(x, kWindow / 4);
        auto peak = std::max_element(env.begin(), env.end()) - env.begin();
        EXPECT_LT(double(peak) * kWindow / 4 / kRate, 0.02) << v;
        EXPECT_LT(env.back(), 0.05 * env[std::size_t(peak)]) << v;  // gone by the end
        EXPECT_LT(test::Centroid(x, kRate, 0, 2048), 1500.0) << v;
    }
}

// A whoosh swells and fades, and brightens toward its loudest point.
TEST(SoundLibrary, ThrowBladeSwellsAndSweeps) {
    for (int v = 1; v <= 4; ++v) {
        auto x = Floats(sfxgen::ThrowBlade(v));
        auto env = test::RmsEnvelope(x, kWindow);
        auto peak = std::size_t(std::max_element(env.begin(), env.end()) - env.begin());
        double where = double(peak) / double(env.size());
        EXPECT_GT(where, 0.3) << v;
        EXPECT_LT(where, 0.75) << v;
        EXPECT_LT(env.front(), 0.3 * env[peak]) << v;  // no hard attack
        double atStart = test::Centroid(x, kRate, kWindow, kWindow);
        double atPeak = test::Centroid(x, kRate, peak * kWindow, kWindow);
        EXPECT_GT(atPeak, 1.5 * atStart) << v;
    }
}

// A slice opens with a bright edge and leaves a darker wet tail.
TEST(SoundLibrary, CutBodyIsABrightHitWithAWetTail) {
    for (int v = 1; v <= 3; ++v) {
        auto x = Floats(sfxgen::CutBody(v));
        auto env = test::RmsEnvelope(x, kWindow);
        EXPECT_EQ(std::max_element(env.begin(), env.end()) - env.begin(), 0) << v;
        double onset = test::Centroid(x, kRate, 0, kWindow);
        double tail = test::Centroid(x, kRate, std::size_t(0.12 * kRate), 2048);
        EXPECT_GT(onset, 3000.0) << v;
        EXPECT_LT(tail, 0.5 * onset) << v;
        EXPECT_GT(test::Rms(std::span<const float>(x).subspan(std::size_t(0.1 * kRate), 4096)),
                  0.01)
            << v;  // the tail is heard, not just a click
    }
}

// A cry is voiced (strongly periodic) in a raised male voice range, and falls. The
// search starts at 200 Hz because the strained voice alternates pulse strengths,
// which puts a weaker period at twice the pitch period.
TEST(SoundLibrary, HumanKilledIsAVoicedFallingCry) {
    for (int v = 1; v <= 3; ++v) {
        auto x = Floats(sfxgen::HumanKilled(v));
        double early = 0.0, late = 0.0;
        double f0Early = test::AutocorrelationPitch(x, kRate, std::size_t(0.12 * kRate), 2048,
                                                    200.0, 600.0, &early);
        double f0Late = test::AutocorrelationPitch(x, kRate, x.size() - std::size_t(0.3 * kRate),
                                                   2048, 200.0, 600.0, &late);
        EXPECT_GT(early, 0.6) << v;
        EXPECT_GT(late, 0.6) << v;
        EXPECT_GT(f0Early, 250.0) << v;
        EXPECT_LT(f0Early, 480.0) << v;
        EXPECT_LT(f0Late, 0.85 * f0Early)
            << v << ": " << f0Early << " -> " << f0Late << " (" << early << ", " << late << ")";
    }
}

// A jingle is tuned to the scale and ends higher than it starts.
TEST(SoundLibrary, ClearLevelIsATunedRisingJingle) {
    auto nearestNoteError = [](double hz) {
        double semis = 12.0 * std::log2(hz / 440.0);
        return std::fabs(semis - std::round(semis));  // in semitones
    };
    for (int v = 1; v <= 3; ++v) {
        auto x = Floats(sfxgen::ClearLevel(v));
        double first = test::PeakFrequency(x, kRate, 0, 4096, 200.0, 2000.0);
        double last =
            test::PeakFrequency(x, kRate, x.size() - std::size_t(0.7 * kRate), 4096, 200.0, 2000.0);
        EXPECT_LT(nearestNoteError(first), 0.1) << v << ": " << first;
        EXPECT_LT(nearestNoteError(last), 0.1) << v << ": " << last;
        EXPECT_GT(last, first * 1.3) << v;
    }
}

}  // namespace
}  // namespace zk
