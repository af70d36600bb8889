// What the meters and the display read: IMD, signal level, spectrum; and the CW identification
// timing of the transmitter.

#include <QTest>

#include "ModemTestSupport.h"
#include "modem/ImdMeter.h"
#include "modem/Spectrum.h"

using namespace modemtest;

Q_DECLARE_METATYPE(morvik::modem::Mode)

namespace {

// Idle reversals (no text) for `seconds`, then cut off.
std::vector<float> idleSignal(double rate, double frequency, double amplitude, double seconds,
                              Mode mode = Mode::Bpsk31) {
    Modulator mod(rate);
    mod.setFrequency(frequency);
    mod.setLevel(amplitude);
    mod.start(mode);
    std::vector<float> out(static_cast<size_t>(rate * seconds));
    mod.generate(out.data(), out.size());
    return out;
}

struct Segment {
    bool on;
    double ms;
};

// Key-down and key-up stretches of a keyed carrier, from a short-window peak envelope.
std::vector<Segment> keying(const std::vector<float>& audio, size_t from, double rate) {
    const size_t window = static_cast<size_t>(rate / 500);  // 2 ms: a few carrier cycles
    std::vector<Segment> segments;
    bool on = false;
    size_t start = from;
    for (size_t i = from; i + window < audio.size(); i += window / 2) {
        float peak = 0.0f;
        for (size_t k = i; k < i + window; ++k) peak = std::max(peak, std::abs(audio[k]));
        const bool now = peak > 0.25f;
        if (now != on) {
            if (i > from)
                segments.push_back({on, (i - start) * 1000.0 / rate});
            on = now;
            start = i;
        }
    }
    return segments;
}

}  // namespace

class TestModemMeasurements : public QObject {
    Q_OBJECT
private slots:
    void imdOfCleanIdleIsLow();
    void imdOfThirdOrderDistortion_data();
    void imdOfThirdOrderDistortion();
    void noImdReadingInNoise();
    void imdMeterOnTwoTones_data();
    void imdMeterOnTwoTones();
    void cwIdentificationTiming_data();
    void cwIdentificationTiming();
    void tuneWithCwidEndsInMorse();
    void transmitSpectrumIsNarrow();
    void spectrumScaleAndResolution_data();
    void spectrumScaleAndResolution();
    void channelValueTracksQuality();
};

void TestModemMeasurements::imdOfCleanIdleIsLow() {
    const auto audio = idleSignal(8000, 1000, 0.5, 4.0);
    const auto r = receive(audio, Mode::Bpsk31, 1000, 8000);
    QVERIFY(r.imd.size() >= 3);
    // A perfect idle signal reads at the floor, not at a meaningless -150 dB.
    for (int db : r.imd) QCOMPARE(db, Demodulator::kImdFloorDb);
}

void TestModemMeasurements::imdOfThirdOrderDistortion_data() {
    QTest::addColumn<double>("k");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<double>("rate");
    QTest::newRow("compression") << -1.5 << Mode::Bpsk31 << 11025.0;
    QTest::newRow("mild expansion") << 1.0 << Mode::Bpsk31 << 8000.0;
    QTest::newRow("strong expansion") << 3.0 << Mode::Bpsk31 << 48000.0;
    QTest::newRow("psk63 compression") << -1.5 << Mode::Psk63 << 8000.0;
    QTest::newRow("qpsk idle") << 1.0 << Mode::QpskUsb << 8000.0;
}

void TestModemMeasurements::imdOfThirdOrderDistortion() {
    // y = x + k x^3 on two equal tones of amplitude a: the third-order products have amplitude
    // 3/4 k a^3, the fundamentals a + 9/4 k a^3.
    QFETCH(double, k);
    QFETCH(Mode, mode);
    QFETCH(double, rate);
    const double amplitude = 0.5, a = amplitude / 2;
    auto audio = idleSignal(rate, 1500, amplitude, 4.0, mode);
    for (float& x : audio) x = static_cast<float>(x + k * x * x * x);
    const double expected =
        20 * std::log10(std::abs(0.75 * k * a * a * a) / std::abs(a + 2.25 * k * a * a * a));
    const auto r = receive(audio, mode, 1500, rate);
    QVERIFY(r.imd.size() >= 3);
    for (int db : r.imd) {
        QVERIFY2(std::abs(db - expected) <= 1.5,
                 qPrintable(QString("%1 dB, expected %2").arg(db).arg(expected)));
    }
}

void TestModemMeasurements::imdMeterOnTwoTones_data() {
    QTest::addColumn<double>("productsDb");  // third-order products against the two tones
    QTest::addColumn<double>("offsetHz");    // carrier away from the samples' zero
    QTest::newRow("-25 dB") << -25.0 << 0.0;
    QTest::newRow("-38 dB, 3 Hz off") << -38.0 << 3.0;
    QTest::newRow("none: the floor") << -200.0 << 0.0;
}

void TestModemMeasurements::imdMeterOnTwoTones() {
    // Idle reversals are two tones half the symbol rate either side of the carrier.
    QFETCH(double, productsDb);
    QFETCH(double, offsetHz);
    const double rate = 500, baud = 31.25;
    ImdMeter meter;
    meter.configure(rate, baud);
    const double product = std::pow(10.0, productsDb / 20.0);
    std::vector<int> readings;
    for (int i = 0; i < 64 * 16; ++i) {
        const double t = i / rate;
        auto tone = [&](double hz, double a) {
            return std::polar(static_cast<float>(a),
                              static_cast<float>(2 * M_PI * (hz + offsetHz) * t));
        };
        meter.push(tone(baud / 2, 1) + tone(-baud / 2, 1) + tone(1.5 * baud, product) +
                   tone(-1.5 * baud, product));
        int db = 0;
        if ((i + 1) % 16 == 0 && meter.symbol(true, offsetHz, db))
            readings.push_back(db);
    }
    QVERIFY(readings.size() >= 3);
    for (int db : readings) {
        QVERIFY2(std::abs(db - std::max(productsDb, double(ImdMeter::kFloorDb))) <= 1,
                 qPrintable(QString::number(db)));
    }
    // No reading until the reversals have lasted long enough, none once they stop.
    ImdMeter idle;
    idle.configure(rate, baud);
    int db = 0;
    for (int s = 0; s < 40; ++s) QVERIFY(!idle.symbol(s % 5 != 0, 0.0, db));
}

void TestModemMeasurements::noImdReadingInNoise() {
    const auto audio = withNoise(idleSignal(8000, 1000, 0.5, 6.0), -5.0, 8000);
    QVERIFY(receive(audio, Mode::Bpsk31, 1000, 8000).imd.empty());
}

void TestModemMeasurements::cwIdentificationTiming_data() {
    QTest::addColumn<int>("wpm");
    QTest::addColumn<double>("rate");
    QTest::newRow("20 wpm 8000") << 20 << 8000.0;
    QTest::newRow("30 wpm 48000") << 30 << 48000.0;
}

void TestModemMeasurements::cwIdentificationTiming() {
    QFETCH(int, wpm);
    QFETCH(double, rate);
    Modulator mod(rate);
    mod.setFrequency(1200);
    mod.setLevel(1.0);
    mod.setCwidCall("TEST");
    mod.setCwidWpm(wpm);
    mod.queueText("de TEST");
    mod.queueCwid();
    mod.start(Mode::Bpsk31);
    mod.requestStop();
    std::vector<float> audio;
    appendUntilIdle(mod, audio, 1024, rate * 60);
    QVERIFY(!mod.isActive());
    // The PSK part decodes without the id character; the Morse follows it (a PSK decoder
    // without squelch may print a little of the keyed carrier as noise).
    const QString text = QString::fromStdString(receive(audio, Mode::Bpsk31, 1200, rate).text);
    QVERIFY2(text.startsWith("de TEST"), qPrintable(text));
    const auto segments = keying(audio, 0, rate);
    // The last on-segments are T E S T: dash, dot, dot dot dot, dash.
    std::vector<double> on;
    for (const auto& s : segments)
        if (s.on)
            on.push_back(s.ms);
    QVERIFY(on.size() >= 6);
    const std::vector<double> tail(on.end() - 6, on.end());
    const double dot = 1200.0 / wpm;
    const std::vector<double> expected = {3 * dot, dot, dot, dot, dot, 3 * dot};
    for (size_t i = 0; i < 6; ++i) {
        QVERIFY2(
            std::abs(tail[i] - expected[i]) < 6.0,
            qPrintable(
                QString("element %1: %2 ms, expected %3").arg(i).arg(tail[i]).arg(expected[i])));
    }
    // Letter gap (T-E) is three dots, element gap (within S) one dot.
    std::vector<double> off;
    for (const auto& s : segments)
        if (!s.on)
            off.push_back(s.ms);
    QVERIFY(std::abs(off[off.size() - 1] - 3 * dot) < 6.0);  // S-T
    QVERIFY(std::abs(off[off.size() - 2] - dot) < 6.0);      // within S
    // The Morse is on the transmit frequency: count zero crossings over the last dash.
    size_t end = audio.size();
    while (end > 0 && std::abs(audio[end - 1]) < 1e-6f) --end;
    const size_t span = static_cast<size_t>(0.1 * dot * 3 * rate / 1000.0 * 5);
    int crossings = 0;
    for (size_t i = end - span; i < end - span / 5; ++i) {
        if ((audio[i - 1] < 0) != (audio[i] < 0))
            ++crossings;
    }
    const double hz = crossings / 2.0 / ((span - span / 5) / rate);
    QVERIFY2(std::abs(hz - 1200) < 30, qPrintable(QString::number(hz)));
}

void TestModemMeasurements::tuneWithCwidEndsInMorse() {
    const double rate = 8000;
    Modulator mod(rate);
    mod.setFrequency(800);
    mod.setLevel(1.0);
    mod.setCwidCall("E E");
    mod.setCwidWpm(20);
    mod.start(Mode::TuneCwid);
    std::vector<float> audio;
    appendBlocks(mod, audio, 800, 20);
    mod.requestStop();
    appendUntilIdle(mod, audio, 800, rate * 30);
    QVERIFY(!mod.isActive());
    std::vector<Segment> segments = keying(audio, 0, rate);
    std::vector<double> on, off;
    for (const auto& s : segments) (s.on ? on : off).push_back(s.ms);
    // Carrier, then two dots with a word gap (7 dots) between them.
    QCOMPARE(on.size(), size_t(3));
    QVERIFY(on[0] > 1900);
    QVERIFY(std::abs(on[1] - 60) < 6 && std::abs(on[2] - 60) < 6);
    QVERIFY(std::abs(off.back() - 420) < 6);
}

void TestModemMeasurements::transmitSpectrumIsNarrow() {
    // Average power spectrum of a text transmission: 100 Hz out, at least 40 dB down.
    const double rate = 8000;
    std::string text;
    for (int i = 0; i < 6; ++i) text += "the quick brown fox jumps over the lazy dog 0123456789 ";
    const auto audio = transmit(text, Mode::Bpsk31, 1000, rate, 1.0);
    Spectrum spectrum(rate);
    std::vector<double> sum(spectrum.binCount(), 0.0);
    spectrum.onFrame = [&sum](const std::vector<float>& db) {
        for (size_t k = 0; k < db.size(); ++k) sum[k] += std::pow(10.0, db[k] / 10.0);
    };
    spectrum.process(audio.data() + static_cast<size_t>(rate * 1.5),
                     audio.size() - static_cast<size_t>(rate * 3));
    auto at = [&](double hz) {
        return sum[static_cast<size_t>(std::lround(hz / spectrum.binHz()))];
    };
    const double carrier = std::max({at(1000 - 15.6), at(1000), at(1000 + 15.6)});
    for (double off : {-100.0, 100.0}) {
        QVERIFY2(10 * std::log10(at(1000 + off) / carrier) < -40,
                 qPrintable(QString::number(10 * std::log10(at(1000 + off) / carrier))));
    }
}

void TestModemMeasurements::spectrumScaleAndResolution_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("8000") << 8000.0;
    QTest::newRow("11025") << 11025.0;
    QTest::newRow("48000") << 48000.0;
}

void TestModemMeasurements::spectrumScaleAndResolution() {
    QFETCH(double, rate);
    Spectrum spectrum(rate);
    QVERIFY(spectrum.binHz() >= 2.0 && spectrum.binHz() <= 5.4);
    // Two tones 40 Hz apart at -6 dBFS each (amplitude 0.5): both read about -6 dB, with a
    // clear dip between them.
    std::vector<float> audio(spectrum.fftSize() * 3);
    for (size_t i = 0; i < audio.size(); ++i) {
        audio[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000 * i / rate) +
                                      0.5 * std::sin(2 * M_PI * 1040 * i / rate));
    }
    spectrum.process(audio.data(), audio.size());
    QVERIFY(spectrum.frameCount() >= 4);
    const auto& db = spectrum.latest();
    auto peakNear = [&](double hz) {
        const long k = std::lround(hz / spectrum.binHz());
        return std::max({db[k - 1], db[k], db[k + 1]});
    };
    QVERIFY2(std::abs(peakNear(1000) + 6.02) < 1.6, qPrintable(QString::number(peakNear(1000))));
    QVERIFY(std::abs(peakNear(1040) + 6.02) < 1.6);
    QVERIFY(db[std::lround(1020 / spectrum.binHz())] < peakNear(1000) - 20);
    QVERIFY(db[std::lround(2500 / spectrum.binHz())] < -100);
}

void TestModemMeasurements::channelValueTracksQuality() {
    const double rate = 8000;
    const auto clean = transmit("channel value", Mode::Bpsk31, 1000, rate);
    Demodulator demod(rate);
    demod.setFrequency(1000);
    demod.process(clean.data(), clean.size() * 3 / 4);
    QVERIFY2(demod.channelValue() > 90, qPrintable(QString::number(demod.channelValue())));
    QVERIFY(demod.signalLevel() > 80);
    std::vector<float> noise(static_cast<size_t>(rate * 10));
    std::mt19937 rng(9);
    std::normal_distribution<float> gauss(0.0f, 0.1f);
    for (float& v : noise) v = gauss(rng);
    demod.process(noise.data(), noise.size());
    QVERIFY2(demod.channelValue() < 50, qPrintable(QString::number(demod.channelValue())));
    QVERIFY(demod.signalLevel() < 25);
}

QTEST_GUILESS_MAIN(TestModemMeasurements)
#include "test_modem_measurements.moc"
