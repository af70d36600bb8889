#include "modem/Spectrum.h"

#include "modem/Dsp.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace morvik::modem {

namespace {
size_t sizeFor(double rate) {
    size_t n = 256;
    while (rate / n > 4.0) {
        n *= 2;
    }
    return n;
}
}  // namespace

Spectrum::Spectrum(double sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 8000.0),
      size_(sizeFor(sampleRate_)),
      hop_(size_ / 2),
      window_(size_),
      history_(size_, 0.0f),
      latest_(size_ / 2 + 1, -150.0f) {
    windowSum_ = 0.0;
    for (size_t i = 0; i < size_; ++i) {
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size_));
        windowSum_ += window_[i];
    }
    std::lock_guard lock(fftwPlannerMutex());
    input_ = fftwf_alloc_real(size_);
    auto* out = fftwf_alloc_complex(size_ / 2 + 1);
    output_ = out;
    plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size_), input_, out, FFTW_ESTIMATE);
}

Spectrum::~Spectrum() {
    std::lock_guard lock(fftwPlannerMutex());
    fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    fftwf_free(input_);
    fftwf_free(output_);
}

void Spectrum::setHop(size_t samples) {
    hop_ = std::clamp<size_t>(samples, 1, size_);
}

void Spectrum::reset() {
    std::fill(history_.begin(), history_.end(), 0.0f);
    write_ = 0;
    sinceFrame_ = 0;
}

void Spectrum::process(const float* in, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        history_[write_] = in[i];
        write_ = (write_ + 1) % size_;
        if (++sinceFrame_ >= hop_) {
            sinceFrame_ = 0;
            makeFrame();
        }
    }
}

void Spectrum::makeFrame() {
    // Oldest sample first: the ring from write_ to its end, then from its start.
    const size_t firstPart = size_ - write_;
    for (size_t i = 0; i < firstPart; ++i) {
        input_[i] = history_[write_ + i] * window_[i];
    }
    for (size_t i = firstPart; i < size_; ++i) {
        input_[i] = history_[i - firstPart] * window_[i];
    }
    fftwf_execute(static_cast<fftwf_plan>(plan_));
    const auto* out = static_cast<const fftwf_complex*>(output_);
    // A sine of amplitude A gives |X| = A * sum(window) / 2 at its bin.
    const float scale2 = static_cast<float>(4.0 / (windowSum_ * windowSum_));
    for (size_t k = 0; k < latest_.size(); ++k) {
        const float mag2 = (out[k][0] * out[k][0] + out[k][1] * out[k][1]) * scale2;
        latest_[k] = mag2 > 1e-15f ? 10.0f * std::log10(mag2) : -150.0f;
    }
    ++frames_;
    if (onFrame) {
        onFrame(latest_);
    }
}

}  // namespace morvik::modem
