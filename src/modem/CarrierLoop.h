#pragma once

#include "modem/Dsp.h"

namespace morvik::modem {

// Carrier phase and frequency tracking: a decision-directed third-order loop (phase, frequency
// and drift rate, with a triple closed-loop pole), so a transmitter drifting steadily is followed
// without a standing phase error. It holds still in a fade. The frequency it has found is handed
// over to the mixer bit by bit (handOver), which is how the AFC follows a signal once locked.
class CarrierLoop {
public:
    // Largest drift the loop follows, in Hz per second.
    static constexpr double kMaxDriftHzPerSecond = 2.0;
    // Largest offset it follows, in Hz.
    static constexpr double kMaxOffsetHz = 3.0;

    // qpsk: decide between four phases instead of two.
    void configure(double baud, bool qpsk) {
        baud_ = baud;
        qpsk_ = qpsk;
        reset();
    }
    void reset() {
        theta_ = 0.0;
        clearFrequency();
        amplitude_ = 1e-6f;
    }
    // Forgets the frequency and drift found (the mixer was moved).
    void clearFrequency() { omega_ = drift_ = 0.0; }

    // The symbol turned back by the tracked phase.
    Complex rotate(Complex symbol) const;
    // One symbol, as rotate() returned it. `hold` leaves phase error out (in a fade): the loop
    // coasts at the frequency it had.
    void update(Complex rotated, bool hold);
    // Moves `share` of the tracked frequency out of the loop; returns it in Hz for the mixer.
    double handOver(double share);

    double offsetHz() const;  // the tracked frequency offset
    float amplitude() const { return amplitude_; }

private:
    double baud_ = 31.25;
    bool qpsk_ = false;
    double theta_ = 0.0, omega_ = 0.0, drift_ = 0.0;  // radians, per symbol, per symbol squared
    float amplitude_ = 1e-6f;                         // mean symbol magnitude
};

}  // namespace morvik::modem
