#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "modem/BpskDetectors.h"
#include "modem/BpskSequenceDecoder.h"
#include "modem/CarrierLoop.h"
#include "modem/ConvolutionalCode.h"
#include "modem/Dsp.h"
#include "modem/FadeDetector.h"
#include "modem/FrequencyPullIn.h"
#include "modem/ImdMeter.h"
#include "modem/LevelMeter.h"
#include "modem/Mode.h"
#include "modem/SquelchGate.h"
#include "modem/SymbolTiming.h"
#include "modem/Varicode.h"

namespace morvik::modem {

// One PSK31 receive channel. Audio in, characters out. Not thread-safe: call the setters and
// process() from the same thread (the callbacks run inside process()). The chain: complex mixing at
// the channel frequency, decimating low-pass to 16 samples per symbol, matched filter, symbol
// timing (SymbolTiming), fade check (FadeDetector), level (LevelMeter), frequency pull-in
// (FrequencyPullIn), carrier-phase tracking and the AFC's hand-over (CarrierLoop), and then
//  - BPSK31/PSK63: a bank of detectors (BpskDetectors: the carrier loop, channel estimates
//    over a few symbols or the last one, and one across the symbol boundaries for flutter), the
//    one reading the signal best chosen per channel, and a maximum-likelihood sequence decision
//    over the overlap of neighbouring symbols, each symbol weighed by its strength;
//  - QPSK31: soft-decision Viterbi decoding of the rate-1/2 code.
//
// Channel parameters (integers, as the operating window passes them):
//  A  AFC speed: 0 holds the frequency where it was set; 45 is the normal speed; larger is
//     faster (the loop gain scales with A / 45).
//  B  AFC range in Hz around the frequency last set: the AFC never moves further. 0 = hold.
//     A new signal is captured when it is within 16 Hz (PSK63: 24 Hz) of the channel frequency,
//     or of B if that is smaller, so a stronger neighbour 40-50 Hz away is never taken over.
//  C  0 = the receiver chooses its BPSK detector (setDetection, Auto by default);
//     1 = differential detection.
// The AFC works only when it is switched on (setAfc) and both A and B are above 0. In a fade
// (symbol power far below its recent mean) the carrier loop, symbol timing and AFC hold still.
//
// signalLevel() is 4 * (estimated SNR in a 2500 Hz bandwidth in dB + 23), clamped to 0..100:
// 0 at -23 dB, 25 at about -17 dB, 50 at -10.5 dB, 100 at +2 dB. Noise alone averages
// about 1 and its peaks stay below 20.
// Decoded characters are passed on (SquelchGate) only while the level is at or above the squelch
// threshold (and, with the squelch above 0, in BPSK/PSK63 the symbols sit near the constellation
// points, so the noise after a transmission does not print). channelValue() is a 0..100
// copy-quality figure: the mean cosine of the symbols' phase error (in the mode's constellation),
// 100 for a clean signal, near 0 for noise. For QPSK it is taken on the phase steps, which the
// overlap of neighbouring symbols already spreads, so a clean QPSK signal reads about 60.

// How the BPSK31/PSK63 symbols are decided: Auto chooses per channel from what the receiver
// measures on the signal; Coherent and Differential force one detector.
enum class Detection { Auto, Coherent, Differential };

class Demodulator {
public:
    explicit Demodulator(double sampleRate);
    ~Demodulator();
    Demodulator(const Demodulator&) = delete;
    Demodulator& operator=(const Demodulator&) = delete;

    double sampleRate() const { return sampleRate_; }
    void setFrequency(double hz);
    double frequency() const { return mixer_.frequency(); }
    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    void setAfc(bool on) { afc_ = on; }
    bool afc() const { return afc_; }
    void setParameterA(int value) { parameterA_ = value; }
    void setParameterB(int value) { parameterB_ = value; }
    void setParameterC(int value) { parameterC_ = value; }
    // Parameter C = 1 forces differential detection whatever is set here.
    void setDetection(Detection detection) { detection_ = detection; }
    Detection detection() const { return detection_; }
    void setSquelch(int level) { squelch_.setThreshold(level); }
    int squelch() const { return squelch_.threshold(); }
    void reset();

    void process(const float* in, size_t n);

    int signalLevel() const { return level_.level(); }
    int channelValue() const {
        return quality_ > 0 ? static_cast<int>(quality_ * 100.0f + 0.5f) : 0;
    }
    double snrDb() const { return level_.snrDb(); }

    std::function<void(int code)> onChar;
    // IMD readings are negative dB, and none is better than this (see ImdMeter).
    static constexpr int kImdFloorDb = ImdMeter::kFloorDb;
    std::function<void(int imdDb)> onImd;

private:
    void configure();
    void processDecimated(Complex z);
    void processSymbol(Complex y, Complex mid);
    void pullIn(Complex y);
    void detectBpsk(float soft, float weight);
    void detectQpsk(Complex y);
    // `delay`: symbols from the later symbol the bit was decided on to now.
    void emitBit(int bit, int delay);
    bool afcActive() const;
    void moveFrequency(double deltaHz);
    void jumpFrequency(double offset);
    double captureRange() const;
    bool differential() const { return parameterC_ == 1 || detection_ == Detection::Differential; }

    double sampleRate_;
    Mode mode_ = Mode::Bpsk31;
    bool afc_ = true;
    int parameterA_ = 45;
    int parameterB_ = 50;
    int parameterC_ = 0;
    Detection detection_ = Detection::Auto;
    double anchorFrequency_ = 1000.0;

    // Front end.
    DecimatingMixer mixer_;
    double decimatedRate_ = 500.0;
    double baud_ = 31.25;
    int power_ = 2;  // 2 for BPSK, 4 for QPSK

    // Decimated-rate state.
    std::vector<float> matched_;
    std::vector<Complex> zRing_;  // doubled ring of decimated samples
    size_t zWrite_ = 0;
    size_t boxLength_ = 8;
    Complex boxSum_{};
    std::array<Complex, 64> yRing_{};
    int64_t sampleIndex_ = 0;

    // The jobs along the chain.
    FrequencyPullIn pullIn_;
    SymbolTiming timing_;
    FadeDetector fade_;
    CarrierLoop carrier_;
    LevelMeter level_;
    SquelchGate squelch_;

    // Symbol-rate state.
    Complex previousSymbol_{};
    float quality_ = 0.0f;
    float fastQuality_ = 0.0f;  // same over about 8 symbols, for gating text
    double isi_ = 1.0 / 6.0;
    int acquireSymbols_ = 0;  // symbols left in which the timing settles quickly

    BpskDetectors detectors_;
    int64_t choiceFrom_ = 0;  // symbol count from which a detector other than the loop may be used
    std::array<Complex, 64> zHistory_{};  // decimated samples, for the boundary detector
    std::array<Complex, 16> boundaryBefore_{}, boundaryAfter_{};
    int boundarySpan_ = 0;
    Complex boundarySample_{};
    BpskSequenceDecoder sequence_;

    ViterbiDecoder viterbi_;
    Varicode varicode_;

    // IMD during idle reversals.
    ImdMeter imd_;

    int bitsToSkip_ = 0;              // the first decisions after a reset
    int64_t offFrequencyUntil_ = -1;  // bits from symbols up to this one were taken off frequency
    int64_t symbolCount_ = 0;
    int bitsInCharacter_ = 0;
    int previousBit_ = 1;
};

}  // namespace morvik::modem
