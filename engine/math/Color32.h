/*
 * Stores a colour in four bytes and converts to and from float Color, scaling 1.0 to 255.
 */
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace zk {

/// 8-bit RGBA colour, as stored in vertex colours and images.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(const Color& c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr bool operator==(const Color32&) const = default;
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    // Clamping first keeps the product within 0 to 255 for the cast; 0.5 gives 127.5, which lround
    // takes to 128.
    static uint8_t ToByte(float v) {
        return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
    }
};

}  // namespace zk
