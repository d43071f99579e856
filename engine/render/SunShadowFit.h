#pragma once
// Where the sun's shadow map looks. The map is an orthographic box along the
// sun's direction; every texel spent outside what the camera can see showing
// a shadow is wasted resolution (blocky, banded shadows close up). So the box
// is fitted around the part of the view that can receive a shadow: the view
// frustum up to the shadow distance, clipped to the boxes of the lit things
// in view (a battle view sees a floor and a few fighters, not a horizon).
// Towards the sun it reaches back to the casters that can throw a shadow in.
//
// Its size steps in whole multiples of kSizeStep and its centre snaps to
// whole texels, so shadows do not crawl while the camera moves.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderTypes.h"

namespace zk {

class SunShadowFit {
public:
    static constexpr float kSizeStep = 0.5f;  ///< metres

    /// receivers: union of the lit, shadow-receiving boxes in view (null
    /// when some such draw has no box: then the frustum slice alone).
    /// casters: draws whose boxes bound the depth range towards the sun;
    /// those without a box keep a generous fixed reach.
    static SunShadowFit Fit(const ViewData& view, const Vector3& sunDirection, float shadowDistance,
                            int mapSize, const Bounds* receivers,
                            const std::vector<DrawItem>& casters);

    bool valid = false;       ///< false: nothing in view can show a shadow
    Matrix4x4 lightView;      ///< world to light space (looks down -z)
    Matrix4x4 lightViewProj;  ///< world to the map's clip space
    float worldTexel = 0;     ///< metres per map texel
    float depthRange = 0;     ///< metres from the box's near to far side
    Bounds lightBox;          ///< the box in light space
};

}  // namespace zk
