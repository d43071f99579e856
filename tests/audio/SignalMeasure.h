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

namespace zk::test {

/// Magnitude spectrum of `n` samples from `start` (Hann window), bins 0..n/2.
inline std::vector<double> Spectrum(std::span<const float> x, std::size_t start, std::size_t n) {
    std::vector<double> mags(n / 2 + 1, 0.0);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n && start + i < x.size(); ++i) {
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n));
            double a = -2.0 * M_PI * double(k) * double(i) / double(n);
            re += w * double(x[start + i]) * std::cos(a);
            im += w * double(x[start + i]) * std::sin(a);
        }
        mags[k] = std::sqrt(re * re + im * im);
    }
    return mags;
}

/// Power-weighted mean frequency of a window (Hz).
inline double Centroid(std::span<const float> x, double rate, std::size_t start, std::size_t n) {
    auto mags = Spectrum(x, start, n);
    double num = 0.0, den = 0.0;
    for (std::size_t k = 1; k < mags.size(); ++k) {
        double p = mags[k] * mags[k];
        num += p * double(k) * rate / double(n);
        den += p;
    }
    return den > 0.0 ? num / den : 0.0;
}

/// Strongest frequency between lo and hi Hz in a window, refined by parabolic interpolation.
inline double PeakFrequency(std::span<const float> x, double rate, std::size_t start, std::size_t n,
                            double lo, double hi) {
    auto mags = Spectrum(x, start, n);
    std::size_t best = 0;
    for (std::size_t k = 1; k + 1 < mags.size(); ++k) {
        double f = double(k) * rate / double(n);
        if (f >= lo && f <= hi && (best == 0 || mags[k] > mags[best])) best = k;
    }
    if (best == 0) return 0.0;
    double a = mags[best - 1], b = mags[best], c = mags[best + 1];
    double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
    return (double(best) + shift) * rate / double(n);
}

/// Fundamental by normalised autocorrelation; `clarity` gets the peak correlation (0..1).
inline double AutocorrelationPitch(std::span<const float> x, double rate, std::size_t start,
                                   std::size_t n, double lo, double hi, double* clarity) {
    std::size_t minLag = std::size_t(rate / hi), maxLag = std::size_t(rate / lo);
    double bestR = -1.0;
    std::size_t bestLag = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = start; i < start + n && i + lag < x.size(); ++i) {
            xy += double(x[i]) * double(x[i + lag]);
            xx += double(x[i]) * double(x[i]);
            yy += double(x[i + lag]) * double(x[i + lag]);
        }
        double r = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
        if (r > bestR) bestR = r, bestLag = lag;
    }
    if (clarity) *clarity = bestR;
    return bestLag ? rate / double(bestLag) : 0.0;
}

/// RMS of consecutive windows of `n` samples.
inline std::vector<double> RmsEnvelope(std::span<const float> x, std::size_t n) {
    std::vector<double> out;
    for (std::size_t i = 0; i + n <= x.size(); i += n) out.push_back(Rms(x.subspan(i, n)));
    return out;
}

}  // namespace zk::test
