#pragma once

#include <vector>

#include "modem/Dsp.h"

namespace morvik::modem {

// Frequency pull-in: finds the carrier of a new signal within the capture range. When a signal
// appears (and again every half second while the carrier loop has not locked) the offset is read
// from the spectrum of the signal raised to the modulation's power (2 for BPSK, 4 for QPSK),
// which shows a line at that multiple of the offset; the readings are averaged over the last few.
// Between readings a discriminator on the symbols (where the modulation vanishes in that power,
// and the two idle tones alias onto the carrier) keeps pulling. QPSK keys up with reversals,
// whose squared spectrum shows the line first; its fourth-power readings are rough, so a jump
// needs two that agree (or one strong one), and they go on every half second: a loop a quarter
// of the symbol rate off sees clean phase steps too. For QPSK the discriminator also does the
// tracking, there being no carrier loop to hand over from.
class FrequencyPullIn {
public:
    FrequencyPullIn() = default;
    ~FrequencyPullIn();
    FrequencyPullIn(const FrequencyPullIn&) = delete;
    FrequencyPullIn& operator=(const FrequencyPullIn&) = delete;

    // rate: decimated samples per second; power: 2 (BPSK) or 4 (QPSK); captureHz: the largest
    // offset taken.
    void configure(double rate, double baud, int power, double captureHz);
    void reset();
    // A new signal (the channel was tuned): measure afresh.
    void restart();

    // Every decimated sample, through a filter half a symbol long (flat enough over both idle
    // tones of a signal off frequency, narrow enough to keep the noise out of the power it is
    // raised to when the spectrum is read).
    void push(Complex boxed) {
        ring_[write_] = boxed;
        write_ = (write_ + 1) % ring_.size();
    }

    struct Conditions {
        bool afc = true;       // the AFC is on
        bool present = false;  // a signal is there
        bool locked = false;   // BPSK: a detector has locked (no more readings needed)
        bool faded = false;    // in a fade (the discriminator would read noise)
        int speed = 45;        // AFC speed, 45 normal
        int rangeHz = 50;      // AFC range
    };
    // What the mixer should do after a symbol.
    struct Move {
        enum Kind { None, Jump, Pull } kind = None;
        double hz = 0.0;
    };
    // Once a symbol, with the matched filter's sample. A Jump throws away what the receiver
    // decided off frequency; a Pull is a small correction.
    Move symbol(Complex y, const Conditions& conditions);

    // QPSK: the spectrum has placed the carrier (text before that is held back).
    bool confirmed() const { return confirmed_; }
    // The spectrum has been read, or a detector locked, since the channel was tuned (or reset).
    bool measured() const { return measured_; }

private:
    double readOffset(int rangeHz);          // offset in Hz, or kNoReading if unclear
    double readReversalOffset(int rangeHz);  // the same from QPSK's key-up reversals
    template <typename PowerAt>
    double readQpskOffset(PowerAt power, double mean, int maxBin, double binHz);
    void transform(size_t n, int power);
    double powerAt(double hz, size_t n) const;
    void restartAverage();
    void jumped();
    void release();

    double rate_ = 500.0;
    double baud_ = 31.25;
    int power_ = 2;
    double captureHz_ = 16.0;
    std::vector<Complex> ring_;
    size_t write_ = 0;
    size_t fftLength_ = 0;
    void* fftIn_ = nullptr;
    void* fftPlan_ = nullptr;
    std::vector<double> average_;
    int averaged_ = 0;
    Complex fine_{};  // the symbol discriminator, smoothed
    Complex previousPowered_{};
    int symbolsToReading_ = -1;  // -1: not measuring
    int readings_ = 0;
    int jumps_ = 0;
    bool confirmed_ = false;
    bool measured_ = false;
    double lastReading_ = 0.0;
    bool lastReadingStrong_ = false;
};

}  // namespace morvik::modem
