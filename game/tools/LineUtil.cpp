/*
 * Static helpers that turn a list of points into a denser or more even one. Resample walks the
 * segments and carries the leftover arc length from one to the next. BSpline steps the curve
 * parameter and calls BSplineEvaluate, which blends control points by the basis weights.
 */
#include "game/tools/LineUtil.h"

#include <algorithm>
#include <cmath>

namespace zarvik {

using zk::Vector3;

std::vector<Vector3> LineUtil::Resample(const std::vector<Vector3>& inputs, float distance) {
    std::vector<Vector3> result;
    Resample(inputs, distance, &result);
    return result;
}

void LineUtil::Resample(const std::vector<Vector3>& inputs, float distance,
                        std::vector<Vector3>* result) {
    // Returning here leaves the caller's list untouched, whereas BSpline clears its list before
    // its own checks.
    if (!result || inputs.size() < 2 || !(distance > 0) || !std::isfinite(distance)) return;
    result->push_back(inputs.front());
    // With distance 1 and segments of 1.5 and 1, the first yields a point at 1. In the second, e =
    // 1 - (1.5 - 1) = 0.5, which is arc length 2; the end at 2.5 is added after the loop.
    float walked = 0;  // length of the segments before this one
    int appended = 1;
    for (size_t i = 0; i + 1 < inputs.size(); ++i) {
        const Vector3& p = inputs[i];
        const Vector3& q = inputs[i + 1];
        const float a = Vector3::Distance(p, q);
        // Offset into this segment of the next point (arc length n x distance).
        float e = distance - (walked - static_cast<float>(appended - 1) * distance);
        while (e <= a) {
            // A zero-length segment would divide by zero, and the clamp keeps rounding in e from
            // placing a point outside the segment.
            result->push_back(p + (q - p) * std::clamp(a > 0 ? e / a : 0.0f, 0.0f, 1.0f));
            ++appended;
            e += distance;
        }
        walked += a;
    }
    // An end point within about 1e-5 of the last sample counts as already present, so no tiny
    // final segment appears.
    if ((result->back() - inputs.back()).sqrMagnitude() > 1e-10f) result->push_back(inputs.back());
}

std::vector<Vector3> LineUtil::BSpline(const std::vector<Vector3>& points, int div, int degree,
                                       bool cyclic) {
    std::vector<Vector3> result;
    BSpline(points, div, degree, cyclic, result);
    return result;
}

void LineUtil::BSpline(const std::vector<Vector3>& points, int div, int degree, bool cyclic,
                       std::vector<Vector3>& result) {
    result.clear();
    if (points.empty() || div <= 0) return;
    const int n = div * static_cast<int>(points.size());
    result.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(div);
        if (!cyclic) t -= 0.5f;
        result.push_back(BSplineEvaluate(points, t, degree, cyclic));
    }
}

Vector3 LineUtil::BSplineEvaluate(const std::vector<Vector3>& points, float t, int degree,
                                  bool cyclic) {
    if (degree < 0 || points.empty()) return {};
    const int count = static_cast<int>(points.size());
    // The lowest control index whose basis can reach t. For degree 2 and t = 1.2 it is ceil(-0.3)
    // = 0, so indices 0 to 2 are blended with weights 0.045, 0.71 and 0.245, which add up to 1.
    const int first = static_cast<int>(std::ceil(t - (static_cast<float>(degree) + 1) * 0.5f));
    Vector3 sum;
    for (int index = first; index <= first + degree; ++index) {
        float w = 0;
        if (degree == 2) w = BSplineBasisWeight2(static_cast<float>(index), t);
        if (degree == 1) w = BSplineBasisWeight1(static_cast<float>(index), t);
        int k = index;
        // C++ keeps the sign in %, so the count is added before the second %: with 4 points, index
        // -1 becomes 3. An open curve repeats its end points instead, which keeps the weights
        // adding up to 1.
        if (cyclic)
            k = ((k % count) + count) % count;
        else
            k = std::clamp(k, 0, count - 1);
        sum = sum + points[static_cast<size_t>(k)] * w;
    }
    return sum;
}

float LineUtil::BSplineBasisWeight1(float basisT, float t) {
    const float d = std::fabs(t - basisT);
    return d < 1 ? 1 - d : 0;
}

float LineUtil::BSplineBasisWeight2(float basisT, float t) {
    const double b = basisT, x = t;
    // The pieces meet at 0.5 where x is half a unit from b, and the middle one peaks at 0.75.
    if (x < b - 1.5) return 0;
    if (x < b - 0.5) return static_cast<float>((x - (b - 1.5)) * (x - (b - 1.5)) * 0.5);
    if (x < b + 0.5) return static_cast<float>(0.75 - (x - b) * (x - b));
    if (x < b + 1.5) return static_cast<float>((x - (b + 1.5)) * (x - (b + 1.5)) * 0.5);
    return 0;
}

}  // namespace zarvik
