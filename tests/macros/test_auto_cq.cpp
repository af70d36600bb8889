/*
 * Runs AutoCq through whole pauses with a fake clock. arm picks the CQ macro, transmissionEnded
 * opens a pause, and each tick call stands for one second of the pause timer. Every tick reads the
 * signal level, the squelch and both box texts afresh. The pause helper ticks until the repeater
 * leaves Listening, so each test can compare the decision with the second it came on. The static
 * helpers that read the function-key answer and limit the box values are checked on their own.
 */
#include <QTest>

#include "macros/AutoCq.h"

// The repeater driven second by second, as its one-second pause timer drives it.
class AutoCqTest : public QObject {
    Q_OBJECT

    // Runs the pause after a transmission until the repeater decides; returns the decision and
    // the seconds it took.
    static std::pair<AutoCq::Tick, int> pause(AutoCq& cq, const QString& seconds, const QString& count,
                                              int signal = 0, int squelch = 25) {
        // Every pause starts with transmissionEnded. The loop stops at 100 ticks, so a repeater
        // that never decides returns Listening and the test does not hang.
        cq.transmissionEnded();
        for (int s = 1; s <= 100; ++s) {
            const AutoCq::Tick tick = cq.tick(signal, squelch, seconds, count);
            if (tick != AutoCq::Tick::Listening) {
                return {tick, s};
            }
        }
        return {AutoCq::Tick::Listening, 100};
    }

private slots:
    void countThreeSendsTwoMoreCallsAndStops() {
        AutoCq cq;
        // arm(7) gives macro index 2, as the next check shows, because the valid keys start at F5.
        cq.arm(7);
        QCOMPARE(cq.cqMacro(), 2);
        cq.macroPressed();  // the manual call
        // Count 3 allows three calls in all. callCount is 1 for the manual call and each SendCq
        // raises it. Once it reaches 3, the next pause ends in RunComplete instead of a call, and
        // callCount reads 1 again, as it does after abort below.
        QCOMPARE(pause(cq, "10", "3"), std::make_pair(AutoCq::Tick::SendCq, 10));
        QCOMPARE(pause(cq, "10", "3"), std::make_pair(AutoCq::Tick::SendCq, 10));
        QCOMPARE(pause(cq, "10", "3"), std::make_pair(AutoCq::Tick::RunComplete, 10));
        QCOMPARE(cq.callCount(), 1);
        QVERIFY(!cq.isPausing());
    }

    void aSignalAboveTheSquelchStopsTheRun() {
        AutoCq cq;
        cq.arm(5);
        QCOMPARE(pause(cq, "5", "5", 40, 25).first, AutoCq::Tick::StationCalling);
        // Hearing a station also ends the run and puts the count back to 1.
        QCOMPARE(cq.callCount(), 1);
        cq.macroPressed();  // the operator calls again by hand
        QCOMPARE(pause(cq, "5", "5", 25, 25).first, AutoCq::Tick::SendCq);  // at the squelch: no
    }

    void anEmptyOrZeroCountRepeatsUntilHeard() {
        AutoCq cq;
        cq.arm(5);
        for (int call = 0; call < 30; ++call) {
            // Odd calls pass an empty count box and even calls pass 0. Both mean no limit, so all
            // 30 pauses end in SendCq.
            QCOMPARE(pause(cq, "5", call % 2 ? "" : "0").first, AutoCq::Tick::SendCq);
        }
    }

    void anotherTransmissionEndsThePause() {
        AutoCq cq;
        cq.arm(5);
        cq.transmissionEnded();
        QCOMPARE(cq.tick(0, 25, "5", "5"), AutoCq::Tick::Listening);
        // transmissionStarted cancels the running pause, so later ticks stay Listening however
        // many there are.
        cq.transmissionStarted();  // the operator answers a caller
        for (int s = 0; s < 10; ++s) {
            QCOMPARE(cq.tick(0, 25, "5", "5"), AutoCq::Tick::Listening);
        }
        QVERIFY(!cq.isPausing());
    }

    void abortAndSwitchingOffStopThePause() {
        AutoCq cq;
        cq.arm(5);
        QCOMPARE(pause(cq, "5", "5").first, AutoCq::Tick::SendCq);
        QCOMPARE(cq.callCount(), 2);
        cq.transmissionEnded();
        // abort during a pause stops it and takes callCount from 2 back to 1. After switchOff,
        // transmissionEnded no longer opens a pause.
        cq.abort();
        QCOMPARE(cq.callCount(), 1);
        QVERIFY(!cq.isPausing());
        cq.switchOff();
        cq.transmissionEnded();
        QVERIFY(!cq.isPausing());  // not ticked: no pause after a transmission
    }

    void loweringThePauseBelowTheCountKeepsListening() {
        AutoCq cq;
        cq.arm(5);
        cq.transmissionEnded();
        // The pause length is read on every tick. Three seconds pass with 10, then the box drops
        // to 2. That length is already exceeded, so nothing is sent until a macro press restarts
        // the count, and the second tick after the press sends.
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(cq.tick(0, 25, "10", "5"), AutoCq::Tick::Listening);
        }
        for (int s = 0; s < 20; ++s) {
            QCOMPARE(cq.tick(0, 25, "2", "5"), AutoCq::Tick::Listening);
        }
        cq.macroPressed();
        QCOMPARE(cq.tick(0, 25, "2", "5"), AutoCq::Tick::Listening);
        QCOMPARE(cq.tick(0, 25, "2", "5"), AutoCq::Tick::SendCq);
    }

    void functionKeyAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("key");
        // Only 5 through 12 give a key, and blanks around the answer are trimmed. 4, 13 or a
        // letter give no key, which reads here as 0.
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("12") << " 12 " << 12;
        QTest::newRow("4") << "4" << 0;
        QTest::newRow("13") << "13" << 0;
        QTest::newRow("letter") << "F" << 0;
    }
    void functionKeyAnswers() {
        QFETCH(QString, answer);
        QFETCH(int, key);
        QCOMPARE(AutoCq::functionKeyFromAnswer(answer).value_or(0), key);
    }

    void boxLimitsOnEnter() {
        // cappedCount limits the repeat count to 20. raisedPause lifts an empty or smaller pause
        // to 5 and leaves larger ones as they are.
        QCOMPARE(AutoCq::cappedCount("25"), QStringLiteral("20"));
        QCOMPARE(AutoCq::cappedCount("7"), QStringLiteral("7"));
        QCOMPARE(AutoCq::raisedPause("3"), QStringLiteral("5"));
        QCOMPARE(AutoCq::raisedPause(""), QStringLiteral("5"));
        QCOMPARE(AutoCq::raisedPause("30"), QStringLiteral("30"));
    }
};

QTEST_GUILESS_MAIN(AutoCqTest)
#include "test_auto_cq.moc"
