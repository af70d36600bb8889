#pragma once

#include <array>
#include <cstdint>

namespace morvik::modem {

// The squelch: whether the channel was open at each recent symbol, so a character is judged by
// the level while it was sent (the decisions lag the signal by the decoder's depth). A character
// is shown when the squelch is open at its end and was open shortly before it began, so a fade
// inside a transmission does not cut the character after it.
class SquelchGate {
public:
    // Symbols a fade may close the squelch before a character without cutting it.
    static constexpr int kHold = 32;
    // Symbols of history kept; a character is looked up at most this far back.
    static constexpr int kHistory = 128;

    void setThreshold(int level) { threshold_ = level; }
    int threshold() const { return threshold_; }
    void reset() { open_.fill(false); }

    // Symbol number `symbol` at `level`; `clean`: the signal also looks like one (its copy
    // quality, or a carrier placed). Threshold 0 opens the squelch whatever comes.
    void record(int64_t symbol, int level, bool clean) {
        open_[symbol & (kHistory - 1)] = threshold_ <= 0 || (level >= threshold_ && clean);
    }
    // Whether a character between symbols `start` and `end` is shown.
    bool passes(int64_t start, int64_t end) const;

private:
    int threshold_ = 0;
    std::array<bool, kHistory> open_{};
};

}  // namespace morvik::modem
