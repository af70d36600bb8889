#include "modem/FrequencyPullIn.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvik::modem {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kNoReading = 1e9;
// Peak-to-mean of a clear line in the squared spectrum of QPSK's key-up reversals.
constexpr double kReversalLineNeeded = 8.0;
// Power in the two idle tones over twice that at the carrier between them, at the least.
constexpr double kReversalToneRatio = 3.0;

// The strongest bin of a spectrum within +-maxBin of the mixer, and the mean over that span.
struct SpectrumPeak {
    int bin = 0;
    double power = -1.0;
    double mean = 0.0;
};

template <typename PowerAt>
SpectrumPeak strongestBin(PowerAt power, int maxBin) {
    SpectrumPeak peak;
    double total = 0.0;
    for (int k = -maxBin; k <= maxBin; ++k) {
        const double p = power(k);
        total += p;
        if (p > peak.power) {
            peak.power = p;
            peak.bin = k;
        }
    }
    peak.mean = total / (2 * maxBin + 1);
    return peak;
}

// The peak's position between bins, from a parabola through it and its neighbours.
template <typename PowerAt>
double interpolatedBin(PowerAt power, const SpectrumPeak& peak) {
    const double l = power(peak.bin - 1), c = peak.power, r = power(peak.bin + 1);
    const double denominator = l - 2 * c + r;
    const double fraction = denominator < 0 ? 0.5 * (l - r) / denominator : 0.0;
    return peak.bin + fraction;
}
}  // namespace

FrequencyPullIn::~FrequencyPullIn() {
    release();
}

void FrequencyPullIn::release() {
    if (fftPlan_) {
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(static_cast<fftwf_plan>(fftPlan_));
        fftwf_free(fftIn_);
        fftPlan_ = fftIn_ = nullptr;
    }
}

void FrequencyPullIn::configure(double rate, double baud, int power, double captureHz) {
    rate_ = rate;
    baud_ = baud;
    power_ = power;
    captureHz_ = captureHz;
    // Half a second for BPSK; QPSK's fourth power needs a second.
    ring_.assign(static_cast<size_t>(std::lround((power_ == 2 ? 0.5 : 1.0) * rate_)), Complex{});
    release();
    fftLength_ = 1;
    while (fftLength_ < 4 * ring_.size()) {
        fftLength_ *= 2;
    }
    {
        std::lock_guard lock(fftwPlannerMutex());
        auto* buffer = fftwf_alloc_complex(fftLength_);
        fftIn_ = buffer;
        average_.assign(fftLength_, 0.0);
        fftPlan_ = fftwf_plan_dft_1d(static_cast<int>(fftLength_), buffer, buffer, FFTW_FORWARD,
                                     FFTW_ESTIMATE);
    }
    reset();
}

void FrequencyPullIn::reset() {
    std::fill(ring_.begin(), ring_.end(), Complex{});
    write_ = 0;
    symbolsToReading_ = -1;
    measured_ = false;
    fine_ = previousPowered_ = {};
}

void FrequencyPullIn::restart() {
    symbolsToReading_ = -1;
    measured_ = false;
    restartAverage();
}

void FrequencyPullIn::restartAverage() {
    std::fill(average_.begin(), average_.end(), 0.0);
    averaged_ = 0;
}

void FrequencyPullIn::jumped() {
    ++jumps_;
    confirmed_ = true;
    restartAverage();
    fine_ = {};
}

FrequencyPullIn::Move FrequencyPullIn::symbol(Complex y, const Conditions& c) {
    const float mag = std::abs(y);
    const Complex powered =
        mag > 0.0f ? powerOf(y, power_) / std::pow(mag, static_cast<float>(power_ - 1)) : Complex{};
    fine_ += 0.1f * (powered * std::conj(previousPowered_) - fine_);
    previousPowered_ = powered;
    Move move;
    if (!c.present) {
        symbolsToReading_ = -1;
        return move;
    }
    if (!c.afc) {
        return move;
    }
    if (symbolsToReading_ < 0) {
        symbolsToReading_ = static_cast<int>(0.4 * baud_);
        readings_ = 0;
        jumps_ = 0;
        confirmed_ = false;
        lastReading_ = kNoReading;
        restartAverage();
    }
    auto jump = [&](double hz) {
        jumped();
        move = {Move::Jump, hz};
    };
    if (c.locked) {
        measured_ = true;  // a lock found the carrier as well as a reading would
    }
    const bool mayRead = power_ == 4 || !c.locked;
    if (mayRead && symbolsToReading_-- == 0) {
        symbolsToReading_ = static_cast<int>(0.5 * baud_);
        measured_ = true;
        const double reversal =
            power_ == 4 && !confirmed_ ? readReversalOffset(c.rangeHz) : kNoReading;
        const double reading = reversal != kNoReading ? kNoReading : readOffset(c.rangeHz);
        if (reversal != kNoReading) {
            ++readings_;
            jump(reversal);
            lastReading_ = kNoReading;
        } else if (reading != kNoReading) {
            ++readings_;
            if (power_ == 2) {
                // After the first jump, small readings are left to the loops: each jump also
                // throws away the decisions in flight.
                if (std::abs(reading) >= (jumps_ == 0 ? 0.4 : 1.0)) {
                    jump(reading);
                }
            } else if (std::abs(reading) >= 0.125 * baud_) {
                if (lastReadingStrong_) {
                    jump(reading);
                    lastReading_ = kNoReading;
                } else if (lastReading_ != kNoReading && std::abs(reading - lastReading_) < 1.0) {
                    jump(0.5 * (reading + lastReading_));
                    lastReading_ = kNoReading;
                } else {
                    lastReading_ = reading;
                }
            } else {
                lastReading_ = kNoReading;
                confirmed_ = true;  // within the symbol discriminator's reach
            }
        }
    } else if (!c.faded && (power_ == 2 ? readings_ > 0 && !c.locked : confirmed_)) {
        // Between readings (never before the first, which it would smear, nor in a fade, where
        // it reads noise).
        const double fine = std::arg(fine_) * baud_ / (2 * kPi * power_);
        // Gently once a jump has put a BPSK carrier within the carrier loop's reach.
        const double gain = power_ == 2 && jumps_ > 0 ? 0.005 : 0.02;
        move = {Move::Pull, std::clamp(gain * c.speed / 45.0 * fine, -0.5, 0.5)};
    }
    return move;
}

void FrequencyPullIn::transform(size_t n, int power) {
    // The newest n samples of the ring raised to `power` (magnitude kept linear), windowed.
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    const size_t ring = ring_.size();
    const size_t first = write_ + ring - n;
    for (size_t i = 0; i < fftLength_; ++i) {
        Complex v{};
        if (i < n) {
            const Complex b = ring_[(first + i) % ring];
            const float magnitude = std::abs(b);
            const float window = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n));
            if (magnitude > 0.0f) {
                v = powerOf(b, power) / std::pow(magnitude, static_cast<float>(power - 1)) * window;
            }
        }
        buffer[i][0] = v.real();
        buffer[i][1] = v.imag();
    }
    fftwf_execute(static_cast<fftwf_plan>(fftPlan_));
}

double FrequencyPullIn::readReversalOffset(int rangeHz) {
    // QPSK keys up with reversals, which are BPSK: their squared spectrum shows the line with
    // 6 dB more SNR than the fourth-power one. Over the last half second only, as text (whose
    // square has no line) may follow.
    const size_t n = static_cast<size_t>(std::lround(0.5 * rate_));
    transform(n, 2);
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    const double binHz = rate_ / fftLength_;
    const int maxBin = static_cast<int>(2 * std::min<double>(captureHz_, rangeHz) / binHz);
    auto power = [&](int k) {
        const size_t i =
            static_cast<size_t>((k + static_cast<int>(fftLength_)) % static_cast<int>(fftLength_));
        return static_cast<double>(buffer[i][0]) * buffer[i][0] +
               static_cast<double>(buffer[i][1]) * buffer[i][1];
    };
    const SpectrumPeak peak = strongestBin(power, maxBin);
    if (peak.power < kReversalLineNeeded * peak.mean) {
        return kNoReading;
    }
    const double offset = interpolatedBin(power, peak) * binHz / 2;
    // Text can also leave a lump in the squared spectrum. Reversals are two tones half the
    // symbol rate either side of a silent carrier, where text has most of its power.
    const double tones = powerAt(offset - baud_ / 2, n) + powerAt(offset + baud_ / 2, n);
    return tones >= kReversalToneRatio * 2 * powerAt(offset, n) ? offset : kNoReading;
}

double FrequencyPullIn::powerAt(double hz, size_t n) const {
    // Power at one frequency over the newest n samples of the ring (Hann window).
    return tonePower(ring_, write_ + ring_.size() - n, n, 2 * kPi * hz / rate_);
}

double FrequencyPullIn::readOffset(int rangeHz) {
    transform(ring_.size(), power_);
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    // Search the lines within the AFC range (in the powered domain) around the mixer.
    const double binHz = rate_ / fftLength_;
    const double spanHz = power_ * std::min<double>(captureHz_, rangeHz);
    const int maxBin = static_cast<int>(spanHz / binHz);
    // Averaged over the last few readings: the noise bins flatten, the line stays.
    const double weight = 1.0 / (std::min(averaged_, 3) + 1);
    ++averaged_;
    for (int k = -maxBin - 1; k <= maxBin + 1; ++k) {
        const size_t i =
            static_cast<size_t>((k + static_cast<int>(fftLength_)) % static_cast<int>(fftLength_));
        const double p = buffer[i][0] * buffer[i][0] + buffer[i][1] * buffer[i][1];
        average_[i] += weight * (p - average_[i]);
    }
    auto power = [&](int k) {
        return average_[static_cast<size_t>((k + static_cast<int>(fftLength_)) %
                                            static_cast<int>(fftLength_))];
    };
    const SpectrumPeak peak = strongestBin(power, maxBin);
    // Peak-to-mean needed for a clear line: noise alone rarely reaches it in ~100 bins, less so
    // once several readings are averaged.
    static constexpr double kNeeded[2][3] = {{8.0, 6.0, 5.0}, {10.0, 7.5, 6.0}};
    const double needed = kNeeded[power_ == 2 ? 0 : 1][std::min(averaged_, 3) - 1];
    lastReadingStrong_ = peak.power >= 3.0 * needed * peak.mean;  // trusted without a second one
    if (peak.power < needed * peak.mean) {
        // No clear line. QPSK can still tell which alias of its symbol discriminator's
        // reading is right.
        return power_ == 4 ? readQpskOffset(power, peak.mean, maxBin, binHz) : kNoReading;
    }
    return interpolatedBin(power, peak) * binHz / power_;
}

template <typename PowerAt>
double FrequencyPullIn::readQpskOffset(PowerAt power, double mean, int maxBin, double binHz) {
    // The symbol discriminator knows the offset precisely but only modulo a quarter of the
    // symbol rate; the spectrum then only has to tell which of those few candidates carries
    // the line, which it does at lower SNR than finding the line unaided.
    const double fine = std::arg(fine_) * baud_ / (2 * kPi * power_);
    const double alias = baud_ / power_;
    const double range = maxBin * binHz / power_;
    double best = -1.0, second = 0.0, bestOffset = 0.0;
    for (int k = -4; k <= 4; ++k) {
        const double candidate = fine + k * alias;
        if (std::abs(candidate) > range) {
            continue;
        }
        const int bin = static_cast<int>(std::lround(candidate * power_ / binHz));
        double p = 0.0;
        for (int b = bin - 3; b <= bin + 3; ++b) {
            p = std::max(p, power(b));
        }
        if (p > best) {
            second = std::max(second, best);
            best = p;
            bestOffset = candidate;
        } else {
            second = std::max(second, p);
        }
    }
    lastReadingStrong_ = best >= 3.0 * second && best >= 6.0 * mean;
    if (best < 1.5 * second || best < 3.0 * mean) {
        return kNoReading;
    }
    return bestOffset;
}

}  // namespace morvik::modem
