#include "modem/BpskSequenceDecoder.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "modem/Varicode.h"

namespace morvik::modem {

namespace {
// Cost of a bit sequence that is no character, in the units of the symbol metric (a clean
// symbol decided wrongly costs about 4).
constexpr float kNoCharacterCost = 0.5f;
// Metric behind the best path within which a path still counts as likely.
constexpr float kLikely = 6.0f;
// A hair's cost on every 1, so symbols that carry nothing (silence) read as the idle 0s.
constexpr float kOneCost = 1e-3f;
constexpr float kUnreached = -1e30f;

// The character grammar as a state machine over the bits. State 0 is the gap (two or more 0s
// seen); the others are the prefixes of every code followed by its first separating 0, and two
// states for a run of bits that is no character (ending at the next "00").
struct Grammar {
    struct Node {
        std::array<int, 2> next{};
        std::array<float, 2> cost{};
    };
    std::vector<Node> nodes;
    static constexpr int kGap = 0, kJunk = 1, kJunkZero = 2;

    Grammar() {
        std::map<std::string, int> index{{"", kGap}};
        nodes.resize(3);
        std::map<std::string, bool> complete;
        for (int byte = 0; byte < 256; ++byte) {
            const VaricodeEntry e = Varicode::encode(static_cast<uint8_t>(byte));
            std::string code;
            for (int i = e.length - 1; i >= 0; --i) code += ((e.bits >> i) & 1u) ? '1' : '0';
            complete[code] = true;
            const std::string withGap = code + "0";
            for (size_t n = 1; n <= withGap.size(); ++n) {
                const std::string p = withGap.substr(0, n);
                if (!index.count(p)) {
                    index[p] = static_cast<int>(nodes.size());
                    nodes.emplace_back();
                }
            }
        }
        std::vector<std::string> names(nodes.size());
        for (const auto& [p, i] : index) names[i] = p;
        for (size_t i = 0; i < nodes.size(); ++i) {
            Node& node = nodes[i];
            if (i == kJunk) {
                node.next = {kJunkZero, kJunk};
                continue;
            }
            if (i == kJunkZero) {
                node.next = {kGap, kJunk};
                continue;
            }
            const std::string& p = names[i];
            if (i == kGap) {
                node.next = {kGap, index.at("1")};
                continue;
            }
            for (int bit = 0; bit < 2; ++bit) {
                if (bit == 0 && p.back() == '0') {
                    // "00": the character before the first 0 ends here.
                    node.next[0] = kGap;
                    node.cost[0] =
                        complete.count(p.substr(0, p.size() - 1)) ? 0.0f : kNoCharacterCost;
                    continue;
                }
                const auto child = index.find(p + static_cast<char>('0' + bit));
                if (child != index.end()) {
                    node.next[bit] = child->second;
                } else {
                    node.next[bit] = bit ? kJunk : kJunkZero;
                    node.cost[bit] = kNoCharacterCost;
                }
            }
        }
    }
};

const Grammar& grammar() {
    static const Grammar instance;
    return instance;
}
}  // namespace

BpskSequenceDecoder::BpskSequenceDecoder() {
    const size_t states = 4 * grammar().nodes.size();
    metric_.resize(states);
    nextMetric_.resize(states);
    history_.resize(states);
    nextHistory_.resize(states);
    reset();
}

int BpskSequenceDecoder::grammarStates() {
    return static_cast<int>(grammar().nodes.size());
}

void BpskSequenceDecoder::reset() {
    // Any state may be where the receiver joins the signal.
    std::fill(metric_.begin(), metric_.end(), 0.0f);
    std::fill(history_.begin(), history_.end(), 0);
    filled_ = 0;
    next_ = 0;
}

BpskSequenceDecoder::Bits BpskSequenceDecoder::step(float r, float weight, float c) {
    // States: grammar node, and the signs of the previous and the current symbol. The soft value
    // belongs to the current symbol, which also holds `c` of each neighbour: extend by the next
    // symbol and weigh all three. The bit between the current symbol and the next (1 where the
    // sign holds) moves the grammar on.
    const auto& nodes = grammar().nodes;
    std::fill(nextMetric_.begin(), nextMetric_.end(), kUnreached);
    const size_t states = metric_.size();
    for (size_t s = 0; s < states; ++s) {
        const float m = metric_[s];
        if (m <= kUnreached)
            continue;
        const auto& node = nodes[s >> 2];
        const int now = static_cast<int>(s & 1);
        const float before = (s & 2) ? 1.0f : -1.0f;
        const float current = now ? 1.0f : -1.0f;
        for (int after = 0; after < 2; ++after) {
            const float expected = current + c * (before + (after ? 1.0f : -1.0f));
            const float d = r - expected;
            const int bit = after == now ? 1 : 0;
            const float candidate = m - weight * d * d - node.cost[bit] - bit * kOneCost;
            const size_t to = static_cast<size_t>(node.next[bit]) * 4 + (now << 1) + after;
            if (candidate > nextMetric_[to]) {
                nextMetric_[to] = candidate;
                nextHistory_[to] = (history_[s] << 1) | static_cast<uint64_t>(after);
            }
        }
    }
    size_t best = 0;
    for (size_t s = 1; s < states; ++s) {
        if (nextMetric_[s] > nextMetric_[best])
            best = s;
    }
    const float top = nextMetric_[best];
    for (size_t s = 0; s < states; ++s) {
        metric_[s] = nextMetric_[s] > kUnreached ? nextMetric_[s] - top : kUnreached;
    }
    history_.swap(nextHistory_);
    Bits out;
    if (filled_ < 2) {
        ++filled_;
        return out;
    }
    // Bit k of a history's changes is 1 where the symbols k and k + 1 back differ (a reversal):
    // the likely paths agree on every bit older than the newest on which any of them differs.
    auto changes = [](uint64_t h) { return h ^ (h >> 1); };
    const uint64_t bestChanges = changes(history_[best]);
    uint64_t differ = 0;
    for (size_t s = 0; s < states; ++s) {
        if (metric_[s] > -kLikely)
            differ |= changes(history_[s]) ^ bestChanges;
    }
    differ &= (uint64_t{1} << (kDepth + 1)) - 1;
    const int agreedFrom = std::max(1, differ ? 64 - __builtin_clzll(differ) : 0);
    ++next_;
    for (; next_ >= agreedFrom || next_ > kDepth; --next_) {
        out.bit[out.count] = ((bestChanges >> next_) & 1u) ? 0 : 1;
        out.age[out.count] = next_;
        ++out.count;
    }
    return out;
}

}  // namespace morvik::modem
