#pragma once

#include <complex>
#include <cstddef>
#include <mutex>
#include <vector>

namespace morvik::modem {

using Complex = std::complex<float>;

// A sample raised to the modulation's power (2 for BPSK, 4 for QPSK), which takes the
// modulation off the carrier.
inline Complex powerOf(Complex y, int power) {
    const Complex y2 = y * y;
    return power == 2 ? y2 : y2 * y2;
}

// FFTW's planner is not thread-safe: every plan is made and destroyed under this lock.
std::mutex& fftwPlannerMutex();

// Dot product of two float arrays.
float dot(const float* a, const float* b, size_t n);

// Power at `w` radians per sample in n samples of a ring, oldest at `first`, under a Hann window.
double tonePower(const std::vector<Complex>& ring, size_t first, size_t n, double w);

// Kaiser-windowed sinc low-pass, unity gain at DC. cutoff is the -6 dB point as a fraction of
// the sample rate (0..0.5).
std::vector<float> designLowpass(size_t taps, double cutoff, double beta);

// Mixes real audio down to complex baseband at a tunable frequency and decimates it with a
// polyphase low-pass (only every factor-th output is computed). Cost per input sample: one
// complex rotation and taps/factor real multiply-adds per rail.
class DecimatingMixer {
public:
    DecimatingMixer() = default;
    void configure(double sampleRate, size_t factor, const std::vector<float>& taps);
    void setFrequency(double hz);
    double frequency() const { return frequency_; }
    size_t factor() const { return factor_; }

    // Processes up to n input samples, stopping after one output is produced. Returns the number
    // of input samples consumed; `produced` tells whether `out` holds a new output.
    size_t process(const float* in, size_t n, Complex& out, bool& produced);

private:
    double sampleRate_ = 8000.0;
    double frequency_ = 1000.0;
    size_t factor_ = 1;
    size_t phase_ = 0;
    std::vector<float> taps_;
    std::vector<float> re_, im_;  // doubled ring so the newest `taps` samples are contiguous
    size_t write_ = 0;
    Complex rotor_{1.0f, 0.0f};
    Complex step_{1.0f, 0.0f};
};

}  // namespace morvik::modem
