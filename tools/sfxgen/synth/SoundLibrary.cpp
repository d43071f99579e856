#include "tools/sfxgen/synth/SoundLibrary.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/synth/Rng.h"
#include "tools/sfxgen/synth/Svf.h"

namespace sfxgen {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * M_PI;

std::vector<double> Buffer(double seconds) {
    return std::vector<double>(std::size_t(seconds * kRate));
}
double TimeOf(std::size_t i) {
    return double(i) / kRate;
}

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

/// Exponential glide from a to b as x goes 0..1 (pitch and cutoff sweeps).
double Glide(double a, double b, double x) {
    return a * std::pow(b / a, std::clamp(x, 0.0, 1.0));
}

/// Attack-decay envelope: rises over `attack` s, then decays with time constant `tau` s.
double Ad(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    return rise * std::exp(-t / tau);
}

/// Removes DC, fades the ends against clicks, scales to `peak` and quantises.
zk::WavData Finish(std::vector<double> x, double peak) {
    // One-pole high-pass at ~20 Hz.
    const double r = 1.0 - kTwoPi * 20.0 / kRate;
    double prevIn = 0.0, prevOut = 0.0;
    for (double& v : x) {
        double out = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
    const std::size_t fadeIn = std::size_t(0.001 * kRate), fadeOut = std::size_t(0.008 * kRate);
    for (std::size_t i = 0; i < fadeIn && i < x.size(); ++i) x[i] *= double(i) / double(fadeIn);
    for (std::size_t i = 0; i < fadeOut && i < x.size(); ++i) {
        x[x.size() - 1 - i] *= double(i) / double(fadeOut);
    }
    double maxAbs = 0.0;
    for (double v : x) maxAbs = std::max(maxAbs, std::fabs(v));
    const double gain = maxAbs > 0.0 ? peak / maxAbs : 0.0;
    zk::WavData wav;
    wav.channels = 1;
    wav.sampleRate = kSampleRate;
    wav.samples.reserve(x.size());
    for (double v : x)
        wav.samples.push_back(int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0)));
    return wav;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace

// Air torn by a blade: noise through a band-pass whose centre sweeps up as the
// blade speeds past and back down as it leaves, under a swelling envelope.
zk::WavData ThrowBlade(int variant) {
    Rng rng(1000 + uint64_t(variant));
    const double duration = rng.Range(0.30, 0.42);
    const double peakAt = rng.Range(0.42, 0.58);  // fraction of the duration
    const double fStart = rng.Range(350.0, 500.0), fPeak = rng.Range(1900.0, 3000.0);
    const double fEnd = rng.Range(550.0, 850.0);
    const double q = rng.Range(2.2, 3.0);
    const double flutterHz = rng.Range(22.0, 38.0);  // the blade turning in flight
    const double flutterDepth = variant % 2 == 0 ? 0.35 : 0.15;
    auto x = Buffer(duration);
    Svf band, body;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double u = TimeOf(i) / duration;
        const double rise = u / peakAt, fall = (u - peakAt) / (1.0 - peakAt);
        const double env = u < peakAt ? std::pow(Smooth(rise), 1.5) : std::pow(1.0 - fall, 1.8);
        const double fc = u < peakAt ? Glide(fStart, fPeak, rise) : Glide(fPeak, fEnd, fall);
        const double n = rng.Noise();
        const double flutter =
            1.0 - flutterDepth * (0.5 + 0.5 * std::sin(kTwoPi * flutterHz * TimeOf(i)));
        const double hiss = band.Process(n, fc, q, kRate).band;
        const double rush = body.Process(n, fc * 0.45, 0.7, kRate).low;
        x[i] = env * flutter * (hiss + 0.25 * rush);
    }
    return Finish(std::move(x), 0.8);
}

// A shoe on the ground: a low heel thump that drops in pitch, a muffled body of
// low noise, and a short gritty scuff for heel and toe.
zk::WavData Walk(int variant) {
    Rng rng(2000 + uint64_t(variant));
    const double duration = 0.2;
    // Pitched a little high for a footstep so small phone speakers still carry it.
    const double thumpHi = rng.Range(140.0, 180.0), thumpLo = rng.Range(80.0, 95.0);
    const double thumpTau = rng.Range(0.028, 0.042);
    const double bodyCut = rng.Range(300.0, 480.0);
    const double gritCut = rng.Range(1700.0, 3000.0);
    const double toeAt = rng.Range(0.028, 0.055), toeLevel = rng.Range(0.4, 0.7);
    auto x = Buffer(duration);
    Svf body, grit;
    double phase = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = TimeOf(i);
        phase += kTwoPi * (thumpLo + (thumpHi - thumpLo) * std::exp(-t / 0.018)) / kRate;
        const double thump = std::sin(phase) * Ad(t, 0.002, thumpTau);
        const double n = rng.Noise();
        const double low = body.Process(n, bodyCut, 0.7, kRate).low * Ad(t, 0.001, 0.025);
        // Grit is sparse: a few loud grains, not a smooth hiss.
        const double grain = rng.Uniform() < 0.25 ? 1.0 : 0.2;
        const double scuffEnv = Ad(t, 0.0005, 0.011) + toeLevel * Ad(t - toeAt, 0.0005, 0.014);
        const double scuff = grit.Process(n * grain, gritCut, 0.9, kRate).band * scuffEnv;
        x[i] = 0.9 * thump + 0.7 * low + 0.8 * scuff;
    }
    return Finish(std::move(x), 0.8);
}

// A blade through flesh: a bright hiss of the edge, a low thud, and a wet tail
// of lumpy low noise with short rising bubbles (droplets, squelch).
zk::WavData CutBody(int variant) {
    Rng rng(3000 + uint64_t(variant));
    const double duration = rng.Range(0.42, 0.52);
    const double sliceTau = rng.Range(0.025, 0.04);
    const double sliceHi = rng.Range(6500.0, 8000.0), sliceLo = rng.Range(2200.0, 3000.0);
    const double thudHz = rng.Range(110.0, 150.0);
    const double wetCut = rng.Range(700.0, 1100.0);
    struct Blob {
        double at, width, level;
    };
    struct Bubble {
        double at, length, f0, ratio, level;
    };
    std::vector<Blob> blobs;
    for (int k = 0, n = 9 + variant; k < n; ++k) {
        double at = rng.Range(0.015, 0.30);
        blobs.push_back({at, rng.Range(0.008, 0.025), rng.Range(0.5, 1.0) * std::exp(-at / 0.15)});
    }
    std::vector<Bubble> bubbles;
    for (int k = 0, n = 4 + 2 * variant; k < n; ++k) {
        double at = rng.Range(0.03, 0.32);
        bubbles.push_back({at, rng.Range(0.018, 0.045), rng.Range(280.0, 650.0),
                           rng.Range(1.8, 3.0), rng.Range(0.5, 1.0) * std::exp(-at / 0.2)});
    }
    auto x = Buffer(duration);
    Svf edge, wet;
    double thudPhase = 0.0;
    std::vector<double> bubblePhase(bubbles.size(), 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = TimeOf(i);
        const double n = rng.Noise();
        const double sliceFc = Glide(sliceHi, sliceLo, t / 0.06);
        const double slice = edge.Process(n, sliceFc, 0.9, kRate).high * Ad(t, 0.003, sliceTau);
        thudPhase += kTwoPi * (70.0 + (thudHz - 70.0) * std::exp(-t / 0.03)) / kRate;
        const double thud = std::sin(thudPhase) * Ad(t - 0.004, 0.003, 0.05);
        double lumps = 0.0;
        for (const Blob& b : blobs) {
            const double d = (t - b.at) / b.width;
            lumps += b.level * std::exp(-d * d);
        }
        const double squelch = wet.Process(n, wetCut, 1.6, kRate).low * lumps;
        double drops = 0.0;
        for (std::size_t k = 0; k < bubbles.size(); ++k) {
            const Bubble& b = bubbles[k];
            const double u = (t - b.at) / b.length;
            if (u < 0.0 || u > 1.0) continue;
            bubblePhase[k] += kTwoPi * Glide(b.f0, b.f0 * b.ratio, u) / kRate;
            const double w = std::sin(M_PI * u);
            drops += b.level * w * w * std::sin(bubblePhase[k]);
        }
        x[i] = 0.55 * slice + 0.6 * thud + 0.9 * squelch + 0.35 * drops;
    }
    return Finish(std::move(x), 0.9);
}

// A man's pained cry: a voiced source with a rising-then-falling pitch,
// vibrato, jitter and some roughness, shaped by vowel formants that close from
// "aa" toward "oh", plus breath noise through the same formants.
zk::WavData HumanKilled(int variant) {
    Rng rng(4000 + uint64_t(variant));
    const double duration = rng.Range(0.75, 0.95);
    const double fStart = rng.Range(260.0, 330.0), fPeak = fStart * rng.Range(1.15, 1.3);
    const double fEnd = fStart * rng.Range(0.6, 0.72);
    const double peakTime = rng.Range(0.08, 0.14);
    const double vibratoHz = rng.Range(5.0, 6.5), vibratoDepth = rng.Range(0.015, 0.03);
    const double roughness = variant == 1 ? 0.15 : rng.Range(0.25, 0.45);  // strained voice
    struct Formant {
        double open, closed, width;  // Hz at "aa", Hz at "oh", bandwidth Hz
        double level;
    };
    const Formant formants[] = {{rng.Range(780.0, 880.0), 560.0, 110.0, 1.0},
                                {rng.Range(1150.0, 1300.0), 950.0, 130.0, 0.6},
                                {rng.Range(2550.0, 2850.0), 2450.0, 200.0, 0.25}};
    auto x = Buffer(duration);
    Svf breath1, breath2, breath3;
    double phase = 0.0, jitter = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = TimeOf(i);
        const double u = t / duration;
        double f0 = t < peakTime
                        ? fStart + (fPeak - fStart) * Smooth(t / peakTime)
                        : Glide(fPeak, fEnd, std::pow((t - peakTime) / (duration - peakTime), 1.3));
        jitter += (rng.Noise() - jitter) * (kTwoPi * 25.0 / kRate);
        f0 *=
            1.0 + vibratoDepth * Smooth(t / 0.3) * std::sin(kTwoPi * vibratoHz * t) + 0.03 * jitter;
        phase += kTwoPi * f0 / kRate;
        if (phase > 2.0 * kTwoPi * 1000.0) phase -= 2.0 * kTwoPi * 1000.0;  // keep sin accurate

        const double close = Smooth((u - 0.35) / 0.6);
        double f[3];
        for (int j = 0; j < 3; ++j)
            f[j] = formants[j].open + (formants[j].closed - formants[j].open) * close;
        double voiced = 0.0;
        const int harmonics = std::min(40, int(7000.0 / f0));
        for (int k = 1; k <= harmonics; ++k) {
            const double fk = k * f0;
            double shape = 0.08;
            for (int j = 0; j < 3; ++j) {
                const double d = (fk - f[j]) / (formants[j].width * 0.5);
                shape += formants[j].level / (1.0 + d * d);
            }
            voiced += shape / k * std::sin(k * phase);
        }
        // Period-doubling roughness: alternate glottal pulses differ in strength.
        voiced *= 1.0 + roughness * std::sin(0.5 * phase);
        const double n = rng.Noise();
        const double air = breath1.Process(n, f[0], 4.0, kRate).band +
                           0.7 * breath2.Process(n, f[1], 4.0, kRate).band +
                           0.5 * breath3.Process(n, f[2], 3.0, kRate).band;
        const double attack = Smooth(t / 0.04);
        const double release = 1.0 - Smooth((t - (duration - 0.28)) / 0.28);
        const double env = attack * release * (1.0 - 0.25 * u);
        x[i] = env * (voiced + 0.06 * air);
    }
    return Finish(std::move(x), 0.85);
}

// A bright rising arpeggio that lands on a held major chord: struck bell-like
// notes (partials with their own decays) and a short echo.
zk::WavData ClearLevel(int variant) {
    struct Note {
        double at, midi, tau, level;
    };
    std::vector<Note> notes;
    double root = 72.0;  // C5
    std::vector<double> steps;
    std::vector<double> times;
    if (variant == 1) {
        steps = {0, 4, 7, 12};
        times = {0.0, 0.1, 0.2, 0.32};
    } else if (variant == 2) {
        root = 67.0;  // G4
        steps = {0, 4, 7, 11, 12};
        times = {0.0, 0.08, 0.16, 0.24, 0.36};
    } else {
        root = 69.0;  // A4 major
        steps = {7, 7, 12, 16};
        times = {0.0, 0.09, 0.18, 0.34};
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const bool last = k + 1 == steps.size();
        notes.push_back({times[k], root + steps[k], last ? 0.4 : 0.09, last ? 1.0 : 0.8});
    }
    const double landing = times.back();
    for (double s : {0.0, 4.0, 7.0}) notes.push_back({landing, root + s, 0.35, 0.35});  // the chord

    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.25}, {4.0, 0.12}, {5.0, 0.07}};
    auto x = Buffer(landing + 1.0);
    for (const Note& note : notes) {
        const double f = MidiToHz(note.midi);
        const std::size_t start = std::size_t(note.at * kRate);
        for (std::size_t i = start; i < x.size(); ++i) {
            const double t = TimeOf(i - start);
            double v = 0.0;
            for (const auto& [ratio, level] : partials) {
                // Higher partials die sooner, which is what makes it sound struck.
                v += level * std::exp(-t * ratio / (note.tau * 2.0)) *
                     std::sin(kTwoPi * f * ratio * t);
            }
            x[i] += note.level * Ad(t, 0.004, note.tau * 2.0) * v;
        }
    }
    const std::size_t delay = std::size_t(0.11 * kRate);
    for (std::size_t i = delay; i < x.size(); ++i) x[i] += 0.28 * x[i - delay];
    const double end = TimeOf(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] *= 1.0 - Smooth((TimeOf(i) - (end - 0.3)) / 0.3);
    return Finish(std::move(x), 0.8);
}

// A drum going up: a sub thump whose pitch drops, a roar of low-passed noise
// closing down over a second, and crackle of burning fuel in its tail.
zk::WavData Explosion(int variant) {
    Rng rng(6000 + uint64_t(variant));
    const double duration = rng.Range(1.6, 1.9);
    const double thumpHz = rng.Range(55.0, 70.0);
    const double roarOpen = rng.Range(2600.0, 3400.0), roarTau = rng.Range(0.35, 0.5);
    auto x = Buffer(duration);
    Svf roar, body, crackle;
    double phase = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = TimeOf(i);
        const double n = rng.Noise();
        phase += kTwoPi * (thumpHz * (1.0 + 1.5 * std::exp(-t / 0.04))) / kRate;
        const double thump = std::sin(phase) * Ad(t, 0.004, 0.28);
        const double fc = Glide(roarOpen, 180.0, t / 1.2);
        const double rumble = roar.Process(n, fc, 0.7, kRate).low * Ad(t, 0.006, roarTau);
        const double low = body.Process(n, 120.0, 0.9, kRate).low * Ad(t, 0.02, 0.6);
        double pops = 0.0;
        if (t > 0.15 && rng.Range(0.0, 1.0) < 0.0009 * std::exp(-(t - 0.15) / 0.6))
            pops = rng.Range(-1.0, 1.0) * 6.0;
        const double snap = crackle.Process(pops, 2500.0, 2.0, kRate).band;
        x[i] = 1.0 * thump + 0.9 * rumble + 1.4 * low + 0.25 * snap;
    }
    return Finish(std::move(x), 0.95);
}

std::vector<GeneratedSound> GenerateSoundLibrary() {
    struct Family {
        const char* name;
        int variants;
        zk::WavData (*make)(int);
    };
    const Family families[] = {{"throw_blade", 4, ThrowBlade}, {"walk", 4, Walk},
                               {"cut_body", 3, CutBody},       {"human_killed", 3, HumanKilled},
                               {"clear_level", 3, ClearLevel}, {"explosion", 2, Explosion}};
    std::vector<GeneratedSound> out;
    for (const Family& family : families) {
        for (int v = 1; v <= family.variants; ++v) {
            out.push_back({std::string(family.name) + "_" + std::to_string(v), family.make(v)});
        }
    }
    return out;
}

}  // namespace sfxgen
