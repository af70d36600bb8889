// The BPSK sequence decision over symbol overlap and the varicode: clean symbols give the bits
// sent, a weak wrong symbol inside a character is set right by the code, and a run of bits that
// is no character (the steady tail of a transmission) neither stalls nor garbles what follows.

#include <QTest>

#include <string>
#include <vector>

#include "modem/BpskSequenceDecoder.h"
#include "modem/Varicode.h"

using namespace morvik::modem;

namespace {
constexpr float kOverlap = 1.0f / 6.0f;

// Bits of `text` as sent: two 0s of idle, then each code and two 0s.
std::vector<int> bitsOf(const std::string& text, int idle = 8) {
    std::vector<int> bits(idle, 0);
    for (unsigned char c : text) {
        const VaricodeEntry e = Varicode::encode(c);
        for (int i = e.length - 1; i >= 0; --i) bits.push_back((e.bits >> i) & 1);
        bits.insert(bits.end(), {0, 0});
    }
    return bits;
}

// The matched filter's values of the symbols for `bits` (a reversal for each 0), each holding
// kOverlap of its neighbours.
std::vector<float> symbolsOf(const std::vector<int>& bits) {
    std::vector<float> sign{1.0f};
    for (int b : bits) sign.push_back(b ? sign.back() : -sign.back());
    std::vector<float> soft(sign.size());
    for (size_t k = 0; k < sign.size(); ++k) {
        const float before = k > 0 ? sign[k - 1] : sign[k];
        const float after = k + 1 < sign.size() ? sign[k + 1] : sign[k];
        soft[k] = sign[k] + kOverlap * (before + after);
    }
    return soft;
}

// Decodes the symbols (followed by idle to drain the decision delay) into text.
std::string decode(const std::vector<float>& soft, const std::vector<float>& weight = {}) {
    BpskSequenceDecoder decoder;
    Varicode varicode;
    std::string text;
    auto push = [&](float r, float w) {
        const auto bits = decoder.step(r, w, kOverlap);
        for (int i = 0; i < bits.count; ++i) {
            const int code = varicode.pushBit(bits.bit[i]);
            if (code >= 0)
                text.push_back(static_cast<char>(code));
        }
    };
    for (size_t k = 0; k < soft.size(); ++k) push(soft[k], weight.empty() ? 1.0f : weight[k]);
    const auto idle = symbolsOf(std::vector<int>(BpskSequenceDecoder::kDepth + 4, 0));
    const float last = soft.empty() ? 1.0f : (soft.back() >= 0 ? 1.0f : -1.0f);
    for (float r : idle) push(-last * r, 1.0f);
    return text;
}
}  // namespace

class TestModemSequence : public QObject {
    Q_OBJECT
private slots:
    void cleanSymbolsGiveTheText();
    void weakWrongSymbolIsSetRight();
    void noCharacterRunsPass();
};

void TestModemSequence::cleanSymbolsGiveTheText() {
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    QCOMPARE(decode(symbolsOf(bitsOf(all))), all);
    // The grammar holds the gap, every prefix of the 256 codes (with the 0 after them) and two
    // states for sequences that are no character.
    QVERIFY(BpskSequenceDecoder::grammarStates() > 256);
}

void TestModemSequence::weakWrongSymbolIsSetRight() {
    // One symbol at a time comes in weak and with the wrong sign, as in a fade. Deciding each
    // symbol on its own would read a wrong bit there, splitting or merging characters; the
    // sequence decision restores the text at most positions.
    const std::string text = "CQ de DL2XYZ name Karl 599";
    const auto bits = bitsOf(text);
    const auto clean = symbolsOf(bits);
    int restored = 0, tried = 0;
    for (size_t k = 10; k + 2 < clean.size(); ++k) {
        auto soft = clean;
        std::vector<float> weight(soft.size(), 1.0f);
        soft[k] = -0.1f * soft[k];
        weight[k] = 0.3f;
        ++tried;
        restored += decode(soft, weight) == text;
    }
    QVERIFY2(restored * 10 >= tried * 7, qPrintable(QString("%1 of %2").arg(restored).arg(tried)));
}

void TestModemSequence::noCharacterRunsPass() {
    // A steady carrier (40 ones, longer than any code) between two words, and a receiver
    // joining in the middle of a character: the words on either side come through.
    auto bits = bitsOf("hello ");
    bits.insert(bits.end(), 40, 1);
    const auto after = bitsOf("world", 2);
    bits.insert(bits.end(), after.begin(), after.end());
    bits.erase(bits.begin(), bits.begin() + 11);  // into the "h"
    const std::string got = decode(symbolsOf(bits));
    QVERIFY2(got.size() >= 10 && got.substr(got.size() - 10) == "ello world", got.c_str());
}

QTEST_GUILESS_MAIN(TestModemSequence)
#include "test_modem_sequence.moc"
