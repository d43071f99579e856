#pragma once
// Trapezoidal state-variable filter: stays stable while its cutoff moves every
// sample, which the sweeping whoosh and the slice need.
#include <cmath>

namespace sfxgen {

class Svf {
public:
    struct Out {
        double low, band, high;
    };
    /// cutoff in Hz, q the resonance (0.5 is gentle, 10 rings).
    Out Process(double in, double cutoff, double q, double rate) {
        cutoff = std::fmin(cutoff, rate * 0.45);
        const double g = std::tan(M_PI * cutoff / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + g * a1 * v3;
        const double v2 = ic2_ + g * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, in - k * v1 - v2};
    }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace sfxgen
