#pragma once

#include <QList>
#include <QVector>

#include "modem/Spectrum.h"
#include "radio/engine/AudioConsumer.h"

// What the display needs from the receive audio: spectrum rows (the modem's Spectrum, a
// 2048-point FFT every 256 samples: 31.25 rows a second, 3.9 Hz bins from 0 Hz to 4000 Hz,
// dB relative to full scale) and, while the raw style is shown, the audio itself. Both are
// collected here on the engine's thread and taken by the engine once per sound block.
class DisplayFeed : public AudioConsumer {
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kSize = 2048;
    static constexpr int kHop = 256;
    static constexpr int kBins = kSize / 2 + 1;
    static constexpr double kHzPerBin = double(kSampleRate) / kSize;

    DisplayFeed();

    void consume(const float* samples, int count) override;
    void restart() override;
    void setRawWanted(bool wanted);

    // The rows made since the last call, oldest first.
    QList<QVector<float>> takeRows();
    // A block of raw audio once enough has gathered (empty otherwise).
    QVector<float> takeRaw();

private:
    morvik::modem::Spectrum spectrum_;
    QList<QVector<float>> rows_;
    bool rawWanted_ = false;
    QVector<float> raw_;
};
