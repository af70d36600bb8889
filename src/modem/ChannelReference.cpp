#include "modem/ChannelReference.h"

#include <cmath>

namespace morvik::modem {

void ChannelReference::reset() {
    gain_ = {};
    quality_ = fastQuality_ = meanPower_ = 0.0f;
    lastWeight_ = 1.0f;
}

float ChannelReference::decide(Complex y) {
    const Complex product = y * std::conj(gain_);
    const float power = std::norm(gain_);
    const float soft = power > 0.0f ? product.real() / power : 0.0f;
    meanPower_ += 0.02f * (power - meanPower_);
    lastWeight_ = meanPower_ > 0.0f ? std::min(4.0f, power / meanPower_) : 1.0f;
    const float magnitude = std::abs(product);
    if (magnitude > 0.0f) {
        const Complex unit = product / magnitude;
        const float c = (unit * unit).real();
        quality_ += 0.033f * (c - quality_);
        fastQuality_ += 0.125f * (c - fastQuality_);
    }
    gain_ += share_ * ((soft >= 0.0f ? y : -y) - gain_);
    return soft;
}

}  // namespace morvik::modem
