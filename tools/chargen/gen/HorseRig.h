#pragma once
// The horse's skeleton, in the engine's space (metres, y up, +z forward, +x
// the horse's right), standing on y = 0 with its back about 1.4 m up. Like
// the humanoid, every bone's local +Y points at its child and its local +X
// is the hinge (the horse's right), so a positive turn about +X swings the
// child forward-down. Leaf bones (hooves, muzzle, tail tip) carry no body;
// they are where the leg solvers end and where the mesh stops.
#include <vector>

#include "tools/chargen/gen/HumanRig.h"  // RigBone

namespace chargen {

enum HorseBone : int {
    kHorseRoot,  ///< "Root_M": the rump half of the barrel, the unit's hips
    kHorseChest,
    kHorseNeck3,
    kHorseNeck4,  ///< the head
    kHorseMuzzle,
    kHorseScapulaL,
    kHorseWristL,
    kHorseFrontHoofL,
    kHorseScapulaR,
    kHorseWristR,
    kHorseFrontHoofR,
    kHorseHipL,
    kHorseAnkleL,
    kHorseHindHoofL,
    kHorseHipR,
    kHorseAnkleR,
    kHorseHindHoofR,
    kHorseTail0,
    kHorseTail2,
    kHorseTail4,
    kHorseTailTip,
    kHorseBoneCount
};

/// The bones in HorseBone order, parents first, in the standing pose.
std::vector<RigBone> BuildHorseRig();

}  // namespace chargen
