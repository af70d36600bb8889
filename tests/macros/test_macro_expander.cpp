/*
 * Expands macro texts against a MacroStation that is reset before each test, then checks the text
 * sent, the error messages and the actions counted on the station. Tag names ignore case, and
 * numbers in angle brackets become characters. Errors that fail the macro leave the text empty and
 * the station untouched, while a missing or outside file only adds a message. Logging, clearing
 * and reading tags act in reading order during the expansion, so later tags see what earlier ones
 * changed.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "macros/MacroStation.h"
#include "macros/MacroExpander.h"

namespace {

using Station = MacroStation;

// Expanded lines end in a carriage return alone, so split results are cut on that character.
const QChar kCr(u'\r');

}  // namespace

class MacroExpanderTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // init replaces this value before every test, so counters, the log count and the contact never
    // carry over.
    Station station_;

    // A fresh expander is built on each call. The macro number only shows in messages, written as
    // in "Error in macro  3".
    MacroExpansion expand(const QString& text, int number = 1) {
        MacroExpander expander(station_);
        return expander.ExpandMacroContents(number, text);
    }

private slots:
    void init() {
        station_ = Station{};
        station_.profile.callsign = QStringLiteral("XY1AB");
        // The own name, the power and the contact's callsign hold the slashed zero character, so
        // the rows can show which values are turned into a plain zero.
        station_.profile.name = QStringLiteral("Bj\u00D8rn");
        station_.profile.power = QStringLiteral("1\u00D80");
        station_.profile.locator = QStringLiteral("JO65HP");
        station_.contact.callsign = QStringLiteral("XY1\u00D8AB");
        station_.contact.name = QStringLiteral("Hans");
        station_.contact.rstSent = QStringLiteral("599");
        station_.folder = dir_.path();
    }

    void expandsValuesAndMarkers_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QString>("expected");
        // callOption 2 adds /P to the own call. A doubled << gives a literal <, a lone > stays,
        // and <> vanishes.
        QTest::newRow("call with suffix") << "CQ de <mycall> k<enter>" << "CQ de XY1AB/P k\r";
        QTest::newRow("doubled bracket") << "<<mycall>" << "<mycall>";
        QTest::newRow("lone closing bracket") << "a>b" << "a>b";
        QTest::newRow("empty tag") << "a<>b" << "ab";
        QTest::newRow("upper-case tags") << "<RSTsent> <UTC>" << "599 12:34:56";
        // Numbers 0 to 255 become that character, and leading zeros are allowed: <013> gives 13, a
        // carriage return, and <0000010> gives 10, a line feed.
        QTest::newRow("code 255") << "<255>" << QString(QChar(255));
        QTest::newRow("code 0") << "<0>" << QString(QChar(0));
        QTest::newRow("leading zeros") << "<013><0000010>" << "\r\n";
        // The contact's callsign and the power have the slashed zero turned into 0, while the own
        // name keeps it.
        QTest::newRow("slashed zero converted") << "<callsign>" << "XY10AB";
        QTest::newRow("own name unconverted") << "<myname>" << "Bj\u00D8rn";
        QTest::newRow("power converted") << "<transmit_power>" << "100";
        QTest::newRow("imd not measured") << "<peakIMD>" << "<Not measured>";
        QTest::newRow("version") << "<version>" << "2.117";
        // <start> and <stop> become quoted markers in the text, and <cwid> becomes the single
        // character 18.
        QTest::newRow("markers") << "<start>x<cwid><stop>" << "'start'x\x12'stop'";
        QTest::newRow("accepted, no value") << "<contest_id><tx_serial_number><advance_tx_serial_number>"
                                            << "";
        QTest::newRow("frequency band mode") << "<frequency> <band> <pskmode>"
                                             << "14070.000 20m BPSK";
        // With logCount 0 the next QSO number is 1.
        QTest::newRow("next qso number") << "#<LogQSO#>" << "#1";
    }
    void expandsValuesAndMarkers() {
        QFETCH(QString, macro);
        QFETCH(QString, expected);
        // This is set for every row, but only the <mycall> row shows its effect.
        station_.profile.callOption = 2;
        const MacroExpansion result = expand(macro);
        QVERIFY2(!result.failed, qPrintable(result.messages.join(u'\n')));
        QCOMPARE(result.text, expected);
        QVERIFY(result.messages.isEmpty());
    }

    void fatalErrorsSendAndDoNothing_data() {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QString>("message");
        // Each failing row has an acting tag before the fault, so the checks below show that no
        // tag ran at all. A blank after the opening bracket, or none after "file:", makes the name
        // unknown.
        QTest::newRow("unknown") << "<clearrx>x<bogus>" << "Error in macro  3: unknown command: bogus";
        QTest::newRow("blank in tag") << "<log_qso>< mycall>" << "Error in macro  3: unknown command:  mycall";
        QTest::newRow("file without blank") << "<file:x.txt>" << "Error in macro  3: unknown command: file:x.txt";
        // A bracket with nothing after it is malformed. Text after a < with no > is reported as
        // unmatched.
        QTest::newRow("lone bracket") << "<" << "Error in macro  3: malformed command";
        QTest::newRow("ends in bracket") << "<clear_qso>abc<" << "Error in macro  3: malformed command";
        QTest::newRow("no closing") << "<log_qso><mycall" << "Error in macro  3: < without matching >";
        QTest::newRow("code 256") << "<cleartx><256>" << "Error in macro  3: control code larger than 255";
        // A number too large for any integer gives the same message as 256.
        QTest::newRow("huge code") << "<99999999999999999999999>" << "Error in macro  3: control code larger than 255";
    }
    void fatalErrorsSendAndDoNothing() {
        QFETCH(QString, macro);
        QFETCH(QString, message);
        const MacroExpansion result = expand(macro, 3);
        QVERIFY(result.failed);
        QVERIFY(result.text.isEmpty());
        QCOMPARE(result.messages, QStringList{message});
        // The whole macro is checked before any tag acts: nothing logged, cleared or sent.
        QCOMPARE(station_.logged, 0);
        QCOMPARE(station_.clearedReceive, 0);
        QCOMPARE(station_.clearedTyping, 0);
        QCOMPARE(station_.contact.callsign, QStringLiteral("XY1\u00D8AB"));
    }

    void actionsRunInReadingOrder() {
        // <callsign> is read before <clear_qso> empties the contact, so it still gives the call.
        // In the other order the tag finds the contact already empty.
        QCOMPARE(expand("<callsign><clear_qso>").text, QStringLiteral("XY10AB"));
        init();
        QCOMPARE(expand("<clear_qso><callsign>").text, QString());
        QVERIFY(station_.contact.callsign.isEmpty());
    }

    void loggingTagsTakeTheNumberOfTheLogWritten() {
        // With 41 logged, the first <LogQSO#> gives 42. <log_qso> then raises the count to 42, so
        // the later tag gives 43.
        station_.logCount = 41;
        const MacroExpansion result = expand("<LogQSO#> tu <log_qso><LogQSO#>");
        QCOMPARE(result.text, QStringLiteral("42 tu 43"));
        QCOMPARE(station_.logged, 1);
    }

    void aFailedAppendStopsTheMacroWithAMessage() {
        // A non-empty refusal from logQso becomes a fatal message for macro 5. The text gathered
        // so far is thrown away, start marker included.
        station_.logRefusal = QStringLiteral("No callsign to log");
        const MacroExpansion result = expand("<start>tu<log_qso><stop>", 5);
        QVERIFY(result.failed);
        QVERIFY(result.text.isEmpty());
        QCOMPARE(result.messages, QStringList{"Error in macro  5: No callsign to log"});
    }

    void serialNumberPattern_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        // A number is zero-padded to three digits. Longer numbers and text pass through unchanged,
        // and an empty box gives nothing.
        QTest::newRow("pads") << "7" << "007";
        QTest::newRow("long") << "1234" << "1234";
        QTest::newRow("text") << "abc" << "abc";
        QTest::newRow("empty") << "" << "";
    }
    void serialNumberPattern() {
        QFETCH(QString, box);
        QFETCH(QString, expected);
        station_.contact.serialReceived = box;
        QCOMPARE(expand("<rx_serial_number>").text, expected);
    }

    void locatorLineBearsFromTheOtherStation() {
        // From Copenhagen (JO65) the bearing to Rome (JN61) is about 185 degrees; from Rome
        // back to Copenhagen about 358 (not 185 - 180 = 5: great circles are not symmetric).
        station_.contact.locator = QStringLiteral("JO65HP -> JN61FV - 1534 Km 185\u00B0");
        // <loc> sends the contact's locator text unchanged, then a line with a freshly computed
        // bearing. Both lines end in a carriage return, so the split leaves an empty third part.
        const QString text = expand("<loc>").text;
        const QStringList lines = text.split(kCr);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), station_.contact.locator);
        QVERIFY2(lines.at(1).startsWith("Direction from your qth is "), qPrintable(lines.at(1)));
        // mid(27) skips the 27-character prefix and chopped(1) drops the degree sign. The accepted
        // range wraps through north, from 350 up to 5.
        const int bearing = lines.at(1).mid(27).chopped(1).toInt();
        QVERIFY2(bearing >= 350 || bearing <= 5, qPrintable(lines.at(1)));
        QVERIFY(lines.at(1).endsWith(QChar(176)));
    }

    void locatorLineWithoutDistance_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        // An empty box sends nothing. A locator without the arrow and distance is sent as one line
        // and no bearing line follows.
        QTest::newRow("empty box sends nothing") << "" << "";
        QTest::newRow("bare locator, no bearing") << "JN61" << "JN61\r";
    }
    void locatorLineWithoutDistance() {
        QFETCH(QString, box);
        QFETCH(QString, expected);
        station_.contact.locator = box;
        QCOMPARE(expand("<loc>").text, expected);
    }

    void lastQsoOnlyForThePanelStation() {
        LogRecord record;
        record.setField(LogField::QsoDateTime, QStringLiteral("20261201 101500"));
        record.setField(LogField::Callsign, QStringLiteral("XY10AB"));
        record.setField(LogField::RstSent, QStringLiteral("599"));
        // The last-contact sentence appears only when the logged callsign equals the panel's
        // callsign, and it is filled from the record's date-time and sent report.
        station_.last = record;
        station_.contact.callsign = QStringLiteral("XY10AB");
        QCOMPARE(expand("<lasttimeqso>").text,
                 QStringLiteral("OUR LAST QSO WAS: 20261201 101500     Your report was 599 "));
        station_.contact.callsign = QStringLiteral("OZ1ABC");
        QCOMPARE(expand("<lasttimeqso>").text, QString());
    }

    void fileTagsReadInsideTheTextFolder() {
        // The file is found without regard to case, with a backslash as separator, inside the text
        // folder. Each kind of line end becomes one carriage return, and the last line gets one
        // too.
        QDir(dir_.path()).mkpath("Sub");
        QFile file(QDir(dir_.path()).filePath("Sub/Brag.TXT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("line one\r\nline two\nlast");
        file.close();
        MacroExpansion found = expand("<File: sub\\brag.txt>!");
        QCOMPARE(found.text, QStringLiteral("line one\rline two\rlast\r!"));
        QVERIFY(found.messages.isEmpty());

        // A missing file does not fail the macro: the message names the file and the text around
        // the tag is still sent.
        MacroExpansion missing = expand("a<file: none.txt>b", 2);
        QVERIFY(!missing.failed);
        QCOMPARE(missing.text, QStringLiteral("ab"));
        QCOMPARE(missing.messages, QStringList{"Error in macro  2: Filename does not exist: none.txt"});

        // A parent-relative path, an absolute path and a drive-letter path are each refused with
        // one message and no text, without failing the macro.
        for (const QString& outside : {QStringLiteral("<file: ../secret.txt>"),
                                       QStringLiteral("<file: /etc/passwd>"),
                                       QStringLiteral("<file: c:\\texts\\brag.txt>")}) {
            const MacroExpansion refused = expand(outside);
            QVERIFY(!refused.failed);
            QVERIFY(refused.text.isEmpty());
            QCOMPARE(refused.messages.size(), 1);
            QVERIFY2(refused.messages.first().contains("not in the Textfiles folder"),
                     qPrintable(refused.messages.first()));
        }
    }
};

QTEST_GUILESS_MAIN(MacroExpanderTest)
#include "test_macro_expander.moc"
