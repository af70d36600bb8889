#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace morvik::modem {

// The two-path Watterson HF channel for real audio: two independent Rayleigh-fading paths of
// equal mean power (each a FadingTap with the channel's Doppler spread), the second delayed by
// the channel's delay. The output has the input's mean power on average over the fading.
// Seeded and deterministic: the same seed fades the same way. For tests and benchmarks.
class WattersonChannel {
public:
    struct Preset {
        const char* name;
        double delaySeconds;  // of the second path
        double spreadHz;      // two-sided Doppler spread of each path
    };
    // good 0.5 ms/0.1 Hz, moderate 1 ms/0.5 Hz, poor 2 ms/1 Hz, flutter 0.5 ms/10 Hz,
    // NVIS disturbed 7 ms/1 Hz.
    static const std::array<Preset, 5>& presets();
    static const Preset* preset(const char* name);  // nullptr if unknown

    WattersonChannel(double sampleRate, double delaySeconds, double spreadHz, uint32_t seed);
    WattersonChannel(double sampleRate, const Preset& preset, uint32_t seed)
        : WattersonChannel(sampleRate, preset.delaySeconds, preset.spreadHz, seed) {}

    // The faded signal, as long as the input. Each call starts the fading afresh from the seed.
    std::vector<float> apply(const std::vector<float>& in) const;

private:
    double sampleRate_;
    double delaySeconds_;
    double spreadHz_;
    uint32_t seed_;
};

}  // namespace morvik::modem
