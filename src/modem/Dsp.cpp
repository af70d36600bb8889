/*
 * Shared DSP helpers: a Kaiser-windowed sinc low-pass designer built on a series for the Bessel
 * function I0, a Hann-windowed single-frequency power over a ring, an eight-way unrolled float dot
 * product, and one process-wide lock for the FFTW planner. DecimatingMixer ties them together.
 * configure sizes its doubled rings from the taps and must come before process. setFrequency turns
 * a frequency into a per-sample rotation. process rotates each input into the rings and, on every
 * factor-th input, filters the newest window with dot.
 */
#include "modem/Dsp.h"

#include <cmath>
#include <numbers>

namespace morvik::modem {

namespace {
// Sums (x/2)^(2k)/(k!)^2, each term from the one before times (x/2k)^2, and stops once a term
// falls below 1e-12 of the sum or after 49 terms; x = 0 gives 1.
double besselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-12 * sum) {
            break;
        }
    }
    return sum;
}
}  // namespace

std::mutex& fftwPlannerMutex() {
    // A function-local static is built once, even when first reached from several threads.
    static std::mutex m;
    return m;
}

// Power at `w` radians per sample in n samples of a ring, oldest at `first`, under a Hann window.
double tonePower(const std::vector<Complex>& ring, size_t first, size_t n, double w) {
    std::complex<double> acc{};
    for (size_t i = 0; i < n; ++i) {
        const Complex z = ring[(first + i) % ring.size()];
        // Sampling at i + 0.5 keeps the window symmetric and nonzero at both ends: n = 4 gives
        // about 0.146, 0.854, 0.854, 0.146.
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / n);
        acc += std::complex<double>(z.real(), z.imag()) * window *
               std::polar(1.0, -w * static_cast<double>(i));
    }
    return std::norm(acc);
}

float dot(const float* a, const float* b, size_t n) {
    // Eight independent sums so the compiler can keep them in one vector register.
    float acc[8] = {};
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        for (int j = 0; j < 8; ++j) {
            acc[j] += a[k + j] * b[k + j];
        }
    }
    float sum = 0.0f;
    // The leftover n mod 8 products: for n = 13, eight go through acc and five through here.
    for (; k < n; ++k) {
        sum += a[k] * b[k];
    }
    for (float v : acc) {
        sum += v;
    }
    return sum;
}

std::vector<float> designLowpass(size_t taps, double cutoff, double beta) {
    std::vector<float> h(taps);
    // For 5 taps middle is 2, so t runs from -2 to 2.
    const double middle = (taps - 1) / 2.0;
    double sum = 0.0;
    std::vector<double> tmp(taps);
    for (size_t i = 0; i < taps; ++i) {
        const double t = i - middle;
        const double sinc =
            t == 0.0 ? 2.0 * cutoff
                     : std::sin(2.0 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
        // Maps the taps onto -1..1 across the Kaiser window; a single tap sits at 0.
        const double r = taps > 1 ? 2.0 * i / (taps - 1) - 1.0 : 0.0;
        const double window =
            besselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / besselI0(beta);
        tmp[i] = sinc * window;
        sum += tmp[i];
    }
    for (size_t i = 0; i < taps; ++i) {
        // Dividing by the sum of the taps gives unity gain at DC.
        h[i] = static_cast<float>(tmp[i] / sum);
    }
    return h;
}

void DecimatingMixer::configure(double sampleRate, size_t factor, const std::vector<float>& taps) {
    sampleRate_ = sampleRate;
    factor_ = factor;
    taps_ = taps;
    re_.assign(2 * taps_.size(), 0.0f);
    im_.assign(2 * taps_.size(), 0.0f);
    write_ = 0;
    phase_ = 0;
    // The rotation step depends on sampleRate_, so it is recomputed here for the new rate.
    setFrequency(frequency_);
}

void DecimatingMixer::setFrequency(double hz) {
    frequency_ = hz;
    // The negative angle moves hz down to 0 Hz: 1000 Hz at 8000 Hz gives -pi/4 per sample.
    const double w = -2.0 * std::numbers::pi * hz / sampleRate_;
    step_ = Complex(static_cast<float>(std::cos(w)), static_cast<float>(std::sin(w)));
}

size_t DecimatingMixer::process(const float* in, size_t n, Complex& out, bool& produced) {
    produced = false;
    const size_t length = taps_.size();
    float* re = re_.data();
    float* im = im_.data();
    size_t i = 0;
    // Plain float arithmetic: std::complex multiplication would go through the library's
    // NaN-checking helper on every sample.
    float cr = rotor_.real(), ci = rotor_.imag();
    const float sr = step_.real(), si = step_.imag();
    while (i < n) {
        const float x = in[i++];
        // Writing both halves keeps the newest length samples contiguous from re + write_, oldest
        // first.
        re[write_] = re[write_ + length] = x * cr;
        im[write_] = im[write_ + length] = x * ci;
        if (++write_ == length) {
            write_ = 0;
        }
        const float nr = cr * sr - ci * si;
        ci = cr * si + ci * sr;
        cr = nr;
        if (++phase_ == factor_) {
            phase_ = 0;
            // The oldest sample sits at write_; the filter is symmetric, so tap order is moot.
            out = Complex(dot(taps_.data(), re + write_, length),
                          dot(taps_.data(), im + write_, length));
            produced = true;
            // Keep the rotor on the unit circle.
            const float norm = 1.0f / std::sqrt(cr * cr + ci * ci);
            cr *= norm;
            ci *= norm;
            break;
        }
    }
    rotor_ = Complex(cr, ci);
    return i;
}

}  // namespace morvik::modem
