#include "modem/Demodulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvik::modem {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTargetSamplesPerSymbol = 16.0;
// Copy quality below which BPSK text is held back (noise reads about 0, -12 dB about 0.7).
constexpr float kGateQuality = 0.35f;
// Copy quality from which a BPSK detector counts as locked.
constexpr float kLockQuality = 0.45f;
// Symbols the first detector is given before any other may take over.
constexpr int kChoiceAfter = 48;
// Symbols by which a BPSK bit lags its decision's age: the detectors answer one symbol late,
// and a bit lies between two symbols.
constexpr int kBpskLate = 3;
}  // namespace

Demodulator::Demodulator(double sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 8000.0) {
    configure();
}

Demodulator::~Demodulator() = default;

void Demodulator::setFrequency(double hz) {
    anchorFrequency_ = hz;
    mixer_.setFrequency(hz);
    carrier_.clearFrequency();
    // A new signal: measure its offset afresh, and let the first detector try it. The copy
    // quality read on the old one says nothing about it.
    quality_ = fastQuality_ = 0.0f;
    detectors_.reset();
    choiceFrom_ = symbolCount_ + kChoiceAfter;
    pullIn_.restart();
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
    const double samplesPerSymbol = decimatedRate_ / baud_;

    // Low-pass: -6 dB at half the decimated rate, flat to ~0.2 of it, 60 dB down beyond 0.8.
    const size_t taps = 6 * factor + 1;
    const auto lowpass = designLowpass(taps, 0.5 / factor, 5.65);
    mixer_.configure(sampleRate_, factor, lowpass);
    mixer_.setFrequency(anchorFrequency_);

    // Matched filter: the transmitted pulse is a raised cosine two symbols long.
    const size_t mfLength = static_cast<size_t>(std::lround(2.0 * samplesPerSymbol));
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
    const size_t lag = static_cast<size_t>(std::lround(samplesPerSymbol));
    double r0 = 0.0, r1 = 0.0;
    for (size_t i = 0; i < mfLength; ++i) {
        r0 += matched_[i] * matched_[i];
        if (i + lag < mfLength) {
            r1 += matched_[i] * matched_[i + lag];
        }
    }
    isi_ = r1 / r0;

    boxLength_ = std::max<size_t>(2, static_cast<size_t>(std::lround(samplesPerSymbol / 2.0)));
    level_.configure(lowpass, factor, boxLength_, r0, sampleRate_, decimatedRate_, power_ == 2);
    pullIn_.configure(decimatedRate_, baud_, power_, captureRange());
    timing_.configure(samplesPerSymbol);
    carrier_.configure(baud_, power_ == 4);
    // A new BPSK31 signal is read first against its neighbouring symbols, which a fade does not
    // throw; PSK63's symbols are half as long, so the path moves half as far in each, and the
    // carrier loop copies its start best.
    detectors_.setFirst(mode_ == Mode::Psk63 ? BpskDetectors::Loop : BpskDetectors::Smoothed);

    zRing_.assign(2 * std::max(mfLength, boxLength_ + 1), Complex{});
    imd_.configure(decimatedRate_, baud_);
    reset();
}

void Demodulator::reset() {
    std::fill(zRing_.begin(), zRing_.end(), Complex{});
    imd_.reset();
    zWrite_ = 0;
    pullIn_.reset();
    boxSum_ = {};
    level_.reset();
    yRing_.fill(Complex{});
    sampleIndex_ = 0;
    timing_.reset();
    previousSymbol_ = {};
    fade_.reset();
    carrier_.reset();
    quality_ = 0.0f;
    fastQuality_ = 0.0f;
    sequence_.reset();
    detectors_.reset();
    choiceFrom_ = kChoiceAfter;
    zHistory_.fill(Complex{});
    boundarySpan_ = 0;
    viterbi_.reset();
    varicode_.reset();
    bitsToSkip_ = 12;
    offFrequencyUntil_ = -1;
    squelch_.reset();
    symbolCount_ = 0;
    bitsInCharacter_ = 0;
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

void Demodulator::jumpFrequency(double offset) {
    moveFrequency(offset);
    carrier_.clearFrequency();
    acquireSymbols_ = std::max(acquireSymbols_, 16);  // let the symbol timing settle quickly
    // Decisions still in the decoder were made off frequency: drop them.
    offFrequencyUntil_ = symbolCount_ + 2;
    varicode_.reset();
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

    level_.pushSample(z, boxSum_ / static_cast<float>(boxLength_));
    imd_.push(z);
    pullIn_.push(boxSum_);

    yRing_[sampleIndex_ & 63] = y;
    zHistory_[sampleIndex_ & 63] = z;
    ++sampleIndex_;
    const double latest = static_cast<double>(sampleIndex_ - 1);
    const double next = timing_.next();
    if (latest >= next + 1.0) {
        const double samplesPerSymbol = timing_.samplesPerSymbol();
        auto interpolate = [this](double t) {
            const double base = std::floor(t);
            const float frac = static_cast<float>(t - base);
            const int64_t i = static_cast<int64_t>(base);
            return yRing_[i & 63] * (1.0f - frac) + yRing_[(i + 1) & 63] * frac;
        };
        const Complex symbol = interpolate(next);
        const Complex mid = interpolate(next - samplesPerSymbol / 2.0);
        if (power_ == 2) {
            // The boundary before this symbol, in the decimated samples (which lead the matched
            // filter's output by half its length).
            const double lag = 0.5 * (matched_.size() - 1);
            const int64_t boundary =
                static_cast<int64_t>(std::lround(next - samplesPerSymbol / 2.0 - lag));
            boundarySpan_ = std::clamp(static_cast<int>(samplesPerSymbol / 4), 1, 16);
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
    // In a fade the loops hold still and resume where they were.
    const bool faded = fade_.update(y, mid);
    timing_.update(y, mid, previousSymbol_, faded, acquireSymbols_ > 0);
    if (level_.update(symbolCount_)) {
        acquireSymbols_ = 24;
    }
    pullIn(y);

    const Complex rotated = carrier_.rotate(y);
    carrier_.update(rotated, faded);
    level_.pushSymbol(rotated);
    if (afcActive() && level_.present() && !faded && quality_ > kLockQuality) {
        // Hand the tracked offset over to the mixer so frequency() follows the signal.
        moveFrequency(carrier_.handOver(0.02 * std::min(2.0, parameterA_ / 45.0)));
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
    if (imd_.symbol(diff.real() < -0.8f * std::abs(diff), carrier_.offsetHz(), imdDb) && onImd) {
        onImd(imdDb);
    }

    BpskDetectors::Decision decision;
    if (power_ == 2 && !isTune(mode_)) {
        detectors_.force(differential()                      ? BpskDetectors::Differential
                         : detection_ == Detection::Coherent ? BpskDetectors::Loop
                                                             : -1);
        // The first detector is given time before any other may take over.
        decision = detectors_.decide(rotated.real() / (carrier_.amplitude() + 1e-20f), quality_,
                                     fastQuality_, y, boundaryBefore_.data(), boundaryAfter_.data(),
                                     boundarySpan_, boundarySample_, symbolCount_ > choiceFrom_);
    }
    // BPSK text is gated by the copy quality; QPSK's by the fast level, once the carrier is
    // placed, so it stops with the signal.
    const float gateQuality = detectors_.quality(detectors_.chosen(), true);
    ++symbolCount_;
    if (power_ == 2) {
        squelch_.record(symbolCount_, level_.level(), gateQuality >= kGateQuality);
    } else {
        squelch_.record(symbolCount_, level_.fastLevel(), pullIn_.confirmed() || !afcActive());
    }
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

void Demodulator::pullIn(Complex y) {
    // BPSK: the carrier loop's lock ends the measuring, or on a fading path another detector's
    // (QPSK has no such loop to trust).
    FrequencyPullIn::Conditions conditions;
    conditions.afc = afcActive();
    conditions.present = level_.present();
    conditions.locked =
        power_ == 2 && (quality_ > kLockQuality ||
                        (detectors_.chosen() != BpskDetectors::Loop &&
                         detectors_.bestQuality() > kLockQuality && pullIn_.measured()));
    conditions.faded = fade_.faded();
    conditions.speed = parameterA_;
    conditions.rangeHz = parameterB_;
    const FrequencyPullIn::Move move = pullIn_.symbol(y, conditions);
    if (move.kind == FrequencyPullIn::Move::Jump) {
        jumpFrequency(move.hz);
    } else if (move.kind == FrequencyPullIn::Move::Pull) {
        moveFrequency(move.hz);
    }
}

void Demodulator::detectBpsk(float soft, float weight) {
    // A reference that has faded to almost nothing (or a carrier loop after silence) can give
    // any size of value; the levels expected are within +-1.5, so nothing is lost in clamping,
    // and the metrics stay finite.
    const float r = std::isfinite(soft) ? std::clamp(soft, -4.0f, 4.0f) : 0.0f;
    weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 4.0f) : 0.0f;
    // The boundary detector reads reversals, with no overlap of neighbouring symbols in them.
    const float overlap =
        detectors_.chosen() == BpskDetectors::Boundary ? 0.0f : static_cast<float>(isi_);
    const BpskSequenceDecoder::Bits bits = sequence_.step(r, weight, overlap);
    for (int i = 0; i < bits.count; ++i) {
        emitBit(bits.bit[i], bits.age[i] + kBpskLate);
    }
}

void Demodulator::detectQpsk(Complex y) {
    // Soft metrics of the four phase shifts from the differential phase.
    Complex d = y * std::conj(previousSymbol_);
    const float scale = carrier_.amplitude() * carrier_.amplitude() + 1e-20f;
    d /= scale;
    if (mode_ == Mode::QpskLsb) {
        d = std::conj(d);
    }
    const std::array<float, 4> metrics = {d.real(), d.imag(), -d.real(), -d.imag()};
    const int bit = viterbi_.step(metrics);
    if (bit >= 0) {
        emitBit(bit, ViterbiDecoder::kDepth + 1);
    }
}

void Demodulator::emitBit(int bit, int delay) {
    if (bitsToSkip_ > 0) {
        --bitsToSkip_;
        return;
    }
    if (symbolCount_ - delay <= offFrequencyUntil_) {
        return;  // decided on symbols taken before the last frequency jump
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
        const int64_t end = symbolCount_ - delay;
        const int64_t start = symbolCount_ - std::min(63, delay + bitsInCharacter_);
        const bool open = squelch_.passes(start, end);
        bitsInCharacter_ = 0;
        if (open && onChar) {
            onChar(code);
        }
    }
}

}  // namespace morvik::modem
