#include <QtTest>

#include "radio/model/OperatingRules.h"

using namespace OperatingRules;

class OperatingRulesTest : public QObject {
    Q_OBJECT
private slots:
    void numbersAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plus sign") << "+100" << 100;
        QTest::newRow("minus sign, unit") << " -50 Hz" << -50;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("decimal rounds") << "1500.6" << 1501;
        QTest::newRow("digits then letters") << "1200x" << 1200;
    }
    void numbersAsTyped() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(leadingWholeNumber(text), value);
    }

    void pskModePositionsAndCodes() {
        QCOMPARE(pskModeNames().size(), 6);
        QCOMPARE(pskModeNames().at(5), QStringLiteral("PSK63"));
        for (int position = 0; position < 5; ++position) {
            QCOMPARE(pskModeCode(position), position);
            QCOMPARE(pskModePosition(position), position);
        }
        QCOMPARE(pskModeCode(5), 8);
        QCOMPARE(pskModePosition(8), 5);
    }

    void rangeBars_data() {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("lowMoved");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("newLow");
        QTest::addColumn<int>("newHigh");
        QTest::addColumn<bool>("apply");
        QTest::newRow("low above high") << true << true << 3500 << 3000 << 2900 << 3000 << true;
        QTest::newRow("low within 100") << true << true << 2950 << 3000 << 2900 << 3000 << true;
        QTest::newRow("low well below") << true << true << 800 << 3000 << 800 << 3000 << true;
        QTest::newRow("high onto low") << true << false << 1000 << 1000 << 1000 << 1100 << true;
        QTest::newRow("high fine") << true << false << 1000 << 2000 << 1000 << 2000 << true;
        QTest::newRow("stopped resets") << false << true << 700 << 2000 << 100 << 3000 << false;
    }
    void rangeBars() {
        QFETCH(bool, running);
        QFETCH(bool, lowMoved);
        QFETCH(int, low);
        QFETCH(int, high);
        const auto range =
            rangeAfterMove(running, lowMoved ? RangeBar::Low : RangeBar::High, low, high);
        QTEST(range.low, "newLow");
        QTEST(range.high, "newHigh");
        QTEST(range.apply, "apply");
    }

    void pickedWordMakesSlashedZeroADigit() {
        QCOMPARE(pickedWord(QStringLiteral("  DL") + QChar(216) + QStringLiteral("XYZ ")),
                 QStringLiteral("DL0XYZ"));
    }

    void captureNameStaysInItsFolder() {
        const QDate date(2026, 12, 13);
        QCOMPARE(captureFileName("DL1XYZ", date), QStringLiteral("DL1XYZ - 131226"));
        const QString name = captureFileName("../../etc/x\\y", date);
        QVERIFY(!name.contains('/') && !name.contains('\\') && !name.startsWith('.'));
    }

    void savedTextHeaderHasDateAndTime() {
        const QDateTime moment(QDate(2026, 12, 13), QTime(1, 2, 3), Qt::UTC);
        const QString header = savedTextHeader(moment);
        QVERIFY(header.startsWith(">>> ") && header.endsWith(" <<<"));
        QVERIFY2(header.contains(QLocale::system().toString(moment.date(), QLocale::ShortFormat)),
                 qPrintable(header));
        QVERIFY2(header.contains("02:03") || header.contains("2:03"), qPrintable(header));
    }

    void capturedLinesAndSavedText_data() {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF and CR")
            << QByteArray("cq de x\r\nk\r") << QStringLiteral("cq de x\r\nk\r\n")
            << QStringList{"cq de x\r", "k\r"};
        QTest::newRow("LF alone ends a line")
            << QByteArray("cq de x\nk\n") << QStringLiteral("cq de x\r\nk\r\n")
            << QStringList{"cq de x\r", "k\r"};
        QTest::newRow("empty lines by LF")
            << QByteArray("a\n\nb\r\n\r\n") << QStringLiteral("a\r\n\r\nb\r\n\r\n")
            << QStringList{"a\r", "\r", "b\r", "\r"};
    }
    void capturedLinesAndSavedText() {
        QFETCH(QByteArray, received);
        QFETCH(QString, saved);
        QFETCH(QStringList, lines);
        ReceivedTextCapture capture;
        QString savedText;
        QStringList completed;
        for (const char c : received) {
            const auto step = capture.feed(uchar(c));
            savedText += step.savedText;
            if (step.completedLine)
                completed << *step.completedLine;
        }
        QCOMPARE(savedText, saved);
        QCOMPARE(completed, lines);
        QVERIFY(capture.lineBuffer().isEmpty());
    }
};

QTEST_MAIN(OperatingRulesTest)
#include "test_operating_rules.moc"
