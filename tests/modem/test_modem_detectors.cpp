// The receiver's BPSK detectors on their own: a channel estimate that follows a path whose gain
// and phase wander (fading), reversals read across the boundary in flutter, and the choice the
// demodulator makes between detectors.

#include <QTest>

#include <cmath>
#include <random>

#include "ModemTestSupport.h"
#include "modem/BoundaryDetector.h"
#include "modem/BpskDetectors.h"
#include "modem/ChannelReference.h"
#include "modem/SmoothedReference.h"
#include "modem/WattersonChannel.h"

using namespace modemtest;

class TestModemDetectors : public QObject {
    Q_OBJECT
private slots:
    void referenceFollowsTurningPath_data();
    void referenceFollowsTurningPath();
    void differentialReferenceIsSymbolToSymbol();
    void smoothedDecidesOneSymbolLate();
    void boundaryReadsReversalsInFlutter();
    void detectionChoices_data();
    void detectionChoices();
    void choiceWaitsForCleanCopy();
};

void TestModemDetectors::referenceFollowsTurningPath_data() {
    QTest::addColumn<float>("share");
    QTest::addColumn<double>("turnPerSymbol");  // radians
    QTest::addColumn<double>("fade");           // gain falls by this factor over the run
    QTest::newRow("averaged, slow turn") << 0.2f << 0.02 << 1.0;
    QTest::newRow("averaged, fading to a tenth") << 0.2f << 0.02 << 0.1;
    QTest::newRow("differential, fast turn") << 1.0f << 0.2 << 1.0;
}

void TestModemDetectors::referenceFollowsTurningPath() {
    // Random symbols through a path whose phase turns steadily and whose gain fades: every
    // decision stays right, and the quality reads clean.
    QFETCH(float, share);
    QFETCH(double, turnPerSymbol);
    QFETCH(double, fade);
    ChannelReference reference(share);
    std::mt19937 rng(4);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    const int n = 400;
    float sign = 1.0f;
    int errors = 0;
    float firstSoft = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float symbol = (rng() & 1) ? 1.0f : -1.0f;
        const float gain = static_cast<float>(std::pow(fade, double(k) / n));
        const Complex path = std::polar(gain, static_cast<float>(turnPerSymbol * k + 1.0));
        const float soft = reference.decide(symbol * path + Complex(noise(rng), noise(rng)) * gain);
        if (k == 1) {
            firstSoft = soft;
            sign = (soft >= 0) == (symbol >= 0) ? 1.0f : -1.0f;  // its absolute sign is its own
        } else if (k > 1) {
            errors += (sign * soft >= 0) != (symbol >= 0);
            if (k > 30)  // the estimate has learnt the gain
                QVERIFY2(std::abs(std::abs(soft) - 1.0f) < 0.3f, qPrintable(QString::number(soft)));
        }
    }
    QVERIFY(firstSoft != 0.0f);
    QCOMPARE(errors, 0);
    QVERIFY2(reference.quality() > 0.9f, qPrintable(QString::number(reference.quality())));
}

void TestModemDetectors::differentialReferenceIsSymbolToSymbol() {
    // With the last symbol alone as its estimate the decision is the sign of y(n) y*(n-1), and a
    // symbol in a fade counts for little beside the others.
    ChannelReference reference(1.0f);
    const Complex a(0.3f, 0.4f), b(-0.28f, -0.41f), c(0.01f, 0.002f), d(-0.3f, -0.4f);
    reference.decide(a);
    QVERIFY(reference.decide(b) < 0.0f);
    for (int i = 0; i < 60; ++i) reference.decide(i % 2 ? a : d);
    reference.decide(c);
    QVERIFY(reference.decide(a) > 0.0f);
    QVERIFY2(reference.weight() < 0.01f, qPrintable(QString::number(reference.weight())));
}

void TestModemDetectors::smoothedDecidesOneSymbolLate() {
    // A path turning 0.6 rad a symbol, speeding up and slowing down: against the mean of its
    // neighbours each symbol is nearly in phase, so every decision (of the symbol before the
    // one given) is right and clean, where the previous symbol alone is 0.6 rad off.
    SmoothedReference reference;
    std::mt19937 rng(8);
    std::vector<float> sent;
    float sign = 0.0f;
    int errors = 0;
    for (int k = 0; k < 300; ++k) {
        sent.push_back((rng() & 1) ? 1.0f : -1.0f);
        const double phase = 0.6 * k + 2.0 * std::sin(0.05 * k);
        const float soft = reference.decide(sent.back() * std::polar(1.0f, float(phase)));
        if (k < 3)
            continue;
        const float symbol = sent[k - 1];
        if (sign == 0.0f)
            sign = (soft >= 0) == (symbol >= 0) ? 1.0f : -1.0f;  // its own absolute sign
        errors += (sign * soft >= 0) != (symbol >= 0);
        QVERIFY2(std::abs(soft) > 0.8f, qPrintable(QString::number(soft)));
    }
    QCOMPARE(errors, 0);
    QVERIFY(reference.quality() > 0.9f);
}

void TestModemDetectors::boundaryReadsReversalsInFlutter() {
    // PSK31 around one boundary, 16 samples a symbol: a steady carrier, or one whose amplitude
    // follows cos(pi t / T) through zero (a reversal); the path turns 0.12 rad a sample, so the
    // symbol centres on either side are 1.9 rad apart and their comparison reads the steady
    // carrier as a reversal.
    BoundaryDetector detector;
    const int n = 4;
    for (int round = 0; round < 40; ++round) {
        const bool reversal = round % 3 == 0;
        std::array<Complex, n> before, after;
        auto sample = [&](int t) {  // t samples from the boundary
            const float amplitude = reversal ? static_cast<float>(std::sin(M_PI * t / 16.0)) : 1.0f;
            return amplitude * std::polar(1.0f, 0.12f * t + round);
        };
        for (int k = 0; k < n; ++k) {
            before[k] = sample(-k - 1);
            after[k] = sample(k + 1);
        }
        const float soft = detector.decide(before.data(), after.data(), n, sample(0));
        QVERIFY2(reversal ? soft < -0.5f : soft > 0.5f, qPrintable(QString::number(soft)));
        if (!reversal)
            QVERIFY((sample(8) * std::conj(sample(-8))).real() < 0.0f);
    }
}

void TestModemDetectors::detectionChoices_data() {
    // Whatever is forced, parameter C = 0 and automatic detection copy at least as well as the
    // best forced detector, in white noise and in a moderate fade.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<double>("snrDb");
    QTest::newRow("white noise -9 dB") << "" << -9.0;
    QTest::newRow("moderate +10 dB") << "moderate" << 10.0;
    QTest::newRow("flutter +10 dB") << "flutter" << 10.0;
}

void TestModemDetectors::detectionChoices() {
    QFETCH(QString, channel);
    QFETCH(double, snrDb);
    const double rate = 8000;
    std::string text;
    for (int i = 0; i < 4; ++i) text += "CQ CQ de DL2XYZ pse k\nNAME Karl QTH Hamburg 599 73! ";
    const auto signal = transmit(text, Mode::Bpsk31, 1000, rate);
    size_t errors[3] = {};
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const auto* preset = WattersonChannel::preset(qPrintable(channel));
        const auto faded = preset ? WattersonChannel(rate, *preset, seed).apply(signal) : signal;
        const auto audio = withNoise(faded, snrDb, rate, 0.5, seed);
        for (int d = 0; d < 3; ++d) {
            Demodulator demod(rate);
            demod.setFrequency(1000);
            demod.setSquelch(25);
            demod.setDetection(static_cast<Detection>(d));
            std::string got;
            demod.onChar = [&got](int code) { got.push_back(static_cast<char>(code)); };
            demod.process(audio.data(), audio.size());
            const std::vector<float> silence(static_cast<size_t>(rate / 2), 0.0f);
            demod.process(silence.data(), silence.size());
            errors[d] += editDistance(got, text);
        }
    }
    const size_t bestForced = std::min(errors[1], errors[2]);
    QVERIFY2(errors[0] <= bestForced + bestForced / 4 + 2,
             qPrintable(QString("auto %1, coherent %2, differential %3")
                            .arg(errors[0])
                            .arg(errors[1])
                            .arg(errors[2])));
}

void TestModemDetectors::choiceWaitsForCleanCopy() {
    // On noise alone no detector reads clean copy, so the first one stays in use however the
    // qualities wander (a new signal's first symbols do not hand the choice around).
    for (auto first : {BpskDetectors::Smoothed, BpskDetectors::Loop}) {
        BpskDetectors detectors;
        detectors.setFirst(first);
        detectors.reset();
        std::mt19937 rng(6);
        std::normal_distribution<float> noise(0.0f, 1.0f);
        std::array<Complex, 4> before{}, after{};
        for (int k = 0; k < 400; ++k) {
            const Complex y(noise(rng), noise(rng));
            for (auto& z : before) z = Complex(noise(rng), noise(rng));
            for (auto& z : after) z = Complex(noise(rng), noise(rng));
            detectors.decide(noise(rng) * 0.5f, 0.0f, 0.0f, y, before.data(), after.data(), 4,
                             Complex(noise(rng), noise(rng)), true);
            QCOMPARE(detectors.chosen(), first);
        }
    }
}

QTEST_GUILESS_MAIN(TestModemDetectors)
#include "test_modem_detectors.moc"
