#pragma once

#include <cstdint>
#include <vector>

namespace morvik::modem {

// Maximum-likelihood decision of a BPSK31/PSK63 symbol stream: the Viterbi algorithm over the
// overlap of neighbouring symbols (each matched-filter sample holds a share of the symbol on
// either side) and over the varicode itself. A bit is 1 where the phase holds and 0 where it
// reverses; characters are codes that start and end with 1 and never hold "00", separated by
// two or more 0s. The trellis follows every code's bits, so among sequences that read almost
// alike the one made of real characters wins: a weak bit that would split a character in two,
// or merge two, is set right. A sequence that is no character (a receiver joining in the middle
// of one, a long tail of 1s) is still possible at a cost, worth about one weak symbol.
class BpskSequenceDecoder {
public:
    // Symbols between a symbol's arrival and the decision on its bit.
    static constexpr int kDepth = 24;

    BpskSequenceDecoder();
    void reset();
    // One symbol: its soft value (about +-1), its weight beside the others (0..4), and the share
    // of each neighbour in it. Returns the bit decided kDepth symbols back, or -1 while the
    // history fills.
    int step(float soft, float weight, float overlap);

    // States of the character grammar (for tests): the gap, the prefixes of the codes, and two
    // states for sequences that are no character.
    static int grammarStates();

private:
    std::vector<float> metric_, nextMetric_;
    std::vector<uint64_t> history_, nextHistory_;
    int filled_ = 0;
};

}  // namespace morvik::modem
