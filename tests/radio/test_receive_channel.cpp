#include <QTest>

#include <vector>

#include "radio/engine/ReceiveChannel.h"
#include "support/ModemSignals.h"

// The channel's level reading after a signal ends in digital silence (test mode between
// transmissions, a muted input): it falls to 0 instead of keeping the signal's reading.
class TestReceiveChannel : public QObject {
    Q_OBJECT
private slots:
    void levelFallsInDigitalSilence() {
        const double rate = 8000;
        ReceiveChannel channel(rate);
        channel.setFrequency(1000);
        channel.setEnabled(true);
        const std::vector<float> signal =
            modemsignals::transmit("cq cq cq de xy1ab xy1ab k", morvik::modem::Mode::Bpsk31, 1000, rate);
        for (size_t at = 0; at + 256 <= signal.size(); at += 256) {
            channel.consume(signal.data() + at, 256);
        }
        QVERIFY2(channel.level() > 25, qPrintable(QString::number(channel.level())));
        const std::vector<float> silence(256, 0.0f);
        for (int block = 0; block < 8; ++block) {  // a quarter second: the reading stays
            channel.consume(silence.data(), 256);
        }
        QVERIFY(channel.level() > 0);
        for (int block = 0; block < 16; ++block) {  // past half a second
            channel.consume(silence.data(), 256);
        }
        QCOMPARE(channel.level(), 0);
        channel.consume(signal.data() + signal.size() / 2, 256);  // any sound counts again
        QVERIFY(channel.level() > 0);
    }
};

QTEST_GUILESS_MAIN(TestReceiveChannel)
#include "test_receive_channel.moc"
