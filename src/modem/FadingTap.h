#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "modem/Dsp.h"

namespace morvik::modem {

// The complex gain of one Rayleigh-fading path: a complex Gaussian process of unit mean power
// whose spectrum is a Gaussian with the given two-sided Doppler spread (twice its standard
// deviation, in Hz). Made by a Gaussian low-pass over white complex Gaussian noise, sampled at
// rate() taps per second (50 times the spread, within 10..1000 Hz), so the filter is always
// the same number of taps long. Seeded and deterministic.
class FadingTap {
public:
    FadingTap(double spreadHz, uint32_t seed);

    double rate() const { return rate_; }
    double spreadHz() const { return spreadHz_; }
    // The next gain, 1 / rate() seconds after the previous one.
    Complex next();

private:
    double spreadHz_;
    double rate_;
    std::vector<float> shape_;    // unit-energy Gaussian impulse response
    std::vector<Complex> noise_;  // doubled ring of white noise
    size_t write_ = 0;
    std::mt19937 rng_;
    std::normal_distribution<float> gauss_{0.0f, static_cast<float>(M_SQRT1_2)};
};

}  // namespace morvik::modem
