#include "modem/ChannelReference.h"

#include <cmath>

namespace morvik::modem {

void ChannelReference::reset() {
    gain_ = {};
    stats_.reset();
}

float ChannelReference::decide(Complex y) {
    const Complex product = y * std::conj(gain_);
    const float power = std::norm(gain_);
    const float soft = power > 0.0f ? product.real() / power : 0.0f;
    stats_.addPower(power);
    stats_.addPhase(product);
    gain_ += share_ * ((soft >= 0.0f ? y : -y) - gain_);
    return soft;
}

}  // namespace morvik::modem
