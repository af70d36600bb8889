#include "modem/FadingTap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvik::modem {

FadingTap::FadingTap(double spreadHz, uint32_t seed)
    : spreadHz_(std::max(spreadHz, 1e-3)),
      rate_(std::clamp(50.0 * spreadHz_, 10.0, 1000.0)),
      rng_(seed) {
    // A Gaussian impulse response of standard deviation t has a power response
    // exp(-4 pi^2 t^2 f^2), a Gaussian of standard deviation sigma = 1 / (2 sqrt(2) pi t).
    const double sigmaHz = spreadHz_ / 2.0;
    const double t = rate_ / (2.0 * std::numbers::sqrt2 * std::numbers::pi * sigmaHz);
    const int half = static_cast<int>(std::ceil(4.0 * t));
    shape_.resize(2 * half + 1);
    double energy = 0.0;
    for (int k = -half; k <= half; ++k) {
        const double h = std::exp(-0.5 * (k / t) * (k / t));
        shape_[k + half] = static_cast<float>(h);
        energy += h * h;
    }
    for (float& h : shape_) h = static_cast<float>(h / std::sqrt(energy));
    noise_.assign(2 * shape_.size(), Complex{});
    // Fill the filter so the first gain already has the full power.
    for (size_t i = 0; i + 1 < shape_.size(); ++i) next();
}

Complex FadingTap::next() {
    const size_t n = shape_.size();
    const Complex w(gauss_(rng_), gauss_(rng_));
    noise_[write_] = noise_[write_ + n] = w;
    write_ = (write_ + 1) % n;
    const Complex* recent = noise_.data() + write_;
    float re = 0.0f, im = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        re += shape_[k] * recent[k].real();
        im += shape_[k] * recent[k].imag();
    }
    return {re, im};
}

}  // namespace morvik::modem
