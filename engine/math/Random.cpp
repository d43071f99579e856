/*
 * Turns one shared generator state into integers, floats, points and rotations. Each draw advances
 * that state, so a result depends on the seed and on the number of draws before it; adding a draw
 * shifts later results.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace zk {

namespace {
// splitmix64 seeds the xoshiro256** state.
uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                       0x2545F4914F6CDD1Dull};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    // SplitMix advances the local seed and mixes it one-to-one, so the four words differ. An
    // all-zero state, from which Next would return only 0, cannot arise.
    for (uint64_t& s : g_state) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first avoids int overflow on wide ranges. Range(-2, 3) has span 5 and returns -2 to
    // 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both ends can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::onUnitSphere() {
    // Equal steps in height cover equal areas of a sphere, so points do not crowd at the poles.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5.
    return onUnitSphere() * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square: 0.25 gives radius 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quaternion Random::rotation() {
    return Quaternion::AngleAxis(Range(0.0f, 360.0f), onUnitSphere());
}

}  // namespace zk
