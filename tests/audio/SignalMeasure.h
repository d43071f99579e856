#pragma once
// Measurements on rendered or generated sample streams, shared by the tests.
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace zk::test {

/// Every `stride`-th value starting at `first` (one channel of interleaved frames).
inline std::vector<float> Channel(std::span<const float> interleaved, int stride, int first) {
    std::vector<float> out;
    for (std::size_t i = std::size_t(first); i < interleaved.size(); i += std::size_t(stride)) {
        out.push_back(interleaved[i]);
    }
    return out;
}

inline double Rms(std::span<const float> x) {
    if (x.empty()) return 0.0;
    double sum = 0.0;
    for (float v : x) sum += double(v) * double(v);
    return std::sqrt(sum / double(x.size()));
}

/// Fundamental of a clean periodic signal from its rising zero crossings (Hz).
inline double ZeroCrossingFrequency(std::span<const float> x, double rate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return double(crossings - 1) * rate / (last - first);
}

/// Energy of `x` at `frequency` (Goertzel), normalised so a unit sine gives 0.25 * N.
inline double Goertzel(std::span<const float> x, double rate, double frequency) {
    const double w = 2.0 * M_PI * frequency / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        double s0 = double(v) + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / double(x.size());
}

}  // namespace zk::test
