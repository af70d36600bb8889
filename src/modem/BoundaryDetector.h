#pragma once

#include "modem/DecisionStatistics.h"
#include "modem/Dsp.h"

namespace morvik::modem {

// Phase reversals read across each symbol boundary from the few samples either side of it, for
// paths whose phase turns too fast to compare one symbol centre with the next (flutter). A
// PSK31 reversal turns the carrier over at the boundary while a repeated symbol leaves it; the
// samples a quarter symbol either side are only half a symbol apart, so the path has turned
// far less between them. The envelope's dip at the boundary, which needs no phase at all, is
// added in as the phase products lose agreement. Costs several dB in white noise against
// detection at the symbol centres.
class BoundaryDetector {
public:
    void reset();
    // before[k] and after[k]: the samples k + 1 samples before and after the boundary, k < n;
    // at: the sample on the boundary. Returns the soft value of "no reversal", about +-1 when
    // clear.
    float decide(const Complex* before, const Complex* after, int n, Complex at);
    // Copy quality: the mean cosine of twice the phase of the summed products, over about 30
    // symbols (1 clean, near 0 on noise); the fast one over about 8.
    float quality() const { return stats_.quality; }
    float fastQuality() const { return stats_.fastQuality; }
    // How much the last decision is worth beside the others (0..4), as ChannelReference.
    float weight() const { return stats_.weight; }

private:
    DecisionStatistics stats_;
};

}  // namespace morvik::modem
