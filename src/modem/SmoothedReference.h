#pragma once

#include "modem/DecisionStatistics.h"
#include "modem/Dsp.h"

namespace morvik::modem {

// BPSK detection against the symbols on both sides: each symbol is decided one symbol late,
// against the mean of the gain before it (from the symbol before, as decided) and after it
// (from the symbol after, tentatively decided differentially). Where the path's phase turns
// from symbol to symbol, the mean of both neighbours is much closer to it than the previous
// symbol alone, and it holds half the noise.
class SmoothedReference {
public:
    void reset();
    // Takes the newest symbol; returns the soft value (about +-1) of the symbol before it.
    float decide(Complex y);
    float quality() const { return stats_.quality; }
    float fastQuality() const { return stats_.fastQuality; }
    float weight() const { return stats_.weight; }  // as ChannelReference

private:
    Complex previous_{}, beforePrevious_{};
    float decidedBefore_ = 1.0f;  // the sign decided for beforePrevious_
    DecisionStatistics stats_;
};

}  // namespace morvik::modem
