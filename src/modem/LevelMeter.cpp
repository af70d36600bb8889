#include "modem/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace morvik::modem {

namespace {
// Box filter's gain for the signal (power at its output over that at its input).
constexpr double kBoxSignalGain = 0.87;
// Signal power at the symbol peaks relative to the mean power of a typical text transmission.
constexpr double kCoherentSignalScale = 1.5;
// A decision-directed loop on noise alone still finds more power in phase than in quadrature.
constexpr double kLockBias = 1.6;
// Symbols after which the carrier loop's reading has settled.
constexpr int64_t kSettled = 50;
}  // namespace

void LevelMeter::configure(const std::vector<float>& lowpass, size_t factor, size_t boxLength,
                           double matchedNoiseGain, double sampleRate, double decimatedRate,
                           bool bpsk) {
    sampleRate_ = sampleRate;
    bpsk_ = bpsk;
    matchedNoiseGain_ = matchedNoiseGain;
    wideNoiseGain_ = 0.0;
    for (float h : lowpass) {
        wideNoiseGain_ += static_cast<double>(h) * h;
    }
    // Noise through the box filter relative to the decimated noise (from the low-pass's
    // autocorrelation at multiples of the decimation factor).
    std::vector<double> autocorr(boxLength, 0.0);
    for (size_t m = 0; m < boxLength; ++m) {
        for (size_t k = 0; k + m * factor < lowpass.size(); ++k) {
            autocorr[m] += static_cast<double>(lowpass[k]) * lowpass[k + m * factor];
        }
        autocorr[m] /= wideNoiseGain_;
    }
    double rho = 0.0;
    for (size_t i = 0; i < boxLength; ++i) {
        for (size_t j = 0; j < boxLength; ++j) {
            rho += autocorr[i > j ? i - j : j - i];
        }
    }
    boxNoiseRatio_ = rho / (boxLength * boxLength);
    alpha_ = 1.0 / (0.5 * decimatedRate);
    fastAlpha_ = 1.0 / (0.1 * decimatedRate);
    reset();
}

void LevelMeter::reset() {
    wide_ = box_ = wideFast_ = boxFast_ = 0.0;
    inPhase_ = quadrature_ = inPhaseFast_ = quadratureFast_ = 0.0;
    level_ = fastLevel_ = 0;
    snrDb_ = -99.0;
    present_ = false;
}

double LevelMeter::estimateSnr(double wide, double box, double inPhase, double quadrature,
                               int64_t symbols) const {
    // Solve wide = S + N and box = g S + rho N for signal and noise on the decimated samples.
    const double signal = (box - boxNoiseRatio_ * wide) / (kBoxSignalGain - boxNoiseRatio_);
    const double noise = std::max(1e-30, wide - std::max(0.0, signal));
    // Real input: the baseband holds half the signal power; noise in 2500 Hz of the input.
    const double noise2500 = noise / wideNoiseGain_ * 2.0 * 2500.0 / sampleRate_;
    double snr = signal > 0.0 ? 2.0 * signal / noise2500 : 0.0;
    if (bpsk_ && symbols > kSettled) {
        // In BPSK the quadrature arm of the carrier loop holds noise only, filtered by the
        // matched filter, so this reading ignores strong neighbours that the one above counts
        // as noise. The larger of the two wins: the first also sees a signal not yet locked.
        const double coherentSignal = std::max(0.0, inPhase - kLockBias * quadrature);
        const double coherentNoise = std::max(1e-30, 2.0 * quadrature / matchedNoiseGain_) /
                                     wideNoiseGain_ * 2.0 * 2500.0 / sampleRate_;
        snr = std::max(snr, kCoherentSignalScale * 2.0 * coherentSignal / coherentNoise);
    }
    return snr > 0.0 ? 10.0 * std::log10(std::max(snr, 1e-10)) : -99.0;
}

int LevelMeter::levelForSnr(double snrDb) {
    return std::clamp(static_cast<int>(std::lround(4.0 * (snrDb + 23.0))), 0, 100);
}

bool LevelMeter::update(int64_t symbols) {
    snrDb_ = estimateSnr(wide_, box_, inPhase_, quadrature_, symbols);
    level_ = levelForSnr(snrDb_);
    fastLevel_ =
        levelForSnr(estimateSnr(wideFast_, boxFast_, inPhaseFast_, quadratureFast_, symbols));
    const bool present = level_ >= kPresent;
    const bool appeared = present && !present_;
    present_ = present;
    return appeared;
}

}  // namespace morvik::modem
