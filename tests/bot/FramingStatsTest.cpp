// The framing recorder's height statistics are bins, not a list: its
// quantiles must still read what a sorted list would, to within a bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/bot/FramingRecorder.h"

namespace zarvik {
namespace {

using Stats = FramingRecorder::Stats;

float SortedAt(std::vector<float> h, double q) {
    std::sort(h.begin(), h.end());
    return h[static_cast<size_t>(q * static_cast<double>(h.size() - 1))];
}

TEST(FramingStats, QuantilesMatchASortedListWithinABin) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> share(0.05f, 0.6f);
    Stats first, second, all;
    std::vector<float> heights;
    for (int i = 0; i < 5000; ++i) {
        const float h = share(rng);
        heights.push_back(h);
        (i % 3 ? first : second).AddHeight(h);
        all.AddHeight(h);
    }
    Stats merged = first;
    merged.Merge(second);
    for (double q : {0.0, 0.05, 0.5, 0.95}) {
        SCOPED_TRACE(q);
        EXPECT_NEAR(all.HeightAt(q), SortedAt(heights, q), FramingRecorder::kHeightBinWidth);
        EXPECT_EQ(merged.HeightAt(q), all.HeightAt(q));
    }
    EXPECT_EQ(all.HeightAt(0), *std::min_element(heights.begin(), heights.end()));
}

TEST(FramingStats, EmptyAndOutOfRangeHeights) {
    Stats none;
    EXPECT_EQ(none.HeightAt(0.5), 0);
    Stats merged;
    merged.Merge(none);
    EXPECT_EQ(merged.heightCount, 0);

    // A body drawn taller than the screen lands in the last bin; a share
    // below zero cannot come from the recorder but must not index out.
    Stats odd;
    odd.AddHeight(5.0f);
    odd.AddHeight(7.0f);
    odd.AddHeight(-0.1f);
    EXPECT_EQ(odd.heightCount, 3);
    EXPECT_FLOAT_EQ(odd.HeightAt(0), -0.1f);
    EXPECT_GT(odd.HeightAt(1.0), 1.9f);
}

}  // namespace
}  // namespace zarvik
