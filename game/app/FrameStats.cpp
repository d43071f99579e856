/*
 * Collects frame timings, CPU samples and draw counts into running totals and turns them into a
 * JSON summary. Add, CpuAfterFrame and Drew keep separate frame counts, so each average is divided
 * by the number of samples of its own kind. Quantiles come from the histogram, while the mean and
 * the worst frame come from exact seconds.
 */
#include "game/app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace zarvik {

void FrameStats::Add(double seconds) {
    // The clamp keeps the index in range: a 250 ms frame shares bin 1999, yet still adds its true
    // time to the total and the worst.
    const int bin = std::clamp(static_cast<int>(seconds * 1000.0 / kBinMs), 0, kBins - 1);
    ++bins_[static_cast<size_t>(bin)];
    ++count_;
    totalSeconds_ += seconds;
    worstSeconds_ = std::max(worstSeconds_, seconds);
}

double FrameStats::QuantileMs(double q) const {
    if (count_ == 0) return 0;
    // For 10 frames and q = 0.95 the rank is ceil(9.5) = 10, the slowest frame; if that took 16.65
    // ms it sits in bin 166 and the result is that bin's upper edge, 16.7 ms.
    const auto rank = static_cast<int64_t>(std::ceil(q * static_cast<double>(count_)));
    int64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[static_cast<size_t>(b)];
        if (seen >= std::max<int64_t>(rank, 1)) return (b + 1) * kBinMs;
    }
    return kBins * kBinMs;
}

void FrameStats::CpuAfterFrame(double processSeconds, double mainThreadSeconds) {
    if (processSeconds < 0) return;
    // The first sample is only the baseline and is not counted, so three samples give cpuFrames_ =
    // 2.
    if (firstCpu_.process < 0) {
        firstCpu_ = {processSeconds, mainThreadSeconds};
        return;
    }
    lastCpu_ = {processSeconds, mainThreadSeconds};
    ++cpuFrames_;
}

void FrameStats::Drew(const zk::RenderStats& drawn) {
    ++drawFrames_;
    drawCalls_ += drawn.drawCalls;
    triangles_ += drawn.triangles;
    shadowDrawCalls_ += drawn.shadowDrawCalls;
    shadowTriangles_ += drawn.shadowTriangles;
}

nlohmann::ordered_json FrameStats::ToJson() const {
    auto round = [](double ms) { return std::round(ms * 100.0) / 100.0; };
    nlohmann::ordered_json j;
    j["count"] = count_;
    j["bootMs"] = bootSeconds_ < 0 ? nlohmann::ordered_json(nullptr)
                                   : nlohmann::ordered_json(round(bootSeconds_ * 1000.0));
    j["meanMs"] = count_ ? round(totalSeconds_ * 1000.0 / static_cast<double>(count_)) : 0.0;
    j["medianMs"] = round(QuantileMs(0.5));
    j["p95Ms"] = round(QuantileMs(0.95));
    j["worstMs"] = round(worstSeconds_ * 1000.0);
    if (cpuFrames_ > 0) {
        const double frames = static_cast<double>(cpuFrames_);
        j["cpuMsPerFrame"] = {
            {"process", round((lastCpu_.process - firstCpu_.process) * 1000.0 / frames)},
            {"mainThread", round((lastCpu_.mainThread - firstCpu_.mainThread) * 1000.0 / frames)}};
    } else {
        j["cpuMsPerFrame"] = nullptr;
    }
    if (drawFrames_ > 0) {
        const double frames = static_cast<double>(drawFrames_);
        auto mean = [&](int64_t total) { return std::round(static_cast<double>(total) / frames); };
        j["drawnPerFrame"] = {{"drawCalls", mean(drawCalls_)},
                              {"triangles", mean(triangles_)},
                              {"shadowDrawCalls", mean(shadowDrawCalls_)},
                              {"shadowTriangles", mean(shadowTriangles_)}};
    } else {
        j["drawnPerFrame"] = nullptr;
    }
    return j;
}

}  // namespace zarvik
