#include "modem/SymbolTiming.h"

#include <algorithm>

namespace morvik::modem {

void SymbolTiming::update(Complex symbol, Complex mid, Complex previous, bool hold, bool fast) {
    power_ += 0.05 * (std::norm(symbol) - power_);
    double error = std::real((symbol - previous) * std::conj(mid)) / (power_ + 1e-20);
    error = std::clamp(error, -2.0, 2.0);
    const double gain = hold ? 0.0 : fast ? 0.5 : 0.25;
    next_ += samplesPerSymbol_ - gain * error;
}

}  // namespace morvik::modem
