#include "modem/Modulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modem/Morse.h"
#include "modem/Varicode.h"

namespace morvik::modem {

namespace {
constexpr double kPreambleSeconds = 1.024;
constexpr double kTailSeconds = 0.512;
constexpr double kCwGapSeconds = 0.1;
constexpr int kFlushBits = 5;  // empties the QPSK encoder before the tail
}  // namespace

Modulator::Modulator(double sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 8000.0), buffer_(kInitialCapacity) {
    cwRampSamples_ = static_cast<size_t>(0.005 * sampleRate_);
    rebuildCw();
}

void Modulator::setLevel(double amplitude) {
    level_.store(static_cast<float>(std::clamp(amplitude, 0.0, 1.0)));
}

void Modulator::setCwidCall(std::string call) {
    std::lock_guard lock(cwMutex_);
    cwCall_ = std::move(call);
    rebuildCw();
}

void Modulator::setCwidWpm(int wpm) {
    std::lock_guard lock(cwMutex_);
    cwWpm_ = wpm;
    rebuildCw();
}

void Modulator::rebuildCw() {
    const double dot = morseDotSeconds(cwWpm_) * sampleRate_;
    cwSamples_.clear();
    for (const auto& element : morseElements(cwCall_)) {
        cwSamples_.emplace_back(element.keyDown, static_cast<size_t>(element.units * dot + 0.5));
    }
}

void Modulator::start(Mode mode) {
    requestedMode_.store(static_cast<int>(mode));
    stopRequested_.store(false);
    abortRequested_.store(false);
    startRequested_.store(true);
    active_.store(true);
}

void Modulator::push(int entry) {
    std::lock_guard lock(bufferMutex_);
    if (count_ == buffer_.size()) {
        // Full: unroll the ring into one twice as large, oldest entry first.
        std::vector<int> larger(buffer_.size() * 2);
        for (size_t i = 0; i < count_; ++i) {
            larger[i] = buffer_[(head_ + i) % buffer_.size()];
        }
        buffer_.swap(larger);
        head_ = 0;
    }
    buffer_[(head_ + count_) % buffer_.size()] = entry;
    ++count_;
}

void Modulator::queueChar(int code) {
    push(code & 0xff);
}

void Modulator::queueCwid() {
    push(kCwidEntry);
}

void Modulator::queueText(std::string_view text) {
    for (char c : text) {
        queueChar(static_cast<unsigned char>(c));
    }
}

void Modulator::clearBuffer() {
    std::lock_guard lock(bufferMutex_);
    count_ = 0;
}

size_t Modulator::pendingCount() const {
    std::lock_guard lock(bufferMutex_);
    return count_;
}

bool Modulator::popChar(int& code) {
    std::lock_guard lock(bufferMutex_);
    if (count_ == 0) {
        return false;
    }
    code = buffer_[head_];
    head_ = (head_ + 1) % buffer_.size();
    --count_;
    return true;
}

void Modulator::requestStop() {
    stopRequested_.store(true);
}

void Modulator::abort() {
    if (active_.load()) {
        abortRequested_.store(true);
    }
}

int Modulator::nextDataBit() {
    if (charBitsLeft_ == 0) {
        int code = 0;
        while (popChar(code)) {
            if (code == kCwidEntry) {
                cwidPending_ = true;
                continue;
            }
            const VaricodeEntry entry = Varicode::encode(static_cast<uint8_t>(code));
            charBits_ = static_cast<uint32_t>(entry.bits) << 2;  // followed by the "00" gap
            charBitsLeft_ = entry.length + 2;
            if (onCharSent) {
                onCharSent(code);
            }
            break;
        }
        if (charBitsLeft_ == 0) {
            return -1;  // nothing to send
        }
    }
    --charBitsLeft_;
    return static_cast<int>((charBits_ >> charBitsLeft_) & 1u);
}

std::complex<float> Modulator::dataSymbol(int bit) {
    int turns = 0;
    if (isQpsk(mode_)) {
        turns = quarterTurnsForSymbol(encoder_.encode(bit));
        if (mode_ == Mode::QpskLsb) {
            turns = (4 - turns) & 3;
        }
    } else {
        turns = bit ? 0 : 2;
    }
    static const std::complex<float> kTurn[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return current_ * kTurn[turns];
}

std::complex<float> Modulator::nextSymbol() {
    const double rate = symbolRate(mode_);
    switch (phase_) {
        case Phase::Preamble:
            if (--phaseSymbolsLeft_ <= 0) {
                phase_ = isTune(mode_) ? Phase::Tail : Phase::Data;
            }
            if (isTune(mode_)) {
                return {1.0f, 0.0f};
            }
            return current_ == std::complex<float>{} ? std::complex<float>{1.0f, 0.0f}
                                                     : dataSymbol(0);
        case Phase::Data: {
            int bit = nextDataBit();
            if (bit < 0) {
                if (stopRequested_.load()) {
                    phase_ = Phase::Flush;
                    phaseSymbolsLeft_ = kFlushBits;
                }
                bit = 0;  // idle reversals
            }
            return dataSymbol(bit);
        }
        case Phase::Flush:
            if (--phaseSymbolsLeft_ <= 0) {
                phase_ = Phase::Tail;
                phaseSymbolsLeft_ = static_cast<int>(kTailSeconds * rate + 0.5);
            }
            return dataSymbol(0);
        case Phase::Tail:
            if (isTune(mode_)) {
                if (stopRequested_.load()) {
                    phase_ = Phase::Fall;
                    if (mode_ == Mode::TuneCwid) {
                        cwidPending_ = true;
                    }
                }
                return current_;
            }
            if (--phaseSymbolsLeft_ <= 0) {
                phase_ = Phase::Fall;
            }
            return dataSymbol(1);  // ones: no phase change (a valid code sequence for QPSK)
        case Phase::Fall:
            phase_ = Phase::Ending;  // this symbol fades the carrier out
            return {0.0f, 0.0f};
        case Phase::Ending:
            phase_ = cwidPending_ ? Phase::CwGap : Phase::Done;
            return {0.0f, 0.0f};
        default:
            return {0.0f, 0.0f};
    }
}

void Modulator::beginCw() {
    phase_ = Phase::Cw;
    cwIndex_ = 0;
    cwSampleInElement_ = 0;
}

float Modulator::cwEnvelope() {
    // Called once per sample in the Cw phase; raised-cosine edges on each key-down element.
    while (cwIndex_ < cwSamples_.size() && cwSampleInElement_ >= cwSamples_[cwIndex_].second) {
        ++cwIndex_;
        cwSampleInElement_ = 0;
    }
    if (cwIndex_ >= cwSamples_.size()) {
        phase_ = Phase::Done;
        return 0.0f;
    }
    const auto& [down, length] = cwSamples_[cwIndex_];
    const size_t i = cwSampleInElement_++;
    if (!down) {
        return 0.0f;
    }
    const size_t ramp = std::min(cwRampSamples_, length / 2);
    if (ramp == 0) {
        return 1.0f;
    }
    double x = 1.0;
    if (i < ramp) {
        x = static_cast<double>(i) / ramp;
    } else if (i >= length - ramp) {
        x = static_cast<double>(length - i) / ramp;
    }
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

size_t Modulator::generate(float* out, size_t n) {
    if (startRequested_.exchange(false)) {
        mode_ = static_cast<Mode>(requestedMode_.load());
        samplesPerSymbol_ = sampleRate_ / symbolRate(mode_);
        phase_ = Phase::Preamble;
        phaseSymbolsLeft_ = static_cast<int>(kPreambleSeconds * symbolRate(mode_) + 0.5);
        symbolClock_ = 1.0;  // fetch a symbol at once
        previous_ = current_ = {0.0f, 0.0f};
        charBitsLeft_ = 0;
        cwidPending_ = false;
        encoder_.reset();
        aborting_ = false;
        abortGain_ = 1.0f;
    }
    if (abortRequested_.exchange(false) && phase_ != Phase::Idle && phase_ != Phase::Done) {
        aborting_ = true;
        abortStep_ = 1.0f / std::max(1.0f, static_cast<float>(0.004 * sampleRate_));
    }
    const float level = level_.load();
    const double step = 2.0 * std::numbers::pi * frequency_.load() / sampleRate_;
    const double symbolStep = 1.0 / samplesPerSymbol_;
    std::unique_lock cwLock(cwMutex_, std::defer_lock);
    for (size_t i = 0; i < n; ++i) {
        if (phase_ == Phase::Idle || phase_ == Phase::Done) {
            std::fill(out + i, out + n, 0.0f);
            if (phase_ == Phase::Done) {
                phase_ = Phase::Idle;
                active_.store(false);
            }
            break;
        }
        float sample = 0.0f;
        if (phase_ == Phase::CwGap || phase_ == Phase::Cw) {
            if (phase_ == Phase::CwGap) {
                symbolClock_ += 1.0 / (kCwGapSeconds * sampleRate_);
                if (symbolClock_ >= 1.0) {
                    beginCw();
                }
            }
            if (phase_ == Phase::Cw) {
                if (!cwLock.owns_lock()) {
                    cwLock.lock();
                }
                sample = cwEnvelope() * static_cast<float>(std::cos(carrierPhase_));
            }
        } else {
            if (symbolClock_ >= 1.0) {
                symbolClock_ -= 1.0;
                previous_ = current_;
                current_ = nextSymbol();
                if (phase_ == Phase::CwGap) {
                    symbolClock_ = 0.0;
                }
            }
            // Cosine cross-fade from the previous symbol's phasor to the current one.
            const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * symbolClock_);
            const std::complex<float> z =
                previous_ * static_cast<float>(1.0 - w) + current_ * static_cast<float>(w);
            sample = z.real() * static_cast<float>(std::cos(carrierPhase_)) -
                     z.imag() * static_cast<float>(std::sin(carrierPhase_));
            if (phase_ != Phase::CwGap) {
                symbolClock_ += symbolStep;
            }
        }
        if (aborting_) {
            abortGain_ -= abortStep_;
            if (abortGain_ <= 0.0f) {
                abortGain_ = 0.0f;
                phase_ = Phase::Done;
            }
            sample *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * abortGain_);
        }
        out[i] = sample * level;
        carrierPhase_ += step;
        if (carrierPhase_ > 2.0 * std::numbers::pi) {
            carrierPhase_ -= 2.0 * std::numbers::pi;
        }
    }
    return n;
}

}  // namespace morvik::modem
