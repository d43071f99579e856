#pragma once
// A tiny seeded generator of our own: std::random's distributions differ
// between standard libraries, and the generated files must be byte-identical.
#include <cstdint>

namespace sfxgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    /// splitmix64
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// White noise in [-1, 1).
    double Noise() { return 2.0 * Uniform() - 1.0; }

private:
    uint64_t state_;
};

}  // namespace sfxgen
