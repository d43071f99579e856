#pragma once
// Wall-clock cost of the frames of a run, for --report: the time from the
// start of the program to the first frame on screen, and the spread of the
// frames' work (pump, tick with its drawing, swap; not the pacing sleep).
// Kept in fixed bins, so recording a frame never allocates. Beside the wall
// time, the CPU time a frame costs: of the whole process (a software GL's
// rasteriser threads included) and of the main thread, which stays a fair
// figure on a machine busy with other work.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/render/RenderTypes.h"

namespace zarvik {

class FrameStats {
public:
    /// The first frame's swap returned `sinceStart` seconds after start-up.
    void FirstFrame(double sinceStart) { bootSeconds_ = sinceStart; }
    /// One frame's work, seconds.
    void Add(double seconds);
    /// CPU seconds used so far by the process and by the main thread, after
    /// a frame (negative: not known on this platform). The figures cover the
    /// frames after the first, whose cost is start-up's.
    void CpuAfterFrame(double processSeconds, double mainThreadSeconds);
    /// What a frame drew: draws and triangles of the main pass and of the
    /// sun's shadow pass.
    void Drew(const zk::RenderStats& drawn);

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
    struct Cpu {
        double process = -1, mainThread = -1;
    };
    Cpu firstCpu_, lastCpu_;
    int64_t cpuFrames_ = 0;   // frames between the first and the last sample
    int64_t drawFrames_ = 0;  // sums over the frames of what they drew
    int64_t drawCalls_ = 0, triangles_ = 0, shadowDrawCalls_ = 0, shadowTriangles_ = 0;
};

}  // namespace zarvik
