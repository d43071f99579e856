#pragma once
// The HUD's generated pictures, by asset name. The hand points up with its
// index finger; its fingertip, where it touches the screen, is at
// kHandFingertip (texture coordinates), so a hand image pivoted there sits on
// the touch point.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/ImageFile.h"

namespace uiart {

inline constexpr zk::Vector2 kHandFingertip{0.42f, 0.96f};

zk::ImageData DrawHand(int size);
/// The screen-edge arrow, pointing down the picture (-y).
zk::ImageData DrawArrow(int size);
/// Every picture: asset name ("Prefabs/ZarvikUi_Hand") and image.
std::vector<std::pair<std::string, zk::ImageData>> BuildUiArt();

}  // namespace uiart
