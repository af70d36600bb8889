// The Watterson HF channel simulator that the fading tests and benchmarks run on: its path
// gains (power, Rayleigh envelope, Doppler spread) and the two delayed paths on real audio.

#include <QTest>

#include <cmath>
#include <numbers>

#include "modem/FadingTap.h"
#include "modem/WattersonChannel.h"
#include "support/ModemSignals.h"

using namespace morvik::modem;

class TestModemChannel : public QObject {
    Q_OBJECT
private slots:
    void tapStatistics_data();
    void tapStatistics();
    void presetsAsNamed();
    void pathsArriveAtTheDelay();
    void fadedPowerMatchesInput();
    void seeded();
};

void TestModemChannel::tapStatistics_data() {
    QTest::addColumn<double>("spread");
    for (double s : {0.1, 0.5, 1.0, 10.0}) QTest::newRow(QByteArray::number(s) + " Hz") << s;
}

void TestModemChannel::tapStatistics() {
    QFETCH(double, spread);
    FadingTap tap(spread, 42);
    const size_t count = 400000;  // some 10000 independent fades at any spread
    std::vector<Complex> g(count);
    for (Complex& v : g) v = tap.next();
    double power = 0.0;
    size_t below01 = 0, below1 = 0;
    for (const Complex& v : g) {
        const double p = std::norm(v);
        power += p;
        below01 += p < 0.1;
        below1 += p < 1.0;
    }
    power /= count;
    QVERIFY2(std::abs(power - 1.0) < 0.05, qPrintable(QString::number(power)));
    // Rayleigh envelope: the power is exponentially distributed, P(p < x) = 1 - exp(-x/mean).
    const double f01 = double(below01) / count, f1 = double(below1) / count;
    QVERIFY2(std::abs(f01 - (1 - std::exp(-0.1 / power))) < 0.015,
             qPrintable(QString::number(f01)));
    QVERIFY2(std::abs(f1 - (1 - std::exp(-1.0 / power))) < 0.02, qPrintable(QString::number(f1)));
    // Gaussian Doppler spectrum of standard deviation s = spread/2: the autocorrelation is
    // exp(-2 pi^2 s^2 t^2). Read it where it should be one half.
    const double sigma = spread / 2;
    const double t = std::sqrt(std::log(2.0) / (2 * std::numbers::pi * std::numbers::pi)) / sigma;
    const size_t lag = static_cast<size_t>(std::lround(t * tap.rate()));
    std::complex<double> r{};
    for (size_t i = 0; i + lag < count; ++i) {
        r += std::complex<double>(g[i + lag] * std::conj(g[i]));
    }
    const double rho = std::abs(r) / (count - lag) / power;
    const double tau = lag / tap.rate();
    const double measured =
        2 * std::sqrt(-std::log(rho) / (2 * std::numbers::pi * std::numbers::pi * tau * tau));
    QVERIFY2(std::abs(measured / spread - 1) < 0.1, qPrintable(QString::number(measured)));
}

void TestModemChannel::presetsAsNamed() {
    const auto* moderate = WattersonChannel::preset("moderate");
    QVERIFY(moderate);
    QCOMPARE(moderate->delaySeconds, 1e-3);
    QCOMPARE(moderate->spreadHz, 0.5);
    QCOMPARE(WattersonChannel::preset("flutter")->spreadHz, 10.0);
    QCOMPARE(WattersonChannel::preset("nvis")->delaySeconds, 7e-3);
    QVERIFY(!WattersonChannel::preset("lunar"));
}

void TestModemChannel::pathsArriveAtTheDelay() {
    // A click comes out twice: at once and 7 ms (56 samples at 8000 Hz) later.
    const double rate = 8000;
    std::vector<float> click(4000, 0.0f);
    click[1000] = 1.0f;
    const auto out = WattersonChannel(rate, 7e-3, 0.1, 3).apply(click);
    double total = 0.0, near = 0.0, nearDirect = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double p = double(out[i]) * out[i];
        total += p;
        const bool direct = i >= 996 && i <= 1004, late = i >= 1052 && i <= 1060;
        near += (direct || late) ? p : 0.0;
        nearDirect += direct ? p : 0.0;
    }
    QVERIFY2(near > 0.95 * total, qPrintable(QString::number(near / total)));
    QVERIFY(nearDirect > 0.02 * total && nearDirect < 0.98 * total);  // both paths are there
}

void TestModemChannel::fadedPowerMatchesInput() {
    // Over many fades the output keeps the input's power; any one stretch fades deeply.
    const double rate = 8000;
    std::vector<float> tone(static_cast<size_t>(rate * 60));
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(2 * M_PI * 1000 * i / rate);
    const auto out = WattersonChannel(rate, *WattersonChannel::preset("flutter"), 9).apply(tone);
    const double ratio = modemsignals::meanPower(out) / modemsignals::meanPower(tone);
    QVERIFY2(std::abs(ratio - 1) < 0.05, qPrintable(QString::number(ratio)));
    double weakest = 1e9;
    for (size_t i = 0; i + 80 <= out.size(); i += 80) {
        weakest =
            std::min(weakest, modemsignals::meanPower({out.begin() + i, out.begin() + i + 80}));
    }
    QVERIFY(weakest < 0.01 * modemsignals::meanPower(tone));
}

void TestModemChannel::seeded() {
    std::vector<float> in(8000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.7 * i);
    const auto& poor = *WattersonChannel::preset("poor");
    const auto a = WattersonChannel(8000, poor, 1).apply(in);
    QVERIFY(a == WattersonChannel(8000, poor, 1).apply(in));
    QVERIFY(a != WattersonChannel(8000, poor, 2).apply(in));
}

QTEST_GUILESS_MAIN(TestModemChannel)
#include "test_modem_channel.moc"
