#pragma once

#include "modem/Dsp.h"

namespace morvik::modem {

// Symbol timing from the zero crossings of the reversals (a Gardner detector): a reversal's
// crossing belongs half-way between two symbols. Times count decimated samples since reset().
class SymbolTiming {
public:
    void configure(double samplesPerSymbol) {
        samplesPerSymbol_ = samplesPerSymbol;
        reset();
    }
    void reset() {
        next_ = samplesPerSymbol_;
        power_ = 1e-12;
    }
    // When the next symbol is due (a fractional sample index).
    double next() const { return next_; }
    double samplesPerSymbol() const { return samplesPerSymbol_; }

    // One symbol: the matched filter's sample at it, half a symbol before it, and at the symbol
    // before. `hold` keeps the timing as it is (in a fade); `fast` settles twice as fast (a new
    // signal). Moves next() on by one symbol, corrected by the timing error.
    void update(Complex symbol, Complex mid, Complex previous, bool hold, bool fast);

private:
    double samplesPerSymbol_ = 16.0;
    double next_ = 16.0;
    double power_ = 1e-12;  // symbol power over about 20 symbols, to scale the error
};

}  // namespace morvik::modem
