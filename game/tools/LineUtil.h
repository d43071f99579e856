#pragma once
// Polylines: resampling at equal arc-length steps, and a uniform B-spline
// through control points (open or closed). Stateless.
#include <vector>

#include "engine/math/Vector3.h"

namespace zarvik {

class LineUtil {
public:
    /// Points at arc lengths 0, distance, 2 distance, ... along the polyline,
    /// plus its end point once. Nothing for fewer than two inputs or a
    /// distance of 0 or less (or NaN).
    static std::vector<zk::Vector3> Resample(const std::vector<zk::Vector3>& inputs,
                                             float distance);
    /// The same, appended to `result`.
    static void Resample(const std::vector<zk::Vector3>& inputs, float distance,
                         std::vector<zk::Vector3>* result);
    /// div points per control point (div x count + 1 in all) of a degree 1 or
    /// 2 uniform B-spline; an open curve runs from t = -0.5 to count - 0.5,
    /// a cyclic one from 0 to count. No control points or a div of 0 or less
    /// give no points.
    static std::vector<zk::Vector3> BSpline(const std::vector<zk::Vector3>& points, int div,
                                            int degree, bool cyclic);
    /// The same into `result`, which is cleared first.
    static void BSpline(const std::vector<zk::Vector3>& points, int div, int degree, bool cyclic,
                        std::vector<zk::Vector3>& result);

    /// The curve at parameter t; zero for a negative or unsupported degree or
    /// no control points.
    static zk::Vector3 BSplineEvaluate(const std::vector<zk::Vector3>& points, float t, int degree,
                                       bool cyclic);
    /// Linear hat of width 2 around basisT.
    static float BSplineBasisWeight1(float basisT, float t);
    /// Uniform quadratic B-spline basis centred on basisT.
    static float BSplineBasisWeight2(float basisT, float t);
};

}  // namespace zarvik
