#include "modem/CarrierLoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvik::modem {

namespace {
constexpr double kPi = std::numbers::pi;

double wrapPhase(double x) {
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    return x;
}
}  // namespace

Complex CarrierLoop::rotate(Complex symbol) const {
    return symbol * std::polar(1.0f, static_cast<float>(-theta_));
}

void CarrierLoop::update(Complex rotated, bool hold) {
    Complex decided;
    if (!qpsk_) {
        decided = rotated.real() >= 0 ? Complex(1, 0) : Complex(-1, 0);
    } else {
        decided = std::abs(rotated.real()) >= std::abs(rotated.imag())
                      ? Complex(rotated.real() >= 0 ? 1.0f : -1.0f, 0)
                      : Complex(0, rotated.imag() >= 0 ? 1.0f : -1.0f);
    }
    amplitude_ += 0.05f * (std::abs(rotated) - amplitude_);
    const double phaseError =
        hold ? 0.0
             : std::clamp(static_cast<double>(std::imag(rotated * std::conj(decided))) /
                              (amplitude_ + 1e-20),
                          -1.0, 1.0);
    constexpr double x = 0.03;  // pole, per symbol
    const double alpha = 3 * x, beta = 3 * x * x, gamma = x * x * x;
    drift_ += gamma * phaseError;
    const double maxDrift = 2 * kPi * kMaxDriftHzPerSecond / (baud_ * baud_);
    drift_ = std::clamp(drift_, -maxDrift, maxDrift);
    omega_ += drift_ + beta * phaseError;
    const double omegaLimit = 2 * kPi * kMaxOffsetHz / baud_;
    omega_ = std::clamp(omega_, -omegaLimit, omegaLimit);
    theta_ = wrapPhase(theta_ + omega_ + alpha * phaseError);
}

double CarrierLoop::handOver(double share) {
    const double hz = share * omega_ * baud_ / (2 * kPi);
    omega_ -= share * omega_;
    return hz;
}

double CarrierLoop::offsetHz() const {
    return omega_ * baud_ / (2 * kPi);
}

}  // namespace morvik::modem
