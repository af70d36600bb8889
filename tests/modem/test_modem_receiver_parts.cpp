// The receiver's parts on their own: symbol timing, the fade check, the carrier loop, the level
// reading, the squelch's memory and the frequency pull-in.

#include <QTest>

#include <cmath>
#include <numbers>
#include <random>

#include "ModemTestSupport.h"
#include "modem/CarrierLoop.h"
#include "modem/FadeDetector.h"
#include "modem/FrequencyPullIn.h"
#include "modem/LevelMeter.h"
#include "modem/SquelchGate.h"
#include "modem/SymbolTiming.h"

using namespace modemtest;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kRate = 8000.0;
constexpr size_t kFactor = 16;  // 500 decimated samples a second, 16 a BPSK31 symbol

// Real audio mixed down from 1000 Hz and decimated by `factor` (16 samples a symbol at 31.25
// baud), as the receiver does.
std::vector<Complex> decimated(const std::vector<float>& audio, size_t factor = kFactor) {
    DecimatingMixer mixer;
    mixer.configure(kRate, factor, designLowpass(6 * factor + 1, 0.5 / factor, 5.65));
    mixer.setFrequency(1000.0);
    std::vector<Complex> out;
    const float* in = audio.data();
    size_t n = audio.size();
    while (n > 0) {
        Complex z;
        bool produced = false;
        const size_t used = mixer.process(in, n, z, produced);
        in += used;
        n -= used;
        if (produced)
            out.push_back(z);
    }
    return out;
}
}  // namespace

class TestModemReceiverParts : public QObject {
    Q_OBJECT
private slots:
    void timingFindsTheCrossings_data();
    void timingFindsTheCrossings();
    void fadeIsTheSignalFallingAway();
    void carrierLoopTracksAndCoasts();
    void levelReadsTheSnr_data();
    void levelReadsTheSnr();
    void squelchRemembersTheCharacterStart();
    void pullInJumpsToTheCarrier_data();
    void pullInJumpsToTheCarrier();
};

void TestModemReceiverParts::timingFindsTheCrossings_data() {
    QTest::addColumn<double>("offset");  // of the true symbol instants, in samples
    QTest::addColumn<bool>("fast");
    QTest::newRow("5 samples late") << 5.0 << false;
    QTest::newRow("5 samples early") << -5.0 << false;
    QTest::newRow("7 samples late, settling fast") << 7.0 << true;
}

void TestModemReceiverParts::timingFindsTheCrossings() {
    // Idle reversals at the matched filter's output: a cosine through zero half-way between
    // the symbols. The timing moves onto the peaks; held, it only steps on by whole symbols.
    QFETCH(double, offset);
    QFETCH(bool, fast);
    const double sps = 16.0;
    auto reversals = [&](double t) {
        return Complex(static_cast<float>(std::cos(kPi * (t - offset) / sps)), 0.3f);
    };
    SymbolTiming timing;
    timing.configure(sps);
    Complex previous{};
    auto step = [&](bool hold) {
        const double t = timing.next();
        const Complex y = reversals(t);
        timing.update(y, reversals(t - sps / 2), previous, hold, fast);
        previous = y;
    };
    for (int k = 0; k < (fast ? 30 : 60); ++k) step(false);
    const double error = std::remainder(timing.next() - offset, sps);
    QVERIFY2(std::abs(error) < 0.2, qPrintable(QString::number(error)));
    const double before = timing.next();
    for (int k = 0; k < 10; ++k) step(true);
    QCOMPARE(timing.next(), before + 10 * sps);
}

void TestModemReceiverParts::fadeIsTheSignalFallingAway() {
    FadeDetector fade;
    const Complex strong(1.0f, 0.0f), weak(0.2f, 0.0f), zero{};
    for (int k = 0; k < 300; ++k) QVERIFY(!fade.update(strong, strong * 0.3f));
    // Timing half a symbol off: the symbols fall on the crossings, the mids on the peaks.
    for (int k = 0; k < 20; ++k) QVERIFY(!fade.update(zero, strong));
    // 14 dB down: faded within a few symbols, and no longer once the signal is back.
    int symbols = 0;
    while (!fade.update(weak, weak * 0.3f)) QVERIFY(++symbols < 16);
    QVERIFY(fade.faded());
    symbols = 0;
    while (fade.update(strong, strong * 0.3f)) QVERIFY(++symbols < 5);
    // A signal that fades slowly over a long time is not a fade.
    FadeDetector slow;
    for (int k = 0; k < 2000; ++k) {
        const float gain = static_cast<float>(std::pow(0.999, k));
        QVERIFY2(!slow.update(strong * gain, strong * gain * 0.3f), qPrintable(QString::number(k)));
    }
}

void TestModemReceiverParts::carrierLoopTracksAndCoasts() {
    // BPSK symbols 1 Hz off at 31.25 baud: the loop finds the offset; held through 30 symbols of
    // noise it keeps turning at that rate, so the symbols after read right at once; the hand-over
    // moves the offset out of it.
    const double baud = 31.25, offsetHz = 1.0;
    CarrierLoop loop;
    loop.configure(baud, false);
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    auto symbol = [&](int k, float sign) {
        return sign * std::polar(0.8f, static_cast<float>(2 * kPi * offsetHz * k / baud + 0.7)) +
               Complex(noise(rng), noise(rng));
    };
    int k = 0;
    for (; k < 400; ++k) loop.update(loop.rotate(symbol(k, 1.0f)), false);
    QVERIFY2(std::abs(loop.offsetHz() - offsetHz) < 0.05,
             qPrintable(QString::number(loop.offsetHz())));
    QVERIFY(std::abs(loop.amplitude() - 0.8f) < 0.05f);
    const float sign = loop.rotate(symbol(k, 1.0f)).real() > 0 ? 1.0f : -1.0f;  // its own sign
    for (int end = k + 30; k < end; ++k) loop.update(loop.rotate(symbol(k, 0.0f) * 20.0f), true);
    for (int end = k + 20; k < end; ++k) {
        const float sent = (rng() & 1) ? 1.0f : -1.0f;
        const Complex r = loop.rotate(symbol(k, sent));
        QVERIFY2(sign * sent * r.real() > 0.5f, qPrintable(QString::number(k)));
        loop.update(r, false);
    }
    const double moved = loop.handOver(0.25);
    QVERIFY(std::abs(moved - 0.25 * offsetHz) < 0.02);
    QVERIFY(std::abs(loop.offsetHz() - 0.75 * offsetHz) < 0.05);
}

void TestModemReceiverParts::levelReadsTheSnr_data() {
    QTest::addColumn<double>("snrDb");
    QTest::newRow("-15 dB") << -15.0;
    QTest::newRow("-10 dB") << -10.0;
    QTest::newRow("+5 dB") << 5.0;
}

void TestModemReceiverParts::levelReadsTheSnr() {
    // BPSK31 text in white noise, read from the box filter alone (as before the carrier loop
    // locks): the SNR in 2500 Hz within 1.5 dB where the level scale has room for it, full scale
    // above it. Noise alone reads below the presence level.
    QFETCH(double, snrDb);
    std::string text;
    for (int i = 0; i < 3; ++i) text += "G4ABC de DL2XYZ good evening, name is Karl, QTH Hamburg. ";
    const auto audio = withNoise(transmit(text, Mode::Bpsk31, 1000, kRate), snrDb, kRate, 2.0, 5);
    const auto z = decimated(audio);
    const size_t box = 8, signalEnd = z.size() - 1000;
    LevelMeter meter;
    meter.configure(designLowpass(6 * kFactor + 1, 0.5 / kFactor, 5.65), kFactor, box, 0.1, kRate,
                    kRate / kFactor, false);
    Complex sum{};
    int appeared = 0;
    double reading = -99.0;
    for (size_t i = 0; i < z.size(); ++i) {
        sum += z[i] - (i >= box ? z[i - box] : Complex{});
        meter.pushSample(z[i], sum / static_cast<float>(box));
        if (i % 16 != 15)
            continue;
        appeared += meter.update(static_cast<int64_t>(i / 16));
        if (i == 16 * 62 - 1)  // noise alone
            QVERIFY2(meter.level() < LevelMeter::kPresent,
                     qPrintable(QString::number(meter.level())));
        if (i < signalEnd)
            reading = meter.snrDb();
    }
    if (snrDb < 0)
        QVERIFY2(std::abs(reading - snrDb) < 1.5, qPrintable(QString::number(reading)));
    else
        QCOMPARE(LevelMeter::levelForSnr(reading), 100);
    QVERIFY(appeared >= 1);
    QCOMPARE(LevelMeter::levelForSnr(-23.0), 0);
    QCOMPARE(LevelMeter::levelForSnr(-10.5), 50);
    QCOMPARE(LevelMeter::levelForSnr(2.0), 100);
}

void TestModemReceiverParts::squelchRemembersTheCharacterStart() {
    SquelchGate gate;
    gate.setThreshold(30);
    // The level above the threshold for symbols 1-40 and 100-120, below it between; symbol 110
    // is strong but unclean.
    for (int64_t s = 1; s <= 120; ++s) {
        const bool strong = s <= 40 || s >= 100;
        gate.record(s, strong ? 60 : 10, s != 110);
    }
    QVERIFY(gate.passes(30, 40));
    QVERIFY(!gate.passes(30, 50));    // closed at its end
    QVERIFY(!gate.passes(100, 110));  // unclean at its end
    QVERIFY(gate.passes(60, 120));    // closed at its start, open shortly before
    QVERIFY(!gate.passes(40 + SquelchGate::kHold + 5, 120));  // closed too long before its start
    gate.setThreshold(0);
    gate.record(121, 0, false);
    QVERIFY(gate.passes(121, 121));
}

void TestModemReceiverParts::pullInJumpsToTheCarrier_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<double>("offsetHz");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("BPSK31 7 Hz above") << Mode::Bpsk31 << 7.0 << true;
    QTest::newRow("BPSK31 11 Hz below") << Mode::Bpsk31 << -11.0 << true;
    QTest::newRow("PSK63 20 Hz above") << Mode::Psk63 << 20.0 << true;
    QTest::newRow("QPSK31 7 Hz above") << Mode::QpskUsb << 7.0 << true;
    QTest::newRow("BPSK31 45 Hz above: a neighbour") << Mode::Bpsk31 << 45.0 << false;
}

void TestModemReceiverParts::pullInJumpsToTheCarrier() {
    // A transmission off the channel frequency at -5 dB: the first move is a jump onto its
    // carrier; one beyond the capture range is not taken.
    QFETCH(Mode, mode);
    QFETCH(double, offsetHz);
    QFETCH(bool, jumps);
    const double baud = symbolRate(mode);
    const size_t factor = static_cast<size_t>(std::lround(kRate / (16 * baud)));
    const auto audio = withNoise(transmit("CQ CQ de DL2XYZ pse k", mode, 1000 + offsetHz, kRate),
                                 -5.0, kRate, 0.0, 2);
    FrequencyPullIn pullIn;
    pullIn.configure(kRate / factor, baud, isQpsk(mode) ? 4 : 2, mode == Mode::Psk63 ? 24 : 16);
    FrequencyPullIn::Conditions conditions;
    conditions.present = true;
    const auto z = decimated(audio, factor);
    const size_t box = 8;
    Complex sum{};
    FrequencyPullIn::Move first;
    for (size_t i = 0; i < z.size() && first.kind != FrequencyPullIn::Move::Jump; ++i) {
        sum += z[i] - (i >= box ? z[i - box] : Complex{});
        pullIn.push(sum);
        if ((i + 1) % 16 == 0) {
            const auto move = pullIn.symbol(sum / static_cast<float>(box), conditions);
            if (move.kind == FrequencyPullIn::Move::Jump)
                first = move;
        }
    }
    if (jumps) {
        QCOMPARE(first.kind, FrequencyPullIn::Move::Jump);
        QVERIFY2(std::abs(first.hz - offsetHz) < 0.5, qPrintable(QString::number(first.hz)));
        QVERIFY(pullIn.confirmed());
    } else {
        QVERIFY2(first.kind != FrequencyPullIn::Move::Jump, qPrintable(QString::number(first.hz)));
    }
}

QTEST_GUILESS_MAIN(TestModemReceiverParts)
#include "test_modem_receiver_parts.moc"
