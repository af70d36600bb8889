#pragma once

#include <functional>
#include <memory>

#include "radio/engine/AudioConsumer.h"

namespace morvik::modem {
class Demodulator;
}

// One receive channel of the engine: the demodulator at its frequency and mode, with its
// squelch and AFC parameters (A speed, B range in Hz, C detection; see the Demodulator).
// As a consumer of the engine's audio it decodes while enabled.
class ReceiveChannel : public AudioConsumer {
public:
    explicit ReceiveChannel(double sampleRate);
    ~ReceiveChannel() override;

    void setFrequency(double hz);
    double frequency() const;
    // Mode codes 0, 1, 2 and 8 decode; TUNE (3, 4) leaves the receiver in BPSK.
    void setMode(int modeCode);
    int mode() const { return mode_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void setSquelch(int level);
    void setParameterA(int value);
    void setParameterB(int value);
    void setParameterC(int value);

    void consume(const float* samples, int count) override;

    // Signal level on the meters' 0-100 scale and the copy quality 0-100. After half a second
    // of digital silence (test mode between transmissions, a muted input) the level is 0: the
    // demodulator's estimate would otherwise keep its last reading, with no noise to compare.
    int level() const;
    int quality() const;

    std::function<void(int code)> onChar;
    std::function<void(int imdDb)> onImd;

private:
    int mode_ = 0;
    double sampleRate_;
    long silentSamples_ = 0;  // exact zeros received in a row
    bool enabled_ = false;
    std::unique_ptr<morvik::modem::Demodulator> demodulator_;
};
