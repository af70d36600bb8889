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
    // Symbols between a symbol's arrival and the decision on its bit, at the most. The bit comes
    // sooner once every likely path agrees on it (at once on a clean signal, and so at the end of
    // a transmission).
    static constexpr int kDepth = 24;

    BpskSequenceDecoder();
    void reset();
    // The bits decided at one step, oldest first, each with its age: the symbols since the later
    // of the two symbols it lies between.
    struct Bits {
        int count = 0;
        int bit[kDepth + 2] = {};
        int age[kDepth + 2] = {};
    };
    // One symbol: its soft value (about +-1), its weight beside the others (0..4), and the share
    // of each neighbour in it. Returns the bits now decided (none while the history fills).
    Bits step(float soft, float weight, float overlap);

    // States of the character grammar (for tests): the gap, the prefixes of the codes, and two
    // states for sequences that are no character.
    static int grammarStates();

private:
    std::vector<float> metric_, nextMetric_;
    std::vector<uint64_t> history_, nextHistory_;
    int filled_ = 0;
    int next_ = 0;  // age of the oldest bit not yet decided
};

}  // namespace morvik::modem
