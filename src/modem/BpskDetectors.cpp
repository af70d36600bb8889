#include "modem/BpskDetectors.h"

#include <algorithm>

namespace morvik::modem {

namespace {
// Copy quality by which another detector must beat the one in use to take over.
constexpr float kChoiceMargin = 0.05f;
// Copy quality a detector must reach itself before it takes over (so a new signal's first
// symbols, still near noise, do not hand the choice from one detector to the next).
constexpr float kChoiceFloor = 0.5f;
// Distance of the smoothed detector's quality from 1 over which the handicaps below fade in:
// they weigh noise, so on a clean signal they vanish, and the carrier loop is not preferred
// there only to lose the next fade.
constexpr float kHandicapNoise = 0.2f;
// Quality handicap of each detector against the carrier loop: the fewer symbols it averages
// over, the more it loses in plain noise. The boundary detector's quality already reads low
// wherever the phase holds from symbol to symbol.
constexpr float kChoiceHandicap[] = {0.0f, 0.03f, 0.04f, 0.06f, 0.04f};
}  // namespace

void BpskDetectors::reset() {
    for (auto& r : references_) r.reset();
    smoothed_.reset();
    boundary_.reset();
    late_.fill(0.0f);
    lateWeight_.fill(1.0f);
    boundarySign_ = 1.0f;
    loopQuality_ = loopFastQuality_ = 0.0f;
    chosen_ = first_;
    agreement_.fill(0.0f);
    polarity_.fill(1.0f);
    choiceQuality_.fill(0.0f);
}

float BpskDetectors::quality(int detector, bool fast) const {
    switch (detector) {
        case Loop:
            return fast ? loopFastQuality_ : loopQuality_;
        case Averaged:
            return fast ? references_[0].fastQuality() : references_[0].quality();
        case Smoothed:
            return fast ? smoothed_.fastQuality() : smoothed_.quality();
        case Differential:
            return fast ? references_[1].fastQuality() : references_[1].quality();
        default:
            return fast ? boundary_.fastQuality() : boundary_.quality();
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
    // Every detector's answer for the symbol before this one.
    std::array<float, kCount> soft = late_, weights = lateWeight_;
    late_[Loop] = loopSoft;
    late_[Averaged] = references_[0].decide(symbol);
    lateWeight_[Averaged] = references_[0].weight();
    late_[Differential] = references_[1].decide(symbol);
    lateWeight_[Differential] = references_[1].weight();
    soft[Smoothed] = smoothed_.decide(symbol);
    weights[Smoothed] = smoothed_.weight();
    const float reversal = boundary_.decide(before, after, n, boundary);
    late_[Boundary] = boundarySign_ * reversal;
    lateWeight_[Boundary] = boundary_.weight();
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
        const float noise = std::clamp((1.0f - quality(Smoothed)) / kHandicapNoise, 0.0f, 1.0f);
        for (int i = 0; i < kCount; ++i) {
            choiceQuality_[i] +=
                0.03f * (quality(i) - noise * kChoiceHandicap[i] - choiceQuality_[i]);
        }
        for (int i = 0; i < kCount; ++i) {
            if (choiceQuality_[i] > choiceQuality_[chosen_] + kChoiceMargin &&
                choiceQuality_[i] > kChoiceFloor)
                chosen_ = i;
        }
    }
    if (chosen_ != previous) {
        polarity_[chosen_] =
            agreement_[chosen_] >= 0.0f ? polarity_[previous] : -polarity_[previous];
    }
    return {polarity_[chosen_] * soft[chosen_], chosen_ == Loop ? 1.0f : weights[chosen_]};
}

}  // namespace morvik::modem
