#include "modem/Demodulator.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace morvik::modem {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTargetSamplesPerSymbol = 16.0;
constexpr double kNoReading = 1e9;
// Largest drift the carrier loop follows, in Hz per second.
constexpr double kMaxDriftHzPerSecond = 2.0;
// Signal power at the symbol peaks relative to the mean power of a typical text transmission.
constexpr double kCoherentSignalScale = 1.5;
// A decision-directed loop on noise alone still finds more power in phase than in quadrature.
constexpr double kLockBias = 1.6;
// Copy quality below which BPSK text is held back (noise reads about 0, -12 dB about 0.7).
constexpr float kGateQuality = 0.35f;
// Symbols the carrier loop is given to lock before any other detector may take over.
constexpr int kChoiceAfter = 48;
// Symbol power, against its mean over the last few seconds, below which the signal is faded.
constexpr double kFadeDepth = 0.1;
// Symbols a fade may close the squelch before a character without cutting it.
constexpr int kGateHold = 32;
// Peak-to-mean of a clear line in the squared spectrum of QPSK's key-up reversals.
constexpr double kReversalLineNeeded = 8.0;
// Power in the two idle tones over twice that at the carrier between them, at the least.
constexpr double kReversalToneRatio = 3.0;

double wrapPhase(double x) {
    while (x > kPi) x -= 2 * kPi;
    while (x < -kPi) x += 2 * kPi;
    return x;
}

Complex powerOf(Complex y, int power) {
    Complex y2 = y * y;
    return power == 2 ? y2 : y2 * y2;
}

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

Demodulator::Demodulator(double sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 8000.0) {
    configure();
}

Demodulator::~Demodulator() {
    releaseFft();
}

void Demodulator::releaseFft() {
    if (fftPlan_) {
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(static_cast<fftwf_plan>(fftPlan_));
        fftwf_free(fftIn_);
        fftPlan_ = fftIn_ = nullptr;
    }
}

void Demodulator::setFrequency(double hz) {
    anchorFrequency_ = hz;
    mixer_.setFrequency(hz);
    omega_ = drift_ = 0.0;
    // A new signal: measure its offset afresh, and let the carrier loop try it first.
    symbolsToEstimate_ = -1;
    detectors_.reset();
    choiceFrom_ = symbolCount_ + kChoiceAfter;
    restartSpectrumAverage();
}

void Demodulator::setMode(Mode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    configure();
}

void Demodulator::configure() {
    baud_ = symbolRate(mode_);
    power_ = isQpsk(mode_) ? 4 : 2;
    const size_t factor = std::max<size_t>(
        1, static_cast<size_t>(std::lround(sampleRate_ / (kTargetSamplesPerSymbol * baud_))));
    decimatedRate_ = sampleRate_ / factor;
    samplesPerSymbol_ = decimatedRate_ / baud_;

    // Low-pass: -6 dB at half the decimated rate, flat to ~0.2 of it, 60 dB down beyond 0.8.
    const size_t taps = 6 * factor + 1;
    const auto lowpass = designLowpass(taps, 0.5 / factor, 5.65);
    mixer_.configure(sampleRate_, factor, lowpass);
    mixer_.setFrequency(anchorFrequency_);
    wideNoiseGain_ = 0.0;
    for (float h : lowpass) {
        wideNoiseGain_ += static_cast<double>(h) * h;
    }

    // Matched filter: the transmitted pulse is a raised cosine two symbols long.
    const size_t mfLength = static_cast<size_t>(std::lround(2.0 * samplesPerSymbol_));
    matched_.resize(mfLength);
    double sum = 0.0;
    for (size_t i = 0; i < mfLength; ++i) {
        matched_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / mfLength));
        sum += matched_[i];
    }
    for (float& m : matched_) {
        m = static_cast<float>(m / sum);
    }
    // Overlap of neighbouring symbols at the matched filter output (about 1/6).
    const size_t lag = static_cast<size_t>(std::lround(samplesPerSymbol_));
    double r0 = 0.0, r1 = 0.0;
    for (size_t i = 0; i < mfLength; ++i) {
        r0 += matched_[i] * matched_[i];
        if (i + lag < mfLength) {
            r1 += matched_[i] * matched_[i + lag];
        }
    }
    isi_ = r1 / r0;
    matchedNoiseGain_ = r0;

    boxLength_ = std::max<size_t>(2, static_cast<size_t>(std::lround(samplesPerSymbol_ / 2.0)));
    // Noise through the box filter relative to the decimated noise (from the low-pass's
    // autocorrelation at multiples of the decimation factor).
    std::vector<double> autocorr(boxLength_, 0.0);
    for (size_t m = 0; m < boxLength_; ++m) {
        for (size_t k = 0; k + m * factor < taps; ++k) {
            autocorr[m] += static_cast<double>(lowpass[k]) * lowpass[k + m * factor];
        }
        autocorr[m] /= wideNoiseGain_;
    }
    double rho = 0.0;
    for (size_t i = 0; i < boxLength_; ++i) {
        for (size_t j = 0; j < boxLength_; ++j) {
            rho += autocorr[i > j ? i - j : j - i];
        }
    }
    boxNoiseRatio_ = rho / (boxLength_ * boxLength_);
    levelAlpha_ = 1.0 / (0.5 * decimatedRate_);
    fastAlpha_ = 1.0 / (0.1 * decimatedRate_);

    acquireRing_.assign(
        static_cast<size_t>(std::lround((power_ == 2 ? 0.5 : 1.0) * decimatedRate_)), Complex{});
    releaseFft();
    fftLength_ = 1;
    while (fftLength_ < 4 * acquireRing_.size()) {
        fftLength_ *= 2;
    }
    {
        std::lock_guard lock(fftwPlannerMutex());
        auto* buffer = fftwf_alloc_complex(fftLength_);
        fftIn_ = buffer;
        spectrumAverage_.assign(fftLength_, 0.0);
        fftPlan_ = fftwf_plan_dft_1d(static_cast<int>(fftLength_), buffer, buffer, FFTW_FORWARD,
                                     FFTW_ESTIMATE);
    }

    zRing_.assign(2 * std::max(mfLength, boxLength_ + 1), Complex{});
    imd_.configure(decimatedRate_, baud_);
    reset();
}

void Demodulator::reset() {
    std::fill(zRing_.begin(), zRing_.end(), Complex{});
    imd_.reset();
    zWrite_ = 0;
    std::fill(acquireRing_.begin(), acquireRing_.end(), Complex{});
    acquireWrite_ = 0;
    symbolsToEstimate_ = -1;
    boxSum_ = {};
    wideRunning_ = boxRunning_ = 0.0;
    yRing_.fill(Complex{});
    sampleIndex_ = 0;
    nextSymbol_ = samplesPerSymbol_;
    fineSmoothed_ = previousPowered_ = {};
    previousSymbol_ = {};
    symbolPower_ = 1e-12;
    fadePower_ = {0.0, 0.0};
    faded_ = false;
    theta_ = omega_ = drift_ = 0.0;
    amplitude_ = 1e-6f;
    inPhasePower_ = quadraturePower_ = inPhaseFast_ = quadratureFast_ = 0.0;
    wideFast_ = boxFast_ = 0.0;
    quality_ = 0.0f;
    fastQuality_ = 0.0f;
    mlseMetric_ = {0.0f, 0.0f, 0.0f, 0.0f};
    mlseHistory_.fill(0);
    mlseFilled_ = 0;
    detectors_.reset();
    choiceFrom_ = kChoiceAfter;
    zHistory_.fill(Complex{});
    boundarySpan_ = 0;
    viterbi_.reset();
    varicode_.reset();
    level_ = 0;
    bitsToSkip_ = 12;
    openHistory_.fill(false);
    symbolCount_ = 0;
    bitsInCharacter_ = 0;
    snrDb_ = -99.0;
    signalPresent_ = false;
    acquireSymbols_ = 0;
}

double Demodulator::captureRange() const {
    return mode_ == Mode::Psk63 ? 24.0 : 16.0;
}

bool Demodulator::afcActive() const {
    return afc_ && parameterA_ > 0 && parameterB_ > 0;
}

void Demodulator::moveFrequency(double deltaHz) {
    double f = mixer_.frequency() + deltaHz;
    f = std::clamp(f, anchorFrequency_ - parameterB_, anchorFrequency_ + parameterB_);
    mixer_.setFrequency(f);
}

void Demodulator::process(const float* in, size_t n) {
    while (n > 0) {
        Complex z;
        bool produced = false;
        const size_t used = mixer_.process(in, n, z, produced);
        in += used;
        n -= used;
        if (produced) {
            processDecimated(z);
        }
    }
}

void Demodulator::processDecimated(Complex z) {
    // Matched filter over the doubled ring.
    const size_t ringLength = zRing_.size() / 2;
    const size_t boxOld = (zWrite_ + ringLength - boxLength_) % ringLength;
    boxSum_ += z - zRing_[boxOld];
    zRing_[zWrite_] = zRing_[zWrite_ + ringLength] = z;
    zWrite_ = (zWrite_ + 1) % ringLength;
    const size_t mfLength = matched_.size();
    const Complex* recent = zRing_.data() + zWrite_ + ringLength - mfLength;
    float re = 0.0f, im = 0.0f;
    for (size_t k = 0; k < mfLength; ++k) {
        re += matched_[k] * recent[k].real();
        im += matched_[k] * recent[k].imag();
    }
    const Complex y(re, im);

    wideRunning_ += levelAlpha_ * (std::norm(z) - wideRunning_);
    wideFast_ += fastAlpha_ * (std::norm(z) - wideFast_);
    const Complex box = boxSum_ / static_cast<float>(boxLength_);
    boxRunning_ += levelAlpha_ * (std::norm(box) - boxRunning_);
    boxFast_ += fastAlpha_ * (std::norm(box) - boxFast_);

    imd_.push(z);

    // For the pull-in spectrum: the signal through a filter half a symbol long (flat enough over
    // both idle tones of a signal off frequency, narrow enough to keep the noise out of the
    // power it is raised to when the spectrum is read).
    acquireRing_[acquireWrite_] = boxSum_;
    acquireWrite_ = (acquireWrite_ + 1) % acquireRing_.size();

    yRing_[sampleIndex_ & 63] = y;
    zHistory_[sampleIndex_ & 63] = z;
    ++sampleIndex_;
    const double latest = static_cast<double>(sampleIndex_ - 1);
    if (latest >= nextSymbol_ + 1.0) {
        auto interpolate = [this](double t) {
            const double base = std::floor(t);
            const float frac = static_cast<float>(t - base);
            const int64_t i = static_cast<int64_t>(base);
            return yRing_[i & 63] * (1.0f - frac) + yRing_[(i + 1) & 63] * frac;
        };
        const Complex symbol = interpolate(nextSymbol_);
        const Complex mid = interpolate(nextSymbol_ - samplesPerSymbol_ / 2.0);
        if (power_ == 2) {
            // The boundary before this symbol, in the decimated samples (which lead the matched
            // filter's output by half its length).
            const double lag = 0.5 * (matched_.size() - 1);
            const int64_t boundary =
                static_cast<int64_t>(std::lround(nextSymbol_ - samplesPerSymbol_ / 2.0 - lag));
            boundarySpan_ = std::clamp(static_cast<int>(samplesPerSymbol_ / 4), 1, 16);
            for (int k = 0; k < boundarySpan_; ++k) {
                boundaryBefore_[k] = zHistory_[(boundary - k - 1) & 63];
                boundaryAfter_[k] = zHistory_[(boundary + k + 1) & 63];
            }
            boundarySample_ = zHistory_[boundary & 63];
        }
        processSymbol(symbol, mid);
    }
}

void Demodulator::processSymbol(Complex y, Complex mid) {
    // Symbol timing (Gardner): the reversal's zero crossing belongs half-way between symbols.
    symbolPower_ += 0.05 * (std::norm(y) - symbolPower_);
    // A fade: the last few symbols far weaker than the signal has been. The loops hold still
    // through it (they would only follow the noise) and resume where they were.
    // The power is read at the symbol and between symbols, so a symbol timing half a symbol off
    // (as when a new transmission starts) does not look like a fade and hold itself there.
    const double power = std::norm(y) + std::norm(mid);
    fadePower_[0] += 0.25 * (power - fadePower_[0]);
    fadePower_[1] += 0.01 * (power - fadePower_[1]);
    faded_ = fadePower_[0] < kFadeDepth * fadePower_[1];
    double timingError = std::real((y - previousSymbol_) * std::conj(mid)) / (symbolPower_ + 1e-20);
    timingError = std::clamp(timingError, -2.0, 2.0);
    const double timingGain = faded_ ? 0.0 : acquireSymbols_ > 0 ? 0.5 : 0.25;
    nextSymbol_ += samplesPerSymbol_ - timingGain * timingError;

    updateLevel();

    // Frequency pull-in. When a signal appears (and again every half second while the carrier
    // loop has not locked) the offset is measured from the spectrum of the signal raised to
    // the modulation's power; in between, a discriminator on the symbol samples (where the
    // modulation vanishes in that power, and the two idle tones alias onto the carrier) keeps
    // pulling. Once the carrier loop locks, its own frequency estimate is handed over below.
    const float mag = std::abs(y);
    const Complex powered =
        mag > 0.0f ? powerOf(y, power_) / std::pow(mag, static_cast<float>(power_ - 1)) : Complex{};
    fineSmoothed_ += 0.1f * (powered * std::conj(previousPowered_) - fineSmoothed_);
    previousPowered_ = powered;
    // BPSK: the carrier loop's lock ends the measuring, or on a fading path another detector's
    // (QPSK has no such loop to trust).
    const bool locked =
        power_ == 2 && (quality_ > 0.45f || (detectors_.chosen() != BpskDetectors::Loop &&
                                             detectors_.bestQuality() > 0.45f));
    if (afcActive() && signalPresent_) {
        if (symbolsToEstimate_ < 0) {
            symbolsToEstimate_ = static_cast<int>(0.4 * baud_);
            estimatesMade_ = 0;
            jumpsMade_ = 0;
            frequencyConfirmed_ = false;
            lastReading_ = kNoReading;
            restartSpectrumAverage();
        }
        // BPSK measures until its carrier loop locks. QPSK keeps measuring every half second: a
        // loop a quarter of the symbol rate off sees clean phase steps too, so only the
        // spectrum tells; its fourth-power readings are rough, so a jump needs two that agree.
        const bool mayEstimate = power_ == 4 || !locked;
        if (mayEstimate && symbolsToEstimate_-- == 0) {
            symbolsToEstimate_ = static_cast<int>(0.5 * baud_);
            const double reversal =
                power_ == 4 && !frequencyConfirmed_ ? readReversalOffset() : kNoReading;
            const double reading = reversal != kNoReading ? kNoReading : readOffset();
            if (reversal != kNoReading) {
                ++estimatesMade_;
                jumpFrequency(reversal);
                lastReading_ = kNoReading;
            } else if (reading != kNoReading) {
                ++estimatesMade_;
                if (power_ == 2) {
                    // After the first jump, small readings are left to the loops: each jump
                    // also throws away the decisions in flight.
                    if (std::abs(reading) >= (jumpsMade_ == 0 ? 0.4 : 1.0)) {
                        jumpFrequency(reading);
                    }
                } else if (std::abs(reading) >= 0.125 * baud_) {
                    if (lastReadingStrong_) {
                        jumpFrequency(reading);
                        lastReading_ = kNoReading;
                    } else if (lastReading_ != kNoReading &&
                               std::abs(reading - lastReading_) < 1.0) {
                        jumpFrequency(0.5 * (reading + lastReading_));
                        lastReading_ = kNoReading;
                    } else {
                        lastReading_ = reading;
                    }
                } else {
                    lastReading_ = kNoReading;
                    frequencyConfirmed_ = true;  // within the symbol discriminator's reach
                }
            }
        } else if (!faded_ && (power_ == 2 ? estimatesMade_ > 0 && !locked : frequencyConfirmed_)) {
            // Between measurements (never before the first, which it would smear, nor in a
            // fade, where it reads noise). QPSK is detected differentially, with no carrier
            // loop to hand over from: this discriminator also does the tracking there.
            const double fine = std::arg(fineSmoothed_) * baud_ / (2 * kPi * power_);
            // Gently once a jump has put a BPSK carrier within the carrier loop's reach.
            const double gain = power_ == 2 && jumpsMade_ > 0 ? 0.005 : 0.02;
            moveFrequency(std::clamp(gain * parameterA_ / 45.0 * fine, -0.5, 0.5));
        }
    } else if (!signalPresent_) {
        symbolsToEstimate_ = -1;
    }

    // Carrier phase: decision-directed second-order loop.
    const Complex rotated = y * std::polar(1.0f, static_cast<float>(-theta_));
    Complex decided;
    if (power_ == 2) {
        decided = rotated.real() >= 0 ? Complex(1, 0) : Complex(-1, 0);
    } else {
        decided = std::abs(rotated.real()) >= std::abs(rotated.imag())
                      ? Complex(rotated.real() >= 0 ? 1.0f : -1.0f, 0)
                      : Complex(0, rotated.imag() >= 0 ? 1.0f : -1.0f);
    }
    amplitude_ += 0.05f * (std::abs(rotated) - amplitude_);
    inPhasePower_ += 0.04 * (rotated.real() * rotated.real() - inPhasePower_);
    quadraturePower_ += 0.04 * (rotated.imag() * rotated.imag() - quadraturePower_);
    inPhaseFast_ += 0.3 * (rotated.real() * rotated.real() - inPhaseFast_);
    quadratureFast_ += 0.3 * (rotated.imag() * rotated.imag() - quadratureFast_);
    const double phaseError =
        faded_ ? 0.0
               : std::clamp(static_cast<double>(std::imag(rotated * std::conj(decided))) /
                                (amplitude_ + 1e-20),
                            -1.0, 1.0);
    // Third-order loop (phase, frequency and drift rate; a triple closed-loop pole), so a
    // transmitter drifting steadily is followed without a standing phase error.
    constexpr double x = 0.03;  // pole, per symbol
    const double alpha = 3 * x, beta = 3 * x * x, gamma = x * x * x;
    drift_ += gamma * phaseError;
    const double maxDrift = 2 * kPi * kMaxDriftHzPerSecond / (baud_ * baud_);
    drift_ = std::clamp(drift_, -maxDrift, maxDrift);
    omega_ += drift_ + beta * phaseError;
    const double omegaLimit = 2 * kPi * 3.0 / baud_;
    omega_ = std::clamp(omega_, -omegaLimit, omegaLimit);
    theta_ = wrapPhase(theta_ + omega_ + alpha * phaseError);
    if (afcActive() && signalPresent_ && !faded_ && quality_ > 0.45f) {
        // Hand the tracked offset over to the mixer so frequency() follows the signal.
        const double share = 0.02 * std::min(2.0, parameterA_ / 45.0);
        moveFrequency(share * omega_ * baud_ / (2 * kPi));
        omega_ -= share * omega_;
    }

    // Copy quality: how close the symbols sit to the constellation points (for QPSK, the
    // phase steps to multiples of 90 degrees, as that is what its detector looks at).
    const Complex diff = y * std::conj(previousSymbol_);
    const Complex measured = power_ == 2 ? rotated : diff;
    if (std::abs(measured) > 0.0f) {
        const Complex unit = powerOf(measured / std::abs(measured), power_);
        quality_ += 0.05f * (unit.real() - quality_);
        fastQuality_ += 0.125f * (unit.real() - fastQuality_);
    }

    // Idle reversals for the IMD reading, around the tracked carrier.
    int imdDb = 0;
    if (imd_.symbol(diff.real() < -0.8f * std::abs(diff), omega_ * baud_ / (2 * kPi), imdDb) &&
        onImd) {
        onImd(imdDb);
    }

    BpskDetectors::Decision decision;
    if (power_ == 2 && !isTune(mode_)) {
        detectors_.force(differential()                      ? BpskDetectors::Differential
                         : detection_ == Detection::Coherent ? BpskDetectors::Loop
                                                             : -1);
        // The carrier loop is given time to lock before any other detector may take over.
        decision = detectors_.decide(rotated.real() / (amplitude_ + 1e-20f), quality_, fastQuality_,
                                     y, boundaryBefore_.data(), boundaryAfter_.data(),
                                     boundarySpan_, boundarySample_, symbolCount_ > choiceFrom_);
    }
    const float gateQuality = detectors_.quality(detectors_.chosen(), true);
    openHistory_[++symbolCount_ & 127] =
        squelch_ <= 0 ||
        (power_ == 2 ? level_ >= squelch_ && gateQuality >= kGateQuality
                     : fastLevel_ >= squelch_ && (frequencyConfirmed_ || !afcActive()));
    if (isQpsk(mode_)) {
        detectQpsk(y);
    } else if (!isTune(mode_)) {
        detectBpsk(decision.soft, decision.weight);
    }
    previousSymbol_ = y;
    if (acquireSymbols_ > 0) {
        --acquireSymbols_;
    }
}

void Demodulator::detectBpsk(float soft, float weight) {
    // A reference that has faded to almost nothing (or a carrier loop after silence) can give
    // any size of value; the levels expected are within +-1.5, so nothing is lost in clamping,
    // and the metrics stay finite.
    const float r = std::isfinite(soft) ? std::clamp(soft, -4.0f, 4.0f) : 0.0f;
    weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 4.0f) : 0.0f;
    // States: (previous symbol, current symbol) signs. The observation of the current symbol
    // also holds 1/6 of each neighbour, so extend by the next symbol and weigh all three.
    // The boundary detector reads reversals, with no overlap of neighbouring symbols in them.
    const float c =
        detectors_.chosen() == BpskDetectors::Boundary ? 0.0f : static_cast<float>(isi_);
    std::array<float, 4> next;
    std::array<uint64_t, 4> nextHistory;
    next.fill(-1e30f);
    nextHistory.fill(0);
    for (int state = 0; state < 4; ++state) {
        const float before = (state & 2) ? 1.0f : -1.0f;
        const float now = (state & 1) ? 1.0f : -1.0f;
        for (int after = 0; after < 2; ++after) {
            const float a = after ? 1.0f : -1.0f;
            const float expected = (now + c * (before + a)) / (1.0f + 0.0f);
            const float d = r - expected;
            const float m = mlseMetric_[state] - weight * d * d;
            const int to = ((state & 1) << 1) | after;
            if (m > next[to]) {
                next[to] = m;
                nextHistory[to] = (mlseHistory_[state] << 1) | static_cast<uint64_t>(after);
            }
        }
    }
    int best = 0;
    for (int s = 1; s < 4; ++s) {
        if (next[s] > next[best]) {
            best = s;
        }
    }
    const float top = next[best];
    for (int s = 0; s < 4; ++s) {
        mlseMetric_[s] = next[s] - top;
    }
    mlseHistory_ = nextHistory;
    if (mlseFilled_ < kMlseDepth + 1) {
        ++mlseFilled_;
        return;
    }
    const uint64_t h = mlseHistory_[best];
    const int older = static_cast<int>((h >> (kMlseDepth + 1)) & 1u);
    const int newer = static_cast<int>((h >> kMlseDepth) & 1u);
    emitBit(older == newer ? 1 : 0);
}

void Demodulator::detectQpsk(Complex y) {
    // Soft metrics of the four phase shifts from the differential phase.
    Complex d = y * std::conj(previousSymbol_);
    const float scale = amplitude_ * amplitude_ + 1e-20f;
    d /= scale;
    if (mode_ == Mode::QpskLsb) {
        d = std::conj(d);
    }
    const std::array<float, 4> metrics = {d.real(), d.imag(), -d.real(), -d.imag()};
    const int bit = viterbi_.step(metrics);
    if (bit >= 0) {
        emitBit(bit);
    }
}

int Demodulator::decisionDelay() const {
    if (isQpsk(mode_)) {
        return ViterbiDecoder::kDepth + 1;
    }
    return kMlseDepth + 3;  // the BPSK detectors answer one symbol late
}

void Demodulator::emitBit(int bit) {
    if (bitsToSkip_ > 0) {
        --bitsToSkip_;
        return;
    }
    ++bitsInCharacter_;
    const int code = varicode_.pushBit(bit);
    const bool gap = bit == 0 && previousBit_ == 0;
    previousBit_ = bit;
    if (gap && code < 0) {
        bitsInCharacter_ = 0;  // idle: the next character starts after this
    }
    if (code >= 0) {
        // A character is shown when the squelch is open at its end and was open shortly before
        // it began (so a fade inside a transmission does not cut the character after it).
        const int delay = decisionDelay();
        const int64_t end = symbolCount_ - delay;
        const int64_t start = symbolCount_ - std::min(63, delay + bitsInCharacter_);
        const bool open = openHistory_[end & 127] && openWithin(start - kGateHold, start);
        bitsInCharacter_ = 0;
        if (open && onChar) {
            onChar(code);
        }
    }
}

bool Demodulator::openWithin(int64_t from, int64_t to) const {
    for (int64_t k = std::max<int64_t>(from, 0); k <= to; ++k) {
        if (openHistory_[k & 127])
            return true;
    }
    return false;
}

double Demodulator::estimateSnr(double wide, double box, double inPhase, double quadrature) const {
    // Solve wide = S + N and box = g S + rho N for signal and noise on the decimated samples.
    const double signal = (box - boxNoiseRatio_ * wide) / (boxSignalGain_ - boxNoiseRatio_);
    const double noise = std::max(1e-30, wide - std::max(0.0, signal));
    // Real input: the baseband holds half the signal power; noise in 2500 Hz of the input.
    const double noise2500 = noise / wideNoiseGain_ * 2.0 * 2500.0 / sampleRate_;
    double snr = signal > 0.0 ? 2.0 * signal / noise2500 : 0.0;
    if (power_ == 2 && symbolCount_ > 50) {  // after the averages have settled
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

int Demodulator::levelForSnr(double snrDb) {
    return std::clamp(static_cast<int>(std::lround(4.0 * (snrDb + 23.0))), 0, 100);
}

void Demodulator::updateLevel() {
    snrDb_ = estimateSnr(wideRunning_, boxRunning_, inPhasePower_, quadraturePower_);
    level_ = levelForSnr(snrDb_);
    fastLevel_ = levelForSnr(estimateSnr(wideFast_, boxFast_, inPhaseFast_, quadratureFast_));
    const bool present = level_ >= 20;
    if (present && !signalPresent_) {
        acquireSymbols_ = 24;
    }
    signalPresent_ = present;
}

void Demodulator::transformAcquired(size_t n, int power) {
    // The newest n samples of the ring raised to `power` (magnitude kept linear), windowed.
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    const size_t ring = acquireRing_.size();
    const size_t first = acquireWrite_ + ring - n;
    for (size_t i = 0; i < fftLength_; ++i) {
        Complex v{};
        if (i < n) {
            const Complex b = acquireRing_[(first + i) % ring];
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

double Demodulator::readReversalOffset() {
    // QPSK keys up with reversals, which are BPSK: their squared spectrum shows the line with
    // 6 dB more SNR than the fourth-power one. Over the last half second only, as text (whose
    // square has no line) may follow.
    const size_t n = static_cast<size_t>(std::lround(0.5 * decimatedRate_));
    transformAcquired(n, 2);
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    const double binHz = decimatedRate_ / fftLength_;
    const int maxBin = static_cast<int>(2 * std::min<double>(captureRange(), parameterB_) / binHz);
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
    const double tones =
        acquiredPower(offset - baud_ / 2, n) + acquiredPower(offset + baud_ / 2, n);
    return tones >= kReversalToneRatio * 2 * acquiredPower(offset, n) ? offset : kNoReading;
}

double Demodulator::acquiredPower(double hz, size_t n) const {
    // Power at one frequency over the newest n samples of the pull-in ring (Hann window).
    return tonePower(acquireRing_, acquireWrite_ + acquireRing_.size() - n, n,
                     2 * kPi * hz / decimatedRate_);
}

double Demodulator::readOffset() {
    transformAcquired(acquireRing_.size(), power_);
    auto* buffer = static_cast<fftwf_complex*>(fftIn_);
    // Search the lines within the AFC range (in the powered domain) around the mixer.
    const double binHz = decimatedRate_ / fftLength_;
    const double rangeHz = power_ * std::min<double>(captureRange(), parameterB_);
    const int maxBin = static_cast<int>(rangeHz / binHz);
    // Averaged over the last few readings: the noise bins flatten, the line stays.
    const double weight = 1.0 / (std::min(averagedReadings_, 3) + 1);
    ++averagedReadings_;
    for (int k = -maxBin - 1; k <= maxBin + 1; ++k) {
        const size_t i =
            static_cast<size_t>((k + static_cast<int>(fftLength_)) % static_cast<int>(fftLength_));
        const double p = buffer[i][0] * buffer[i][0] + buffer[i][1] * buffer[i][1];
        spectrumAverage_[i] += weight * (p - spectrumAverage_[i]);
    }
    auto power = [&](int k) {
        return spectrumAverage_[static_cast<size_t>((k + static_cast<int>(fftLength_)) %
                                                    static_cast<int>(fftLength_))];
    };
    const SpectrumPeak peak = strongestBin(power, maxBin);
    // Peak-to-mean needed for a clear line: noise alone rarely reaches it in ~100 bins, less so
    // once several readings are averaged.
    static constexpr double kNeeded[2][3] = {{8.0, 6.0, 5.0}, {10.0, 7.5, 6.0}};
    const double needed = kNeeded[power_ == 2 ? 0 : 1][std::min(averagedReadings_, 3) - 1];
    lastReadingStrong_ = peak.power >= 3.0 * needed * peak.mean;  // trusted without a second one
    if (peak.power < needed * peak.mean) {
        // No clear line. QPSK can still tell which alias of its symbol discriminator's
        // reading is right.
        return power_ == 4 ? readQpskOffset(power, peak.mean, maxBin, binHz) : kNoReading;
    }
    return interpolatedBin(power, peak) * binHz / power_;
}

template <typename PowerAt>
double Demodulator::readQpskOffset(PowerAt power, double mean, int maxBin, double binHz) {
    // The symbol discriminator knows the offset precisely but only modulo a quarter of the
    // symbol rate; the spectrum then only has to tell which of those few candidates carries
    // the line, which it does at lower SNR than finding the line unaided.
    const double fine = std::arg(fineSmoothed_) * baud_ / (2 * kPi * power_);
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

void Demodulator::restartSpectrumAverage() {
    std::fill(spectrumAverage_.begin(), spectrumAverage_.end(), 0.0);
    averagedReadings_ = 0;
}

void Demodulator::jumpFrequency(double offset) {
    ++jumpsMade_;
    frequencyConfirmed_ = true;
    moveFrequency(offset);
    drift_ = 0.0;
    restartSpectrumAverage();
    acquireSymbols_ = std::max(acquireSymbols_, 16);  // let the symbol timing settle quickly
    // Decisions still in the decoder were made off frequency: drop them.
    bitsToSkip_ = decisionDelay() + 2;
    varicode_.reset();
    omega_ = 0.0;
    fineSmoothed_ = {};
}

}  // namespace morvik::modem
