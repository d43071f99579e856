#pragma once
// The blood effects the cut code takes from the pool, and their textures:
//   BloodExplosionSpiky    a burst of drops where the blade struck
//   BloodSplatDirectional  a spray out of a cut neck
//   Blood                  pulses out of a wound for a second and a half
// Every drop falls under gravity, dies on the floor and may leave a mark
// there (BloodSplatter, BloodMarks). BloodDrop.png is one drop, a round head
// with a tail, drawn stretched along its velocity; BloodSplat.png holds four
// floor splats, 2 x 2. Colours come from the particles, the textures are
// white.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/ImageFile.h"

namespace humanprefab {

/// The three effects, built in `world`, in the order above.
std::vector<zk::GameObject*> BuildBloodEffects(zk::World& world);
/// Asset name ("Prefabs/BloodDrop") and image of each blood texture.
std::vector<std::pair<std::string, zk::ImageData>> BuildBloodTextures();

}  // namespace humanprefab
