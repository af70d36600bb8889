#include "modem/BpskDetectors.h"

#include <algorithm>

namespace morvik::modem {

namespace {
// Copy quality by which another detector must beat the one in use to take over.
constexpr float kChoiceMargin = 0.05f;
// Quality handicap of each detector against the carrier loop: the fewer symbols it averages
// over (the boundary detector: the less signal it uses), the more it loses in plain noise.
constexpr float kChoiceHandicap[] = {0.0f, 0.03f, 0.06f, 0.15f};
}  // namespace

void BpskDetectors::reset() {
    for (auto& r : references_) r.reset();
    boundary_.reset();
    boundarySign_ = 1.0f;
    loopQuality_ = loopFastQuality_ = 0.0f;
    chosen_ = Loop;
    agreement_.fill(0.0f);
    polarity_.fill(1.0f);
    choiceQuality_.fill(0.0f);
}

float BpskDetectors::quality(int detector, bool fast) const {
    switch (detector) {
        case Loop:
            return fast ? loopFastQuality_ : loopQuality_;
        case Boundary:
            return fast ? boundary_.fastQuality() : boundary_.quality();
        default:
            return fast ? references_[detector - 1].fastQuality()
                        : references_[detector - 1].quality();
    }
}

float BpskDetectors::bestQuality() const {
    float q = 0.0f;
    for (int i = 0; i < kCount; ++i) q = std::max(q, quality(i));
    return q;
}

BpskDetectors::Decision BpskDetectors::decide(float loopSoft, float loopQuality,
                                              float loopFastQuality, Complex symbol,
                                              const Complex* before, const Complex* after, int n,
                                              Complex boundary, bool mayChoose) {
    loopQuality_ = loopQuality;
    loopFastQuality_ = loopFastQuality;
    std::array<float, kCount> soft;
    soft[Loop] = loopSoft;
    for (size_t i = 0; i < references_.size(); ++i) soft[i + 1] = references_[i].decide(symbol);
    const float reversal = boundary_.decide(before, after, n, boundary);
    soft[Boundary] = boundarySign_ * reversal;
    if (reversal < 0.0f)
        boundarySign_ = -boundarySign_;
    // The detectors may disagree on the absolute sign: keep each one's sign against the one in
    // use, so a change of detector does not read as a phase reversal.
    for (int i = 0; i < kCount; ++i) {
        agreement_[i] += 0.2f * (soft[i] * soft[chosen_] - agreement_[i]);
    }
    const int previous = chosen_;
    if (forced_ >= 0) {
        chosen_ = forced_;
    } else if (mayChoose) {
        // The qualities are smoothed once more (over some 60 symbols in all), so a dip of the
        // carrier loop in plain noise does not count as a fade.
        for (int i = 0; i < kCount; ++i) {
            choiceQuality_[i] += 0.03f * (quality(i) - kChoiceHandicap[i] - choiceQuality_[i]);
        }
        for (int i = 0; i < kCount; ++i) {
            if (choiceQuality_[i] > choiceQuality_[chosen_] + kChoiceMargin)
                chosen_ = i;
        }
    }
    if (chosen_ != previous) {
        polarity_[chosen_] =
            agreement_[chosen_] >= 0.0f ? polarity_[previous] : -polarity_[previous];
    }
    const float weight = chosen_ == Loop       ? 1.0f
                         : chosen_ == Boundary ? boundary_.weight()
                                               : references_[chosen_ - 1].weight();
    return {polarity_[chosen_] * soft[chosen_], weight};
}

}  // namespace morvik::modem
