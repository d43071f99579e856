// Every build calls the same maths functions (zk_libm), not the C library's:
// these inputs are ones where the desktop's C library rounds the last bit the
// other way, so a program that picked up the system's copy fails here. The
// expected bits are what the browser build computes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

struct FloatCase {
    const char* name;
    float (*fn)(float);
    uint32_t in, out;
};

TEST(SharedMaths, FloatFunctionsGiveTheSameBitsEverywhere) {
    const FloatCase cases[] = {
        {"sinf", [](float x) { return std::sin(x); }, 0xbf3a23e0, 0xbf2a2aa5},
        {"cosf", [](float x) { return std::cos(x); }, 0xbfb9a9f3, 0x3df5c677},
        {"tanf", [](float x) { return std::tan(x); }, 0x4001bd20, 0xc0025cd6},
        {"asinf", [](float x) { return std::asin(x); }, 0xbe2ad890, 0xbe2ba60e},
        {"acosf", [](float x) { return std::acos(x); }, 0xbf55d1a0, 0x4023cc57},
    };
    for (const FloatCase& c : cases) {
        // volatile: the compiler must call the function, not fold the constant.
        volatile float in = std::bit_cast<float>(c.in);
        EXPECT_EQ(std::bit_cast<uint32_t>(c.fn(in)), c.out) << c.name;
    }
    volatile float y = std::bit_cast<float>(0x3f7ab204u), x = std::bit_cast<float>(0xc0169562u);
    EXPECT_EQ(std::bit_cast<uint32_t>(std::atan2(y, x)), 0x402fd205u) << "atan2f";
}

TEST(SharedMaths, DoubleFunctionsGiveTheSameBitsEverywhere) {
    volatile double s = std::bit_cast<double>(0xc002bedbc3333333ull);
    EXPECT_EQ(std::bit_cast<uint64_t>(std::sin(s)), 0xbfe6eb7127299ae9ull) << "sin";
    volatile double e = std::bit_cast<double>(0x40004e2140000000ull);
    EXPECT_EQ(std::bit_cast<uint64_t>(std::exp(e)), 0x401eb49f863cff66ull) << "exp";
    volatile double y = std::bit_cast<double>(0x4001d6ce00000000ull),
                    x = std::bit_cast<double>(0xbfdb0a4100000000ull);
    EXPECT_EQ(std::bit_cast<uint64_t>(std::atan2(y, x)), 0x3ffc20f79e00cf0full) << "atan2";
}

// sin and cos of one angle are often fused into one sincos call by the
// compiler on one platform and not on another: the fused form must agree.
TEST(SharedMaths, FusedSineAndCosineMatchTheSeparateCalls) {
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        volatile float a = (static_cast<float>(seed >> 8) / 16777216.0f) * 200.0f - 100.0f;
        float s = 0, c = 0;
        ::sincosf(a, &s, &c);
        ASSERT_EQ(std::bit_cast<uint32_t>(s),
                  std::bit_cast<uint32_t>(std::sin(static_cast<float>(a))))
            << a;
        ASSERT_EQ(std::bit_cast<uint32_t>(c),
                  std::bit_cast<uint32_t>(std::cos(static_cast<float>(a))))
            << a;
    }
}

}  // namespace
