#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace morvik::modem {

// Power spectrum of the audio for the waterfall. Hann-windowed FFT (FFTW) of a power-of-two
// length giving 2.7-3.9 Hz bins at the usual sound-card rates (2048 points at 8 kHz, 4096 at
// 11025, 16384 at 44.1/48 kHz), so PSK31 signals 40 Hz apart stay apart. A new frame is made
// every hop samples (half the FFT length unless set).
//
// Scale: dB relative to full scale, per bin: a sine of amplitude 1.0 centred in a bin reads
// 0 dB; values are floored at -150 dB.
class Spectrum {
public:
    explicit Spectrum(double sampleRate);
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    void setHop(size_t samples);
    void process(const float* in, size_t n);
    // Forgets the audio seen so far: the next frames start from silence.
    void reset();

    double sampleRate() const { return sampleRate_; }
    size_t fftSize() const { return size_; }
    size_t binCount() const { return size_ / 2 + 1; }
    double binHz() const { return sampleRate_ / size_; }
    // The latest frame (binCount() values; all -150 before the first) and how many were made.
    const std::vector<float>& latest() const { return latest_; }
    uint64_t frameCount() const { return frames_; }

    // Called for every new frame.
    std::function<void(const std::vector<float>& dbfs)> onFrame;

private:
    void makeFrame();

    double sampleRate_;
    size_t size_;
    size_t hop_;
    std::vector<float> window_;
    std::vector<float> history_;  // last size_ samples, ring
    size_t write_ = 0;
    size_t sinceFrame_ = 0;
    float* input_ = nullptr;
    void* output_ = nullptr;  // fftwf_complex*
    void* plan_ = nullptr;
    std::vector<float> latest_;
    uint64_t frames_ = 0;
    double windowSum_ = 1.0;
};

}  // namespace morvik::modem
