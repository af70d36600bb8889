#include "modem/WattersonChannel.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "modem/Dsp.h"
#include "modem/FadingTap.h"

namespace morvik::modem {

const std::array<WattersonChannel::Preset, 5>& WattersonChannel::presets() {
    static const std::array<Preset, 5> kPresets = {{
        {"good", 0.5e-3, 0.1},
        {"moderate", 1e-3, 0.5},
        {"poor", 2e-3, 1.0},
        {"flutter", 0.5e-3, 10.0},
        {"nvis", 7e-3, 1.0},
    }};
    return kPresets;
}

const WattersonChannel::Preset* WattersonChannel::preset(const char* name) {
    for (const Preset& p : presets()) {
        if (std::strcmp(p.name, name) == 0)
            return &p;
    }
    return nullptr;
}

WattersonChannel::WattersonChannel(double sampleRate, double delaySeconds, double spreadHz,
                                   uint32_t seed)
    : sampleRate_(sampleRate), delaySeconds_(delaySeconds), spreadHz_(spreadHz), seed_(seed) {}

std::vector<float> WattersonChannel::apply(const std::vector<float>& in) const {
    // The analytic signal of the input, and of the input delayed (exactly, in the frequency
    // domain), so each path can scale and turn it by its complex gain.
    const double delay = delaySeconds_ * sampleRate_;
    size_t n = 1;
    while (n < in.size() + static_cast<size_t>(std::ceil(delay)) + 64) n *= 2;
    fftwf_complex* spectrum = fftwf_alloc_complex(n);
    fftwf_complex* direct = fftwf_alloc_complex(n);
    fftwf_complex* delayed = fftwf_alloc_complex(n);
    fftwf_plan forward, inverse, inverseDelayed;
    {
        std::lock_guard lock(fftwPlannerMutex());
        forward =
            fftwf_plan_dft_1d(static_cast<int>(n), spectrum, spectrum, FFTW_FORWARD, FFTW_ESTIMATE);
        inverse =
            fftwf_plan_dft_1d(static_cast<int>(n), direct, direct, FFTW_BACKWARD, FFTW_ESTIMATE);
        inverseDelayed =
            fftwf_plan_dft_1d(static_cast<int>(n), delayed, delayed, FFTW_BACKWARD, FFTW_ESTIMATE);
    }
    for (size_t i = 0; i < n; ++i) {
        spectrum[i][0] = i < in.size() ? in[i] : 0.0f;
        spectrum[i][1] = 0.0f;
    }
    fftwf_execute(forward);
    for (size_t k = 0; k < n; ++k) {
        // Positive frequencies doubled, negative ones dropped; 1/n undoes the transform's gain.
        const double weight = k == 0 || k == n / 2 ? 1.0 : k < n / 2 ? 2.0 : 0.0;
        const std::complex<double> x(spectrum[k][0], spectrum[k][1]);
        const std::complex<double> a = x * weight / static_cast<double>(n);
        const std::complex<double> d = a * std::polar(1.0, -2.0 * std::numbers::pi * k * delay / n);
        direct[k][0] = static_cast<float>(a.real());
        direct[k][1] = static_cast<float>(a.imag());
        delayed[k][0] = static_cast<float>(d.real());
        delayed[k][1] = static_cast<float>(d.imag());
    }
    fftwf_execute(inverse);
    fftwf_execute(inverseDelayed);

    FadingTap first(spreadHz_, seed_ * 2 + 1), second(spreadHz_, seed_ * 2 + 2);
    const double step = first.rate() / sampleRate_;
    Complex g1a = first.next(), g1b = first.next(), g2a = second.next(), g2b = second.next();
    double position = 0.0;  // between tap samples a and b
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const float f = static_cast<float>(position);
        const Complex g1 = g1a + (g1b - g1a) * f, g2 = g2a + (g2b - g2a) * f;
        const Complex a(direct[i][0], direct[i][1]), d(delayed[i][0], delayed[i][1]);
        out[i] = static_cast<float>(M_SQRT1_2) * (g1 * a + g2 * d).real();
        position += step;
        while (position >= 1.0) {
            position -= 1.0;
            g1a = g1b;
            g1b = first.next();
            g2a = g2b;
            g2b = second.next();
        }
    }
    {
        std::lock_guard lock(fftwPlannerMutex());
        fftwf_destroy_plan(forward);
        fftwf_destroy_plan(inverse);
        fftwf_destroy_plan(inverseDelayed);
    }
    fftwf_free(spectrum);
    fftwf_free(direct);
    fftwf_free(delayed);
    return out;
}

}  // namespace morvik::modem
