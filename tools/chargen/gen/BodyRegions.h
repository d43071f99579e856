#pragma once
// The colour-coded regions of the body mesh. A region is named by the red,
// green and blue bytes of its vertices' colour; the cut code rebinds one
// region at a time, so each cut line is a border between two colours.
#include <array>

#include "engine/math/Color32.h"

namespace chargen {

struct BodyRegion {
    const char* name;
    zk::Color32 color;
};

inline constexpr zk::Color32 kNeckRegion{16, 0, 0, 255};  ///< leaves with the head
inline constexpr zk::Color32 kUpperChestRegion{32, 0, 0, 255};
inline constexpr zk::Color32 kMiddleTorsoRegion{48, 0, 0, 255};
inline constexpr zk::Color32 kWaistRegion{64, 0, 0, 255};         ///< stays with the hips
inline constexpr zk::Color32 kLeftUpperArmRegion{0, 16, 0, 255};  ///< with the shoulder
inline constexpr zk::Color32 kLeftLowerArmRegion{0, 32, 0, 255};  ///< with the hand
inline constexpr zk::Color32 kRightUpperArmRegion{0, 64, 0, 255};
inline constexpr zk::Color32 kRightLowerArmRegion{0, 80, 0, 255};
inline constexpr zk::Color32 kLeftUpperLegRegion{0, 0, 16, 255};
inline constexpr zk::Color32 kLeftLowerLegRegion{0, 0, 32, 255};  ///< with the foot
inline constexpr zk::Color32 kRightUpperLegRegion{0, 0, 48, 255};
inline constexpr zk::Color32 kRightLowerLegRegion{0, 0, 64, 255};

inline constexpr std::array<BodyRegion, 12> kBodyRegions{{
    {"Neck", kNeckRegion},
    {"UpperChest", kUpperChestRegion},
    {"MiddleTorso", kMiddleTorsoRegion},
    {"Waist", kWaistRegion},
    {"LeftUpperArm", kLeftUpperArmRegion},
    {"LeftLowerArm", kLeftLowerArmRegion},
    {"RightUpperArm", kRightUpperArmRegion},
    {"RightLowerArm", kRightLowerArmRegion},
    {"LeftUpperLeg", kLeftUpperLegRegion},
    {"LeftLowerLeg", kLeftLowerLegRegion},
    {"RightUpperLeg", kRightUpperLegRegion},
    {"RightLowerLeg", kRightLowerLegRegion},
}};

}  // namespace chargen
