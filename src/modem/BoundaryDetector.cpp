#include "modem/BoundaryDetector.h"

#include <algorithm>
#include <cmath>

namespace morvik::modem {

namespace {
// Weight of the envelope's dip beside the phase products when those disagree completely.
constexpr float kDipShare = 1.5f;
}  // namespace

void BoundaryDetector::reset() {
    stats_.reset();
}

float BoundaryDetector::decide(const Complex* before, const Complex* after, int n, Complex at) {
    Complex sum{};
    float power = 0.0f;
    for (int k = 0; k < n; ++k) {
        sum += after[k] * std::conj(before[k]);
        power += std::abs(after[k]) * std::abs(before[k]);
    }
    stats_.addPhase(sum);
    stats_.addPower(power);
    // The envelope's dip at a reversal, read against the samples either side: it needs no
    // phase at all, so it counts for more the less the phase products agree.
    const float sides = 0.5f * (std::norm(before[n - 1]) + std::norm(after[n - 1]));
    const float dip =
        sides > 0.0f ? std::clamp(2.0f * std::norm(at) / sides - 1.0f, -1.0f, 1.0f) : 0.0f;
    const float dipShare = std::clamp(kDipShare * (1.0f - stats_.quality), 0.0f, 2.0f);
    return (power > 0.0f ? sum.real() / power : 0.0f) + dipShare * dip;
}

}  // namespace morvik::modem
