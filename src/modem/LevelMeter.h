#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modem/Dsp.h"

namespace morvik::modem {

// The signal-to-noise reading of one channel and the level shown from it.
//
// Two readings, the larger wins: the decimated samples against the same through a box filter half
// a symbol long (signal passes the box, noise mostly not), which also sees a signal not yet
// locked; and, in BPSK once settled, the carrier loop's in-phase power against its quadrature
// arm (noise only, so strong neighbours do not count as noise). Each is kept over about half a
// second (level) and about 0.1 s (fastLevel, which gates QPSK text so it stops with the signal).
//
// level is 4 * (SNR in 2500 Hz in dB + 23), clamped to 0..100.
class LevelMeter {
public:
    // A signal is present at this level and above.
    static constexpr int kPresent = 20;

    // lowpass: the decimating filter's taps, `factor` its decimation; boxLength: the box filter's
    // length in decimated samples; matchedNoiseGain: the matched filter's sum of squared taps.
    void configure(const std::vector<float>& lowpass, size_t factor, size_t boxLength,
                   double matchedNoiseGain, double sampleRate, double decimatedRate, bool bpsk);
    void reset();

    // Every decimated sample and its box-filtered value.
    void pushSample(Complex z, Complex box) {
        wide_ += alpha_ * (std::norm(z) - wide_);
        wideFast_ += fastAlpha_ * (std::norm(z) - wideFast_);
        box_ += alpha_ * (std::norm(box) - box_);
        boxFast_ += fastAlpha_ * (std::norm(box) - boxFast_);
    }
    // Every symbol as the carrier loop turned it.
    void pushSymbol(Complex rotated) {
        inPhase_ += 0.04 * (rotated.real() * rotated.real() - inPhase_);
        quadrature_ += 0.04 * (rotated.imag() * rotated.imag() - quadrature_);
        inPhaseFast_ += 0.3 * (rotated.real() * rotated.real() - inPhaseFast_);
        quadratureFast_ += 0.3 * (rotated.imag() * rotated.imag() - quadratureFast_);
    }
    // Once a symbol (`symbols` since reset): reads the levels afresh. Returns true when a signal
    // has just appeared.
    bool update(int64_t symbols);

    int level() const { return level_; }
    int fastLevel() const { return fastLevel_; }
    double snrDb() const { return snrDb_; }
    bool present() const { return present_; }

    static int levelForSnr(double snrDb);

private:
    double estimateSnr(double wide, double box, double inPhase, double quadrature,
                       int64_t symbols) const;

    double sampleRate_ = 8000.0;
    bool bpsk_ = true;
    double wideNoiseGain_ = 1.0;  // sum of squared low-pass taps
    double boxNoiseRatio_ = 0.125;
    double matchedNoiseGain_ = 1.0;
    double alpha_ = 0.004, fastAlpha_ = 0.02;
    double wide_ = 0.0, box_ = 0.0, wideFast_ = 0.0, boxFast_ = 0.0;
    double inPhase_ = 0.0, quadrature_ = 0.0, inPhaseFast_ = 0.0, quadratureFast_ = 0.0;
    int level_ = 0;
    int fastLevel_ = 0;
    double snrDb_ = -99.0;
    bool present_ = false;
};

}  // namespace morvik::modem
