#pragma once
// The game's sound-effect library, synthesised from seeded recipes. Every name
// family has several variants ("walk_1" .. "walk_4") so that repeated effects
// vary; the game picks among clips by name prefix.
#include <string>
#include <vector>

#include "engine/audio/Wav.h"

namespace sfxgen {

constexpr int kSampleRate = 44100;

struct GeneratedSound {
    std::string name;  // file stem, e.g. "cut_body_2"
    zk::WavData wav;
};

/// The whole library in a fixed order; the same on every run.
std::vector<GeneratedSound> GenerateSoundLibrary();

// Single families, exposed for inspection; `variant` counts from 1.
zk::WavData ThrowBlade(int variant);
zk::WavData Walk(int variant);
zk::WavData CutBody(int variant);
zk::WavData HumanKilled(int variant);
zk::WavData ClearLevel(int variant);
zk::WavData Explosion(int variant);

}  // namespace sfxgen
