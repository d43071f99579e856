#pragma once
// The colour-coded regions of the horse's mesh. The colours are also what
// the horse looks like (its material tints by vertex colour): a chestnut
// coat, a dark mane and tail, white socks, dark hooves and a red saddle
// cloth. Each region's code is its own colour, so neighbouring parts of one
// shade differ by a step or two.
#include <array>

#include "engine/math/Color32.h"

namespace chargen {

struct HorseRegion {
    const char* name;
    zk::Color32 color;
};

inline constexpr std::array<HorseRegion, 23> kHorseRegions{{
    {"Barrel", {156, 92, 50, 255}},
    {"Chest", {158, 94, 52, 255}},
    {"Neck", {152, 89, 48, 255}},
    {"Head", {148, 87, 47, 255}},
    {"Muzzle", {70, 48, 40, 255}},
    {"Eye", {22, 18, 18, 255}},
    {"Mane", {54, 34, 25, 255}},
    {"Tail", {56, 36, 26, 255}},
    {"Saddle", {168, 38, 34, 255}},
    {"LegFrontLeft", {146, 84, 44, 255}},
    {"LegFrontRight", {146, 84, 46, 255}},
    {"LegHindLeft", {146, 86, 44, 255}},
    {"LegHindRight", {146, 86, 46, 255}},
    {"SockFrontLeft", {236, 228, 214, 255}},
    {"SockFrontRight", {236, 228, 216, 255}},
    {"SockHindLeft", {236, 230, 214, 255}},
    {"SockHindRight", {236, 230, 216, 255}},
    {"HoofFrontLeft", {44, 38, 36, 255}},
    {"HoofFrontRight", {44, 38, 38, 255}},
    {"HoofHindLeft", {44, 40, 36, 255}},
    {"HoofHindRight", {44, 40, 38, 255}},
    {"EarLeft", {140, 82, 44, 255}},
    {"EarRight", {140, 82, 46, 255}},
}};

/// The colour of a region by name (white for an unknown name).
inline zk::Color32 HorseRegionColor(const char* name) {
    for (const HorseRegion& r : kHorseRegions)
        for (const char *a = r.name, *b = name;; ++a, ++b) {
            if (*a != *b) break;
            if (!*a) return r.color;
        }
    return {255, 255, 255, 255};
}

}  // namespace chargen
