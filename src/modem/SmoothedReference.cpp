#include "modem/SmoothedReference.h"

#include <algorithm>
#include <cmath>

namespace morvik::modem {

void SmoothedReference::reset() {
    previous_ = beforePrevious_ = {};
    decidedBefore_ = 1.0f;
    stats_.reset();
}

float SmoothedReference::decide(Complex y) {
    auto sign = [](float v) { return v >= 0.0f ? 1.0f : -1.0f; };
    // The symbol after takes its sign from the symbol being decided, whose phase is nearest.
    // That makes it agree with that symbol, so the copy quality is read with the sign taken
    // from the symbol before instead (two symbols off), which has no such bias.
    const Complex before = decidedBefore_ * beforePrevious_;
    const float tentative = sign((previous_ * std::conj(before)).real());
    const Complex after = sign((y * std::conj(tentative * previous_)).real()) * y;
    const Complex gain = 0.5f * (before + after);
    const float power = std::norm(gain);
    const float soft = power > 0.0f ? (previous_ * std::conj(gain)).real() / power : 0.0f;
    const Complex fairGain = before + sign((y * std::conj(before)).real()) * y;
    const Complex product = previous_ * std::conj(fairGain);
    stats_.addPhase(product);
    stats_.addPower(power);
    decidedBefore_ = sign(soft);
    beforePrevious_ = previous_;
    previous_ = y;
    return soft;
}

}  // namespace morvik::modem
