#pragma once

// Shared pieces of the modem benchmarks: a test text and a receiver fed as the sound card
// would; the signal pieces come from support/ModemSignals.h.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "modem/Demodulator.h"
#include "modem/Modulator.h"
#include "support/ModemSignals.h"

namespace bench {

using namespace morvik::modem;
using namespace modemsignals;

inline std::string qsoText(size_t minimumLength) {
    static const char* kLines[] = {
        "CQ CQ CQ de DL2XYZ DL2XYZ DL2XYZ pse k\n",
        "G4ABC de DL2XYZ good evening and thanks for the call. ",
        "Your signal is 599 here in Hamburg, name is Karl, QTH near the Elbe river. ",
        "The rig is an old transceiver running 25 watts into a dipole at 12 m.\n",
        "Weather here is cold and wet, 4 degrees C. How copy? G4ABC de DL2XYZ kn\n",
        "Locator JO43XM, 73 and hope to meet again on 20 m or 40 m. ",
        "The quick brown fox jumps over the lazy dog 1234567890 times!\n",
    };
    std::string text;
    for (size_t i = 0; text.size() < minimumLength; ++i) {
        text += kLines[i % (sizeof(kLines) / sizeof(kLines[0]))];
    }
    return text;
}

// Runs a demodulator over audio in 20 ms blocks, as the sound card would deliver it.
inline std::string receive(const std::vector<float>& audio, Mode mode, double frequency, bool afc,
                           int squelch, double rate = 8000.0,
                           Detection detection = Detection::Auto) {
    Demodulator demod(rate);
    demod.setDetection(detection);
    demod.setMode(mode);
    demod.setFrequency(frequency);
    demod.setAfc(afc);
    demod.setSquelch(squelch);
    std::string text;
    demod.onChar = [&text](int code) { text.push_back(static_cast<char>(code)); };
    const size_t block = static_cast<size_t>(rate / 50);
    for (size_t i = 0; i < audio.size(); i += block) {
        demod.process(audio.data() + i, std::min(block, audio.size() - i));
    }
    return text;
}

// Characters lost among the first `head` of `text` in the copy `got`: the copy is split where
// its rest best matches the rest of the text, and what precedes the split is compared with the
// first characters.
inline size_t lostAtStart(const std::string& got, const std::string& text, size_t head) {
    const std::string rest = text.substr(head);
    size_t split = 0, bestRest = SIZE_MAX;
    for (size_t j = 0; j <= got.size(); ++j) {
        const size_t d = editDistance(got.substr(j), rest);
        if (d < bestRest) {
            bestRest = d;
            split = j;
        }
    }
    return editDistance(got.substr(0, split), text.substr(0, head));
}

}  // namespace bench
