#pragma once

#include <array>

#include "modem/BoundaryDetector.h"
#include "modem/ChannelReference.h"
#include "modem/SmoothedReference.h"

namespace morvik::modem {

// The BPSK detectors side by side, and the choice between them. Every detector decides every
// symbol, so each keeps its estimate and its copy quality; the one whose symbols sit closest to
// the constellation points is used:
//  - Loop: the carrier loop's own decision (best in white noise: it averages longest);
//  - Averaged: a channel estimate over a few symbols (slow fading);
//  - Smoothed: the mean of the symbols either side (fading faster than that follows);
//  - Differential: the last symbol alone;
//  - Boundary: across each symbol boundary (flutter, where the phase turns within a symbol).
class BpskDetectors {
public:
    enum Detector { Loop, Averaged, Smoothed, Differential, Boundary, kCount };

    // The detector in use after reset, until another reads the signal better.
    void setFirst(Detector detector) { first_ = detector; }
    void reset();
    // Forces one detector (-1: choose by quality; the choice waits until `mayChoose`).
    void force(int detector) { forced_ = detector; }

    // One symbol: the carrier loop's soft value and qualities, the matched filter's symbol, and
    // the decimated samples around the boundary before it (see BoundaryDetector). Returns the
    // chosen detector's soft value (about +-1) of the symbol before (every detector answers one
    // symbol late, as the smoothed one must), with its weight beside other symbols.
    struct Decision {
        float soft = 0.0f;
        float weight = 1.0f;
    };
    Decision decide(float loopSoft, float loopQuality, float loopFastQuality, Complex symbol,
                    const Complex* before, const Complex* after, int n, Complex boundary,
                    bool mayChoose);

    Detector chosen() const { return static_cast<Detector>(chosen_); }
    // Quality of one detector, over about 30 symbols or (fast) about 8.
    float quality(int detector, bool fast = false) const;
    float bestQuality() const;

private:
    std::array<ChannelReference, 2> references_{ChannelReference(0.2f), ChannelReference(1.0f)};
    SmoothedReference smoothed_;
    BoundaryDetector boundary_;
    std::array<float, kCount> late_{};  // each one's soft value of the symbol before
    std::array<float, kCount> lateWeight_{};
    float boundarySign_ = 1.0f;  // the boundary detector's reversals chained into symbols
    float loopQuality_ = 0.0f, loopFastQuality_ = 0.0f;
    int forced_ = -1;
    Detector first_ = Loop;
    int chosen_ = Loop;
    std::array<float, kCount> agreement_{};  // each one's soft value times the chosen one's
    std::array<float, kCount> polarity_{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, kCount> choiceQuality_{};
};

}  // namespace morvik::modem
