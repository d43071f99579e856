// Polyline resampling, B-splines, weighted choice and camera fitting.
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/tools/CameraUtil.h"
#include "game/tools/LineUtil.h"
#include "game/tools/RandomList.h"

namespace zarvik {
namespace {

using zk::Vector3;

// ASSERT_EQ returns from this helper alone, so a size mismatch stops before got is indexed, while
// the calling test carries on with its next check.
void ExpectPoints(const std::vector<Vector3>& got, const std::vector<Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_LT(Vector3::Distance(got[i], want[i]), 1e-5f) << "point " << i;
}

TEST(LineUtil, ResampleTable) {
    const std::vector<Vector3> corner = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        const char* name;
        std::vector<Vector3> inputs;
        float distance;
        std::vector<Vector3> expected;
    };
    // Spacing is measured along the whole path, not per segment. The corner path is 2 long, so at
    // 0.4 the fourth sample lies at 1.2, which is 0.2 up the second leg: (1, 0.2, 0).
    const Case cases[] = {
        {"corner at 0.4",
         corner,
         0.4f,
         {{0, 0, 0}, {0.4f, 0, 0}, {0.8f, 0, 0}, {1, 0.2f, 0}, {1, 0.6f, 0}, {1, 1, 0}}},
        {"exact steps keep the end once",
         {{0, 0, 0}, {1, 0, 0}},
         0.5f,
         {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}},
        {"repeated point",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
         0.5f,
         {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}}},
        {"one point", {{1, 2, 3}}, 0.1f, {}},
        {"no points", {}, 0.1f, {}},
        {"zero distance", corner, 0, {}},
        {"negative distance", corner, -1, {}},
        {"NaN distance", corner, std::nanf(""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(LineUtil::Resample(c.inputs, c.distance), c.expected);
    }
    // The unrelated point must survive. At 0.5 the path of length 2 gives samples at 0, 0.5, 1,
    // 1.5 and 2, hence five more entries.
    std::vector<Vector3> kept = {{9, 9, 9}};
    LineUtil::Resample(corner, 0.5f, &kept);
    EXPECT_EQ(kept.size(), 1u + 5u) << "the list form appends";
    LineUtil::Resample(corner, 0.5f, nullptr);  // no list: nothing to do
}

TEST(LineUtil, BSplineTable) {
    const std::vector<Vector3> row = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int div, degree;
        bool cyclic;
        size_t count;
    };
    // For a positive division and at least one control point the count is points * div + 1, open
    // or cyclic: 4 * 4 + 1 = 17, 4 * 2 + 1 = 9 and 1 * 3 + 1 = 4. Otherwise it is 0.
    const Case cases[] = {
        {"open quadratic", row, 4, 2, false, 17},
        {"cyclic linear", row, 2, 1, true, 9},
        {"no control points", {}, 4, 2, true, 0},
        {"no control points, open", {}, 4, 2, false, 0},
        {"zero division", row, 0, 2, false, 0},
        {"negative division", row, -3, 2, true, 0},
        {"single point cyclic", {{1, 1, 1}}, 3, 2, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover point would raise each count by one if the call appended.
        std::vector<Vector3> out = {{7, 7, 7}};
        LineUtil::BSpline(c.points, c.div, c.degree, c.cyclic, out);
        EXPECT_EQ(out.size(), c.count) << "the result is cleared first";
        for (const Vector3& p : out) EXPECT_TRUE(std::isfinite(p.x));
    }
    // Degree 2 over a straight, evenly spaced row stays on the row and, away
    // from the clamped ends, reproduces the parameter.
    const auto curve = LineUtil::BSpline(row, 4, 2, false);
    for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_NEAR(curve[i].y, 0, 1e-6f);
        // Sample i sits at parameter i / 4 - 0.5, so the 17 samples run from -0.5 to 3.5. Those
        // with i from 6 to 10 fall in [1, 2] and are compared. Each control point's x equals its
        // index, which is why the curve's x should equal t.
        const float t = static_cast<float>(i) / 4 - 0.5f;
        if (t >= 1 && t <= 2) {
            EXPECT_NEAR(curve[i].x, t, 1e-5f);
        }
    }
    // At parameter 1 the row itself has x = 1, so a result of 0 cannot be mistaken for a point on
    // the curve.
    EXPECT_EQ(LineUtil::BSplineEvaluate(row, 1, 3, false).x, 0) << "unsupported degree";
    EXPECT_EQ(LineUtil::BSplineEvaluate(row, 1, -1, false).x, 0) << "negative degree";
    // With one control point in a ring, the weights all fall on that same point, so a sum of one
    // must give it back unchanged.
    const auto ring = LineUtil::BSpline({{1, 1, 1}}, 3, 2, true);
    for (const Vector3& p : ring) EXPECT_LT(Vector3::Distance(p, {1, 1, 1}), 1e-5f);
}

TEST(LineUtil, QuadraticBasisIsAPartitionOfUnity) {
    for (float t = -1; t <= 5; t += 0.137f) {
        float sum = 0;
        // The indices reach at least two beyond t on both sides, enough to take in each basis
        // function that is non-zero there. A sum other than 1 would scale the curve towards or
        // away from the origin.
        for (int b = -3; b <= 8; ++b) sum += LineUtil::BSplineBasisWeight2(float(b), t);
        EXPECT_NEAR(sum, 1, 1e-5f) << t;
    }
    // The quadratic weight peaks at 0.75 on its own index, leaving 0.125 for each neighbour. The
    // linear one falls off as 1 - |t|, so 0.25 away it is 0.75.
    EXPECT_FLOAT_EQ(LineUtil::BSplineBasisWeight2(0, 0), 0.75f);
    EXPECT_FLOAT_EQ(LineUtil::BSplineBasisWeight1(0, 0.25f), 0.75f);
}

TEST(RandomList, ChoosesByWeightAndNeverAZeroWeight) {
    // The fixed seed makes the draws repeatable, so the ratio check below cannot fail by chance
    // from run to run.
    zk::Random::InitState(7);
    RandomList<int> list;
    list.AddItem(1, 10);
    list.AddItem(0, 20);
    list.AddItem(3, 30);
    std::map<int, int> seen;
    for (int i = 0; i < 8000; ++i) ++seen[*list.GetItem()];
    // Indexing the map inserts a zero for a value that was not drawn, so this also works when 20
    // is absent.
    EXPECT_EQ(seen[20], 0);
    // Weights 1 and 3 share 8000 draws as about 2000 and 6000; the tolerance accepts ratios from
    // 2.7 to 3.3.
    EXPECT_NEAR(double(seen[30]) / seen[10], 3.0, 0.3);

    struct Case {
        const char* name;
        std::vector<float> weights;
        int count;
        size_t expected;
    };
    // The expected size is the smaller of the count asked for and the number of weights above
    // zero.
    const Case cases[] = {
        {"more than there are", {1, 2, 3}, 5, 3},
        {"zero weights are never drawn", {0, 2, 0}, 3, 1},
        {"all zero", {0, 0}, 2, 0},
        {"negative and NaN count as zero", {-1, std::nanf(""), 4}, 3, 1},
        {"empty", {}, 1, 0},
        {"none asked", {1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomList<int> l;
        // Each item is its own index, so a drawn value leads straight back to its weight.
        for (size_t i = 0; i < c.weights.size(); ++i) l.AddItem(c.weights[i], int(i));
        const auto got = l.GetItems(c.count);
        EXPECT_EQ(got.size(), c.expected);
        // One flag per item shows that GetItems draws without putting items back.
        std::vector<bool> used(c.weights.size());
        for (int v : got) {
            EXPECT_GT(c.weights[size_t(v)], 0);
            EXPECT_FALSE(used[size_t(v)]) << "repeated " << v;
            used[size_t(v)] = true;
        }
        bool anyPositive = false;
        // A comparison with NaN is false, so a NaN weight does not count as positive here either.
        for (float w : c.weights) anyPositive = anyPositive || w > 0;
        EXPECT_EQ(l.GetItem().has_value(), anyPositive);
    }
}

TEST(CameraUtil, FocusFitsEveryPointAndLeavesTheListAlone) {
    zk::World world;
    world.MakeActive();
    auto* camera = world.CreateGameObject("Camera")->AddComponent<zk::Camera>();
    camera->fieldOfView = 60;
    camera->transform().SetRotation(zk::Quaternion::Euler(30, 20, 0));
    const std::vector<Vector3> targets = {{0, 0, 0}, {4, 1, 2}, {-2, 0.5f, 5}, {1, 3, -1}};
    const std::vector<Vector3> before = targets;
    struct Case {
        float left, right, top, bottom;
    };
    // Paddings of 0.8 on opposite sides would leave no room at all. Clamped to 0.49 each, they
    // leave a strip 0.02 wide in the middle of the view.
    for (Case c : {Case{0, 0, 0, 0}, Case{0.1f, 0.2f, 0.05f, 0.3f}, Case{0.8f, 0.8f, 0.8f, 0.8f}}) {
        const Vector3 pos = CameraUtil::Focus(*camera, targets, c.left, c.right, c.top, c.bottom);
        camera->transform().SetPosition(pos);
        const float clampL = std::fmin(c.left, 0.49f), clampR = std::fmin(c.right, 0.49f);
        const float clampT = std::fmin(c.top, 0.49f), clampB = std::fmin(c.bottom, 0.49f);
        // Viewport coordinates run from 0 to 1, so each bound starts at the far edge and the first
        // point inside the view replaces it.
        float minX = 1, maxX = 0, minY = 1, maxY = 0;
        for (const Vector3& p : targets) {
            const Vector3 v = camera->WorldToViewportPoint(p);
            // Checked separately because a point behind the camera can still project to x and y
            // within range.
            EXPECT_GT(v.z, 0);
            minX = std::fmin(minX, v.x);
            maxX = std::fmax(maxX, v.x);
            minY = std::fmin(minY, v.y);
            maxY = std::fmax(maxY, v.y);
        }
        EXPECT_GE(minX, clampL - 1e-3f);
        // The right and top paddings are measured back from 1: a right padding of 0.2 allows x up
        // to 0.8.
        EXPECT_LE(maxX, 1 - clampR + 1e-3f);
        EXPECT_GE(minY, clampB - 1e-3f);
        EXPECT_LE(maxY, 1 - clampT + 1e-3f);
        // The tighter axis touches both of its padded edges.
        const bool xTouches =
            std::fabs(minX - clampL) < 2e-3f && std::fabs(maxX - (1 - clampR)) < 2e-3f;
        const bool yTouches =
            std::fabs(minY - clampB) < 2e-3f && std::fabs(maxY - (1 - clampT)) < 2e-3f;
        // One axis is enough, since the spread of the points rarely matches the padded view's
        // proportions and the other axis then has slack.
        EXPECT_TRUE(xTouches || yTouches);
    }
    ExpectPoints(targets, before);
    const Vector3 here = camera->transform().position();
    EXPECT_LT(Vector3::Distance(CameraUtil::Focus(*camera, {}, 0, 0, 0, 0), here), 1e-6f)
        << "no targets keep the camera where it is";
}

TEST(CameraUtil, PlaneHitsAlongAndBehindTheRay) {
    const zk::Ray down{{0, 5, 0}, {0, -1, 0}};
    // The ray starts at y = 5 going down, so the plane at y = 2 is met at distance 3. The plane at
    // y = 7 below needs distance -2, which is accepted too.
    EXPECT_LT(Vector3::Distance(CameraUtil::PlaneHit(down, {0, 1, 0}, {0, 2, 0}), {0, 2, 0}),
              1e-6f);
    EXPECT_LT(Vector3::Distance(CameraUtil::PlaneHit(down, {0, 1, 0}, {0, 7, 0}), {0, 7, 0}), 1e-6f)
        << "behind the origin";
    const zk::Ray along{{1, 5, 0}, {1, 0, 0}};
    // The ray stays at y = 5 and never meets the plane y = 0, so the result is the ray's own
    // origin.
    EXPECT_LT(Vector3::Distance(CameraUtil::PlaneHit(along, {0, 1, 0}, {}), {1, 5, 0}), 1e-6f)
        << "parallel: distance 0";
}

}  // namespace
}  // namespace zarvik
