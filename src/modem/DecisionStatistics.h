#pragma once

#include <algorithm>
#include <cmath>

#include "modem/Dsp.h"

namespace morvik::modem {

// What a detector's decisions say about the signal: the copy quality (the mean cosine of twice
// the phase between the symbol and the reference it was decided against: 1 clean, near 0 on
// noise) over about 30 symbols and about 8, and the strength of the last decision beside the
// others (its reference's power over the mean, 0..4), so symbols in a fade count for little.
struct DecisionStatistics {
    float quality = 0.0f;
    float fastQuality = 0.0f;
    float meanPower = 0.0f;
    float weight = 1.0f;

    void reset() { *this = DecisionStatistics{}; }
    void addPhase(Complex product) {
        const float magnitude = std::abs(product);
        if (magnitude > 0.0f) {
            const Complex unit = product / magnitude;
            const float c = (unit * unit).real();
            quality += 0.033f * (c - quality);
            fastQuality += 0.125f * (c - fastQuality);
        }
    }
    void addPower(float power) {
        meanPower += 0.02f * (power - meanPower);
        weight = meanPower > 0.0f ? std::min(4.0f, power / meanPower) : 1.0f;
    }
};

}  // namespace morvik::modem
