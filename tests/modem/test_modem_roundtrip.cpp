// Text through the real modulator and demodulator: every mode and sound-card rate, noise,
// sideband, AFC, squelch, and the transmitter's control behaviour.

#include <QTest>

#include "ModemTestSupport.h"

using namespace modemtest;

// Lets the Mode enum be used as a QTest data column and read back with QFETCH. The data functions
// below call addColumn<Mode>, which needs this declaration.
Q_DECLARE_METATYPE(morvik::modem::Mode)

namespace {
// A single message shared by most tests, with mixed case, digits, punctuation and a line break. It
// is 51 characters long: 21 before the newline, the newline itself, and 29 after.
const std::string kText = "CQ CQ de DL2XYZ pse k\nNAME Karl QTH Hamburg 599 73!";
}

class TestModemRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void cleanRoundTrip_data();
    void cleanRoundTrip();
    void noisyRoundTrip_data();
    void noisyRoundTrip();
    void everyByteValueOverTheAir();
    void lowerSidebandNeedsLowerSidebandDecoder();
    void afcPullsInSevenHertz_data();
    void afcPullsInSevenHertz();
    void afcFollowsDrift_data();
    void afcFollowsDrift();
    void afcHeldByParametersOrSwitch_data();
    void afcHeldByParametersOrSwitch();
    void retuneMovesToAnotherSignal();
    void newTransmissionAfterACutOff();
    void squelchMutesNoise();
    void charactersQueuedWhileSendingGoOutInOrder();
    void clearBufferDropsUnsentText();
    void abortSilencesWithinMilliseconds();
    void tuneIsASteadyCarrierUntilStopped();
};

void TestModemRoundTrip::cleanRoundTrip_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("frequency");
    // Four rates times four modes gives 16 rows. The rate is appended to each row name so every
    // name stays unique.
    for (double rate : {8000.0, 11025.0, 44100.0, 48000.0}) {
        const QByteArray r = QByteArray::number(rate);
        QTest::newRow("bpsk31 " + r) << Mode::Bpsk31 << rate << 1500.0;
        QTest::newRow("qpsk31usb " + r) << Mode::QpskUsb << rate << 900.0;
        QTest::newRow("qpsk31lsb " + r) << Mode::QpskLsb << rate << 2100.0;
        QTest::newRow("psk63 " + r) << Mode::Psk63 << rate << 1200.0;
    }
}

void TestModemRoundTrip::cleanRoundTrip() {
    QFETCH(Mode, mode);
    QFETCH(double, rate);
    QFETCH(double, frequency);
    // Same mode, frequency and rate on both ends, with exact equality, so any dropped or extra
    // character fails the row.
    const auto audio = transmit(kText, mode, frequency, rate);
    QCOMPARE(QString::fromStdString(receive(audio, mode, frequency, rate).text),
             QString::fromStdString(kText));
}

void TestModemRoundTrip::noisyRoundTrip_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<double>("snrDb");
    // Modest SNRs (in 2500 Hz) where each mode copies reliably.
    QTest::newRow("bpsk31 -6 dB") << Mode::Bpsk31 << -6.0;
    QTest::newRow("qpsk31usb -5 dB") << Mode::QpskUsb << -5.0;
    QTest::newRow("qpsk31lsb -5 dB") << Mode::QpskLsb << -5.0;
    QTest::newRow("psk63 -3 dB") << Mode::Psk63 << -3.0;
}

void TestModemRoundTrip::noisyRoundTrip() {
    QFETCH(Mode, mode);
    QFETCH(double, snrDb);
    const double rate = 8000;
    const auto audio = withNoise(transmit(kText, mode, 1000, rate), snrDb, rate);
    // AFC is on and the squelch is 25. One edit against kText is tolerated.
    const auto got = receive(audio, mode, 1000, rate, true, 25).text;
    QVERIFY2(editDistance(got, kText) <= 1, got.c_str());
}

void TestModemRoundTrip::everyByteValueOverTheAir() {
    // 18 included: the CW identification request is no character.
    std::string all;
    // Builds the bytes 0 to 255 in order. The NUL byte and the values above 127 stay in the
    // std::string, and the comparison below checks all 256 of them.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const auto audio = transmit(all, Mode::Psk63, 1000, 8000);
    QCOMPARE(receive(audio, Mode::Psk63, 1000, 8000).text, all);
}

void TestModemRoundTrip::lowerSidebandNeedsLowerSidebandDecoder() {
    const auto audio = transmit(kText, Mode::QpskLsb, 1000, 8000);
    QCOMPARE(receive(audio, Mode::QpskLsb, 1000, 8000).text, kText);
    // Decoded with the wrong sideband, the text must differ from kText by more than 25 edits (51 /
    // 2 in integer division).
    QVERIFY(editDistance(receive(audio, Mode::QpskUsb, 1000, 8000).text, kText) > kText.size() / 2);
}

void TestModemRoundTrip::afcPullsInSevenHertz_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("snrDb");
    QTest::newRow("bpsk31 +7") << Mode::Bpsk31 << 7.0 << 0.0;
    QTest::newRow("bpsk31 -7") << Mode::Bpsk31 << -7.0 << 0.0;
    QTest::newRow("psk63 +7") << Mode::Psk63 << 7.0 << 0.0;
    QTest::newRow("qpsk31usb -7") << Mode::QpskUsb << -7.0 << 0.0;
    // Weak QPSK: its fourth-power spectrum alone finds the carrier only after the key-up
    // reversals, losing the first words.
    QTest::newRow("qpsk31usb +7 -9 dB") << Mode::QpskUsb << 7.0 << -9.0;
    QTest::newRow("qpsk31lsb -7 -9 dB") << Mode::QpskLsb << -7.0 << -9.0;
}

void TestModemRoundTrip::afcPullsInSevenHertz() {
    QFETCH(Mode, mode);
    QFETCH(double, offset);
    QFETCH(double, snrDb);
    const double rate = 8000;
    const auto signal = transmit(kText, mode, 1000 + offset, rate);
    // At most two characters lost at the start (on average over a few noise seeds when weak),
    // none later.
    const unsigned seeds = snrDb < 0.0 ? 4 : 1;
    size_t errors = 0;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        const auto r =
            receive(withNoise(signal, snrDb, rate, 0.5, seed), mode, 1000, rate, true, 25);
        errors += editDistance(r.text, kText);
        // Checked per seed: for the +7 row the receiver must finish between 1006 and 1008 Hz,
        // starting from 1000.
        QVERIFY2(std::abs(r.finalFrequency - (1000 + offset)) < 1.0,
                 qPrintable(QString::number(r.finalFrequency)));
    }
    QVERIFY2(errors <= 2 * seeds, qPrintable(QString::number(errors)));
}

void TestModemRoundTrip::afcFollowsDrift_data() {
    QTest::addColumn<double>("hzPerSecond");
    QTest::newRow("up 0.3 Hz/s") << 0.3;
    QTest::newRow("down 0.2 Hz/s") << -0.2;
}

void TestModemRoundTrip::afcFollowsDrift() {
    // A transmitter warming up: its frequency moves steadily through a long transmission.
    QFETCH(double, hzPerSecond);
    const double rate = 8000;
    std::string text;
    // Five copies of kText, each followed by a newline, give 260 characters, which makes the
    // transmission long enough to drift.
    for (int i = 0; i < 5; ++i) text += kText + "\n";
    const auto audio = transmitDrifting(text, Mode::Bpsk31, 1000, hzPerSecond, rate);
    const double seconds = audio.size() / rate;
    // The duration comes from the sample count. At 0.3 Hz/s the check needs more than about 26.7 s
    // of audio, and at -0.2 Hz/s more than 40 s.
    QVERIFY(std::abs(hzPerSecond * seconds) > 8);  // well beyond the carrier loop's own range
    const auto r = receive(withNoise(audio, -3.0, rate, 0.5), Mode::Bpsk31, 1000, rate, true, 25);
    QVERIFY2(editDistance(r.text, text) <= 2, r.text.c_str());
}

void TestModemRoundTrip::afcHeldByParametersOrSwitch_data() {
    QTest::addColumn<bool>("afc");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // AFC can be held in two ways: by the switch, with A and B nonzero, or by A = B = 0 with the
    // switch on.
    QTest::newRow("switched off") << false << 45 << 50;
    QTest::newRow("typed frequency: A=0 B=0") << true << 0 << 0;
}

void TestModemRoundTrip::afcHeldByParametersOrSwitch() {
    QFETCH(bool, afc);
    QFETCH(int, a);
    QFETCH(int, b);
    // The signal sits 5 Hz above the channel, and the squelch is 0. The exact comparison with
    // 1000.0 fails on any movement, however small.
    const auto audio = transmit(kText, Mode::Bpsk31, 1005, 8000);
    const auto r = receive(audio, Mode::Bpsk31, 1000, 8000, afc, 0, a, b);
    QCOMPARE(r.finalFrequency, 1000.0);
}

void TestModemRoundTrip::retuneMovesToAnotherSignal() {
    // Two stations at once; the channel first sits on one, then is clicked near the other.
    const double rate = 8000;
    const std::string first = "first station first station first station first station";
    std::string second;
    for (int i = 0; i < 8; ++i) second += "the other one ";
    const auto a = transmit(first, Mode::Bpsk31, 800, rate);
    const auto b = transmit(second, Mode::Bpsk31, 1604, rate);
    // The mix is as long as the longer transmission. Past its end, the shorter one contributes
    // zeros.
    std::vector<float> audio(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < audio.size(); ++i) {
        audio[i] = (i < a.size() ? a[i] : 0.0f) + (i < b.size() ? b[i] : 0.0f);
    }
    Demodulator demod(rate);
    demod.setFrequency(800);
    demod.setSquelch(25);
    std::string text;
    demod.onChar = [&text](int c) { text.push_back(static_cast<char>(c)); };
    // Integer arithmetic: 90% of the first station's sample count. The decoder is retuned before
    // the first station ends.
    const size_t half = a.size() * 9 / 10;  // most of the first station's text
    demod.process(audio.data(), half);
    QVERIFY2(text.find("first station") != std::string::npos, text.c_str());
    // The second station is 804 Hz away, so none of its text may appear while the channel sits on
    // 800.
    QVERIFY(text.find("other") == std::string::npos);
    // Cleared so the checks after retuning see only text decoded at the new frequency.
    text.clear();
    demod.setFrequency(1600);
    demod.process(audio.data() + half, audio.size() - half);
    QVERIFY2(text.find("the other one the other one") != std::string::npos, text.c_str());
    QVERIFY(text.find("station") == std::string::npos);
    // The click lands at 1600, so the receiver itself has to pull the remaining 4 Hz to finish
    // within 0.5 Hz of 1604.
    QVERIFY(std::abs(demod.frequency() - 1604) < 0.5);
}

void TestModemRoundTrip::newTransmissionAfterACutOff() {
    // A transmission aborted mid-text, a second of silence, and a short one: its symbols may
    // fall anywhere against the first one's, and the receiver, which held still through the
    // silence, takes up the new timing. Several cut-off points, so some land half a symbol off.
    const double rate = 8000;
    // Each step aborts one 160-sample block later and adds 37 more samples of silence. Neither
    // amount is a multiple of the 256-sample BPSK31 symbol at 8000 Hz (8000 / 31.25), so the new
    // transmission's timing lands at many phases. For cut 0 the abort comes at 12000 samples,
    // followed by 6400 samples of silence.
    for (int cut = 0; cut < 40; ++cut) {
        Modulator first(rate);
        first.setFrequency(1000);
        first.setLevel(0.5);
        first.queueText("a long text that is still going out when the abort comes");
        first.start(Mode::Bpsk31);
        std::vector<float> audio;
        appendBlocks(first, audio, 160, 75 + cut);
        first.abort();
        audio.insert(audio.end(), 6400 + 37 * cut, 0.0f);
        const auto second = transmit("ok", Mode::Bpsk31, 1000, rate);
        audio.insert(audio.end(), second.begin(), second.end());
        const std::string got = receive(audio, Mode::Bpsk31, 1000, rate, true, 25).text;
        // Only the last two decoded characters must be "ok". Whatever was decoded of the aborted
        // text before them is allowed.
        QVERIFY2(got.size() >= 2 && got.substr(got.size() - 2) == "ok", got.c_str());
    }
}

void TestModemRoundTrip::squelchMutesNoise() {
    const double rate = 8000;
    // Twenty seconds of Gaussian noise with a fixed seed, so every run decodes the same samples.
    std::vector<float> noise(static_cast<size_t>(rate * 20));
    std::mt19937 rng(5);
    std::normal_distribution<float> gauss(0.0f, 0.1f);
    for (float& v : noise) v = gauss(rng);
    // The same noise is decoded twice. Characters at squelch 0 show that the silence at squelch 25
    // comes from the gate.
    for (int squelch : {0, 25}) {
        const auto r = receive(noise, Mode::Bpsk31, 1000, rate, true, squelch);
        if (squelch == 0) {
            QVERIFY(!r.text.empty());  // the decoder does see noise as characters
        } else {
            QCOMPARE(QString::fromStdString(r.text), QString());
            QVERIFY2(r.maxLevel < 25, qPrintable(QString::number(r.maxLevel)));
        }
    }
    // The same noise with a signal at -10 dB lifts the level above the threshold.
    const auto audio = withNoise(transmit(kText, Mode::Bpsk31, 1000, rate), -10.0, rate);
    const auto r = receive(audio, Mode::Bpsk31, 1000, rate, true, 25);
    // Against the noise-only run, where the level stayed below 25, the signal must push the level
    // above that threshold.
    QVERIFY2(r.maxLevel > 25, qPrintable(QString::number(r.maxLevel)));
    QVERIFY2(editDistance(r.text, kText) <= 2, r.text.c_str());
}

void TestModemRoundTrip::charactersQueuedWhileSendingGoOutInOrder() {
    const double rate = 8000;
    Modulator mod(rate);
    mod.setFrequency(1000);
    std::string echoed;
    // Records each character as the modulator reports it sent, so send order can be checked
    // alongside the decoded order.
    mod.onCharSent = [&echoed](int c) { echoed.push_back(static_cast<char>(c)); };
    mod.queueText("first ");
    mod.start(Mode::Bpsk31);
    std::vector<float> audio;
    // Forty blocks of 400 samples is 2 s. The modulator is still sending when "second" is queued.
    appendBlocks(mod, audio, 400, 40);  // 50 ms blocks
    QVERIFY(mod.isActive());
    mod.queueText("second");
    // The stop is requested after the new text is queued. The checks below expect all of it to go
    // out before the modulator goes idle.
    mod.requestStop();
    appendUntilIdle(mod, audio, 400, rate * 60);
    QVERIFY(!mod.isActive());
    QCOMPARE(mod.pendingCount(), size_t(0));
    QCOMPARE(echoed, std::string("first second"));
    QCOMPARE(receive(audio, Mode::Bpsk31, 1000, rate).text, std::string("first second"));
}

void TestModemRoundTrip::clearBufferDropsUnsentText() {
    Modulator mod(8000);
    mod.queueText("never sent");
    // Counts queued characters before any start: "never sent" is 10 characters.
    QCOMPARE(mod.pendingCount(), size_t(10));
    mod.clearBuffer();
    QCOMPARE(mod.pendingCount(), size_t(0));
    mod.queueText("ok");
    mod.start(Mode::Bpsk31);
    mod.requestStop();
    std::vector<float> audio;
    appendUntilIdle(mod, audio, 800, 8000 * 60);
    QVERIFY(!mod.isActive());
    QCOMPARE(receive(audio, Mode::Bpsk31, 1000, 8000).text, std::string("ok"));
}

void TestModemRoundTrip::abortSilencesWithinMilliseconds() {
    const double rate = 48000;
    Modulator mod(rate);
    mod.setFrequency(1500);
    mod.setLevel(1.0);
    mod.queueText("a long text that will never finish going out");
    mod.start(Mode::Bpsk31);
    std::vector<float> block(4800);
    // Twenty blocks of 4800 samples at 48000 Hz is 2 s of transmission before the abort.
    for (int i = 0; i < 20; ++i) mod.generate(block.data(), block.size());
    mod.abort();
    mod.generate(block.data(), block.size());  // 100 ms
    // At 48000 Hz, five milliseconds is 240 samples. The fade must fit inside them, and the rest
    // of the 100 ms block must be exactly zero.
    const size_t fiveMs = static_cast<size_t>(0.005 * rate);
    float before = 0.0f, after = 0.0f;
    for (size_t i = 0; i < block.size(); ++i) {
        (i < fiveMs ? before : after) = std::max(i < fiveMs ? before : after, std::abs(block[i]));
    }
    QCOMPARE(after, 0.0f);
    QVERIFY(before > 0.0f);
    // No click: the fade never steps by more than the carrier itself moves per sample.
    for (size_t i = 1; i < fiveMs; ++i) {
        // At level 1.0, a 1500 Hz sine moves at most 2π·1500/48000 ≈ 0.196 per sample. The 1e-3
        // slack covers rounding.
        QVERIFY(std::abs(block[i] - block[i - 1]) < 2 * M_PI * 1500 / rate + 1e-3);
    }
    QVERIFY(!mod.isActive());
}

void TestModemRoundTrip::tuneIsASteadyCarrierUntilStopped() {
    const double rate = 8000;
    Modulator mod(rate);
    mod.setFrequency(1000);
    mod.setLevel(0.5);
    mod.start(Mode::Tune);
    std::vector<float> block(8000);
    // The first second is discarded so the checks below see only the steady carrier.
    mod.generate(block.data(), block.size());  // rise
    for (int second = 0; second < 3; ++second) {
        mod.generate(block.data(), block.size());
        const float peak = *std::max_element(block.begin(), block.end());
        QVERIFY(std::abs(peak - 0.5f) < 0.01f);
        // A sine of amplitude 0.5 has mean power 0.5² / 2 = 0.125. Ripple in the amplitude would
        // move it outside ±0.002.
        QVERIFY(std::abs(meanPower(block) - 0.125) < 0.002);  // constant amplitude
        QVERIFY(mod.isActive());
    }
    mod.requestStop();
    // After the stop request, up to three more one-second blocks are allowed for the modulator to
    // finish.
    for (int i = 0; i < 3 && mod.isActive(); ++i) mod.generate(block.data(), block.size());
    QVERIFY(!mod.isActive());
}

QTEST_GUILESS_MAIN(TestModemRoundTrip)
#include "test_modem_roundtrip.moc"
