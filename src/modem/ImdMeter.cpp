/*
 * Measures intermodulation from a run of phase reversals. push fills a ring kSymbols symbols long,
 * and symbol counts consecutive reversals. Once enough reversals run in a row, at most every
 * kSymbols symbols, it compares the third-order products at ±3·baud/2 with the tones at ±baud/2,
 * all shifted by offsetHz. configure must come before push.
 */
#include "modem/ImdMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvik::modem {

namespace {
constexpr int kSymbols = 16;
constexpr int kRunNeeded = kSymbols + 4;
}  // namespace

void ImdMeter::configure(double sampleRate, double baud) {
    sampleRate_ = sampleRate;
    baud_ = baud;
    // At 500 samples per second and 31.25 baud this is 16 × 16 = 256 samples.
    ring_.assign(static_cast<size_t>(std::lround(kSymbols * sampleRate / baud)), Complex{});
    reset();
}

void ImdMeter::reset() {
    std::fill(ring_.begin(), ring_.end(), Complex{});
    write_ = 0;
    reversalRun_ = 0;
    symbolsSinceReading_ = 0;
}

void ImdMeter::push(Complex z) {
    ring_[write_] = z;
    write_ = (write_ + 1) % ring_.size();
}

bool ImdMeter::symbol(bool reversal, double offsetHz, int& imdDb) {
    reversalRun_ = reversal ? reversalRun_ + 1 : 0;
    // The run must be four symbols longer than the ring, so the whole window lies inside the
    // reversals.
    if (++symbolsSinceReading_ < kSymbols || reversalRun_ < kRunNeeded) {
        return false;
    }
    symbolsSinceReading_ = 0;
    auto power = [&](double hz) {
        return tonePower(ring_, write_, ring_.size(),
                         2 * std::numbers::pi * (hz + offsetHz) / sampleRate_);
    };
    const double half = baud_ / 2;
    const double fundamental = power(half) + power(-half);
    const double third = power(3 * half) + power(-3 * half);
    // Halved so that it sums two of the four bins, like the tone pairs; it must sit 30 dB under
    // the fundamental.
    const double noise =
        (power(baud_) + power(-baud_) + power(2 * baud_) + power(-2 * baud_)) / 2.0;
    if (fundamental <= 0.0 || noise > fundamental * 1e-3) {
        return false;  // too noisy to trust
    }
    // Taking the larger of the product and the noise keeps a reading from going below the noise
    // floor.
    const double imd = 10.0 * std::log10(std::max(third, noise) / fundamental);
    imdDb = std::max(kFloorDb, static_cast<int>(std::lround(imd)));
    return true;
}

}  // namespace morvik::modem
