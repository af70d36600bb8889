#pragma once

#include <array>

#include "modem/Dsp.h"

namespace morvik::modem {

// Tells a fade from the received symbols: the power of the last few symbols far below its mean
// over the last few seconds. The loops hold still through a fade (they would only follow the
// noise) and resume where they were. The power is read at the symbol and half a symbol before,
// so symbol timing half a symbol off (as when a new transmission starts) does not look like a
// fade and hold itself there.
class FadeDetector {
public:
    // Power of the last few symbols, against the long mean, below which the signal is faded.
    static constexpr double kDepth = 0.1;

    void reset() {
        recent_ = longTerm_ = 0.0;
        faded_ = false;
    }
    // One symbol: the matched filter's sample at it and half a symbol before. Returns faded().
    bool update(Complex symbol, Complex mid) {
        const double power = std::norm(symbol) + std::norm(mid);
        recent_ += 0.25 * (power - recent_);
        longTerm_ += 0.01 * (power - longTerm_);
        faded_ = recent_ < kDepth * longTerm_;
        return faded_;
    }
    bool faded() const { return faded_; }

private:
    double recent_ = 0.0;    // over a few symbols
    double longTerm_ = 0.0;  // over a few seconds
    bool faded_ = false;
};

}  // namespace morvik::modem
