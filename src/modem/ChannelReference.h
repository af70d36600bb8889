#pragma once

#include "modem/DecisionStatistics.h"
#include "modem/Dsp.h"

namespace morvik::modem {

// A decision-directed channel estimate for BPSK symbols: the complex gain (amplitude and carrier
// phase) learnt from the recent symbols, each turned back by its own decided sign. Deciding each
// symbol against it is coherent detection that follows a fading path. The estimate has an
// exponential memory; a memory of the last symbol alone is plain differential detection.
class ChannelReference {
public:
    // share: the newest symbol's share of the estimate, 0..1 (1 = differential detection).
    explicit ChannelReference(float share) : share_(share) {}
    void reset();

    // The symbol's soft value against the estimate, near +-1 (for the symbol's own gain), then
    // the estimate learns from it.
    float decide(Complex y);
    // Copy quality: the mean cosine of twice the symbols' phase error against the estimate, over
    // about 30 symbols (1 clean, near 0 on noise); the fast one over about 8.
    float quality() const { return stats_.quality; }
    float fastQuality() const { return stats_.fastQuality; }
    // How much the last decision is worth beside the others: the estimate's power over its
    // mean, so symbols in a fade count for little (0..4).
    float weight() const { return stats_.weight; }

private:
    float share_;
    Complex gain_{};
    DecisionStatistics stats_;
};

}  // namespace morvik::modem
