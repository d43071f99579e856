#pragma once
// Wall-clock cost of the frames of a run, for --report: the time from the
// start of the program to the first frame on screen, and the spread of the
// frames' work (pump, tick with its drawing, swap; not the pacing sleep).
// Kept in fixed bins, so recording a frame never allocates.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace zarvik {

class FrameStats {
public:
    /// The first frame's swap returned `sinceStart` seconds after start-up.
    void FirstFrame(double sinceStart) { bootSeconds_ = sinceStart; }
    /// One frame's work, seconds.
    void Add(double seconds);

    int64_t count() const { return count_; }
    /// Milliseconds below which the given fraction of frames fall (bin-exact).
    double QuantileMs(double q) const;
    nlohmann::ordered_json ToJson() const;

private:
    static constexpr double kBinMs = 0.1;
    static constexpr int kBins = 2000;  // 0..200 ms; slower frames share the last
    std::array<uint32_t, kBins> bins_{};
    int64_t count_ = 0;
    double totalSeconds_ = 0;
    double worstSeconds_ = 0;
    double bootSeconds_ = -1;
};

}  // namespace zarvik
