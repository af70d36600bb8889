#pragma once

#include <vector>

#include "modem/Dsp.h"

namespace morvik::modem {

// The IMD reading of a PSK31 signal during its idle reversals, which are two tones half the
// symbol rate either side of the carrier: the third-order products at 1.5 times the symbol rate
// either side against the two tones, over the last 16 symbols, read again every 16 symbols
// while the reversals last. No reading where the noise (at the symbol rate and twice it either
// side, empty during reversals) would set it.
class ImdMeter {
public:
    // No reading is better than this: below it the products are lost in any real sound card's
    // own noise, and a loopback's -150 dB says nothing useful.
    static constexpr int kFloorDb = -50;

    // sampleRate: of the samples pushed (Hz); baud: symbols per second.
    void configure(double sampleRate, double baud);
    void reset();
    void push(Complex z);
    // Once a symbol: whether it was a reversal, and the carrier's offset from the samples'
    // zero frequency (Hz). Returns true with imdDb (negative dB) when a reading was taken.
    bool symbol(bool reversal, double offsetHz, int& imdDb);

private:
    double sampleRate_ = 500.0;
    double baud_ = 31.25;
    std::vector<Complex> ring_;
    size_t write_ = 0;
    int reversalRun_ = 0;
    int symbolsSinceReading_ = 0;
};

}  // namespace morvik::modem
