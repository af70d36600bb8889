// The engine in test mode: what is transmitted is decoded by its own receivers, at every
// mode, with the meters, IMD and transmit control the operating window relies on. The engine
// runs on a manual clock: every count here is in sound time, whatever the machine's load.
#include <QSignalSpy>
#include <QTest>

#include "EngineStation.h"
#include "radio/engine/AudioConsumer.h"

using namespace engine_test;

// Test mode normally mixes the captured input in; these tests run it on silence (an input
// index that does not exist) so that sound played by other tests cannot reach them.
constexpr int kNoCapture = 99;

class TestRadioLoopback : public QObject {
    Q_OBJECT
private slots:
    void loopbackDecodesEveryMode_data();
    void loopbackDecodesEveryMode();
    void abortEndsAtOnceAndClearsNothingQueuedLater();
    void textTypedInReceiveWaitsForTheNextStart();
    void carrierKeepsItsFrequencyForTheWholeTransmission();
    void textBeyondLatin1GoesOutAsItsClosestForm();
    void transmitBufferTakesMoreThanSixteenThousandCharacters();
    void anAddedConsumerHearsTheReceiveAudio();
};

void TestRadioLoopback::loopbackDecodesEveryMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("BPSK31") << 0;
    QTest::newRow("QPSK31 USB") << 1;
    QTest::newRow("QPSK31 LSB") << 2;
    QTest::newRow("PSK63") << 8;
}

void TestRadioLoopback::loopbackDecodesEveryMode() {
    QFETCH(int, mode);
    Station s(mode);
    s.manualClock();
    QSignalSpy notices(&s.engine, &WinPSKX::transmitNotice);
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    QVERIFY(s.engine.soundcardRunning());
    s.run(300);
    QVERIFY(s.transmit("de dl1xyz k", 10000));
    s.engine.StopSoundcard();
    QVERIFY2(s.decoded[1].contains("dl1xyz k"), qPrintable("channel 0 read: " + s.decoded[1]));
    QVERIFY2(s.decoded[2].contains("dl1xyz k"), qPrintable("channel 1 read: " + s.decoded[2]));
    QVERIFY(s.decoded[0].isEmpty());  // no echo in test mode: the receivers show the text
    QVERIFY(s.ticks >= 8);            // about four a second
    QVERIFY2(s.bestLevel > 25, qPrintable(QString::number(s.bestLevel)));
    QVERIFY2(s.bestQuality > 60, qPrintable(QString::number(s.bestQuality)));
    if (mode == 0 || mode == 8)
        QVERIFY2(!s.imd.isEmpty(), "no IMD on the idle preamble");
    for (int value : s.imd) QVERIFY(value < -10);
    QVERIFY(notices.count() >= 2);  // keyed and ended
    QVERIFY(!s.engine.pttKeyed());  // test mode never keys
}

void TestRadioLoopback::abortEndsAtOnceAndClearsNothingQueuedLater() {
    Station s(0);
    s.manualClock();
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    for (QChar c : QString("a long text that is still going out when the abort comes"))
        s.engine.SendChar(c.unicode());
    s.engine.StartTransmit(0);
    QCOMPARE(s.engine.IsTransmitting(), 1);  // at once, before the engine's thread saw it
    s.run(1500);
    QCOMPARE(s.engine.IsTransmitting(), 1);
    s.engine.AbortTransmit();
    s.engine.ClearTransmitBuffer();
    s.run(100);  // the fade takes a few milliseconds of sound
    QCOMPARE(s.engine.IsTransmitting(), 0);
    const QString before = s.decoded[1];
    s.run(800);
    QVERIFY(!s.decoded[1].contains("abort comes"));
    // A new transmission after the abort works and carries none of the dropped text.
    QVERIFY(s.transmit("ok", 8000));
    QVERIFY2(s.decoded[1].mid(before.size()).contains("ok"), qPrintable(s.decoded[1]));
    QVERIFY(!s.decoded[1].contains("abort comes"));
}

void TestRadioLoopback::textTypedInReceiveWaitsForTheNextStart() {
    Station s(0);
    s.manualClock();
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    for (QChar c : QString("typed early")) s.engine.SendChar(c.unicode());
    s.run(600);
    QVERIFY(s.decoded[1].isEmpty());
    QCOMPARE(s.engine.IsTransmitting(), 0);
    QVERIFY(s.transmit("", 8000));  // the start/stop pair alone sends what was typed
    QVERIFY2(s.decoded[1].contains("typed early"), qPrintable(s.decoded[1]));
}

void TestRadioLoopback::carrierKeepsItsFrequencyForTheWholeTransmission() {
    // The window adds the split at key-down and its status tick writes the receive frequency
    // back a quarter second later: the carrier must stay where it was keyed.
    Station s(0);
    s.manualClock();
    const int split = 200;
    s.engine.setRxFrequency(1, Station::kHz + split);
    s.engine.SetChannelParameterA(1, 0);  // hold channel 1 on the split frequency
    s.engine.SetChannelParameterB(1, 0);
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    s.engine.setTxFrequency(Station::kHz + split);
    QObject::connect(&s.engine, &WinPSKX::statusTick, [&s] {
        if (s.ticks == 3)  // after the key-down, as the window's tick would
            s.engine.setTxFrequency(Station::kHz);
    });
    QVERIFY(s.transmit("split holds to the end", 12000));
    QCOMPARE(s.engine.TxFrequency(), Station::kHz);
    s.engine.StopSoundcard();
    QVERIFY2(s.decoded[2].contains("split holds to the end"), qPrintable(s.decoded[2]));
}

void TestRadioLoopback::textBeyondLatin1GoesOutAsItsClosestForm() {
    // Typed (SendChar with the character's code) and from the pane (a macro or text file).
    Station s(0);
    s.manualClock();
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    for (QChar c : QString::fromUtf8("it\u2019s ")) s.engine.SendChar(c.unicode());
    QVERIFY(s.transmit(QString::fromUtf8("5 \u20ac \u201cok\u201d \u0151"), 12000));
    QVERIFY2(s.decoded[1].contains("it's 5 E \"ok\" o"), qPrintable(s.decoded[1]));
}

void TestRadioLoopback::transmitBufferTakesMoreThanSixteenThousandCharacters() {
    // Nothing handed to the engine is dropped: the last of 17,000 characters still goes out.
    Station s(8);
    s.manualClock();
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    for (int i = 0; i < 17000; ++i) s.engine.SendChar('e');
    for (QChar c : QString(" last words k")) s.engine.SendChar(c.unicode());
    s.engine.StartTransmit(8);
    s.engine.StopTransmit();
    // PSK63 sends 'e' (four bits with its gap) 15.6 times a second: about 18 minutes.
    QVERIFY(s.runUntil([&s] { return s.engine.IsTransmitting() == 0; }, 1200 * 1000));
    s.run(300);
    QVERIFY2(s.decoded[1].endsWith("e last words k"), qPrintable(s.decoded[1].right(40)));
}

namespace {
// What a panoramic decoder would be: one more consumer of the receive audio.
struct CountingConsumer : AudioConsumer {
    std::atomic<long long> samples{0};
    std::atomic<int> restarts{0};
    void consume(const float*, int count) override { samples += count; }
    void restart() override { ++restarts; }
};
}  // namespace

void TestRadioLoopback::anAddedConsumerHearsTheReceiveAudio() {
    Station s(0);
    s.manualClock();
    CountingConsumer consumer;
    s.engine.addAudioConsumer(&consumer);
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    s.run(1024);
    QCOMPARE(consumer.restarts.load(), 1);
    QCOMPARE(consumer.samples.load(), 8192LL);
    QCOMPARE(s.ticks, 4);  // one status tick per 0.256 s of sound
    s.engine.removeAudioConsumer(&consumer);
    s.run(256);
    QCOMPARE(consumer.samples.load(), 8192LL);
    s.engine.StopSoundcard();
}

QTEST_MAIN(TestRadioLoopback)
#include "test_radio_loopback.moc"
