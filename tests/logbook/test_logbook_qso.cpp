#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include "logbook/ContestLog.h"
#include "logbook/DxccCheck.h"
#include "logbook/Logbook.h"
#include "logbook/PreviousContact.h"
#include "logbook/QsoInProgress.h"
#include "logbook/QsoLogging.h"
#include "logbook/QsoWords.h"
#include "logbook/WwlList.h"

Q_DECLARE_METATYPE(QsoWords::MonitorWordTarget)

namespace {

const QString kList = QStringLiteral(MORVIK_BUILD_DIR "/Lister/dxcc.lst");
const QDateTime kMoment(QDate(2026, 12, 13), QTime(14, 5, 9), Qt::UTC);

LogRecord contact(const QString& call, const QString& name, const QString& dxcc = QString()) {
    LogRecord r;
    r.setField(LogField::Callsign, call);
    r.setField(LogField::Name, name);
    r.setField(LogField::Dxcc, dxcc);
    r.setField(LogField::QsoDateTime, QStringLiteral("20261201-101010"));
    return r;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The logic under the QSO panel: word rules, the locator list, logging, listings, the
// previous-contact rules and the contest log, on real files in a temporary folder.
class TestLogbookQso : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void rawCallsign_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("raw");
        QTest::newRow("foreign prefix") << "DL/OZ1ABC" << "OZ1ABC";
        QTest::newRow("portable") << "OZ1ABC/P" << "OZ1ABC";
        QTest::newRow("maritime") << "OZ1ABC/MM" << "OZ1ABC";
        QTest::newRow("plain") << "OZ1ABC" << "OZ1ABC";
        QTest::newRow("equal parts: the earlier") << "AB1/CD2" << "AB1";
    }
    void rawCallsign() {
        QFETCH(QString, callsign);
        QFETCH(QString, raw);
        QCOMPARE(QsoWords::rawCallsign(callsign), raw);
    }

    void monitorWordRouting_data() {
        using T = QsoWords::MonitorWordTarget;
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("qthFlag");
        QTest::addColumn<T>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("report") << "599" << false << T::RstReceived << "599";
        QTest::newRow("name") << "hANS" << false << T::Name << "Hans";
        QTest::newRow("slashed zero") << QString("59") + QChar(216) << false << T::RstReceived
                                      << "590";
        QTest::newRow("iota") << "eu029" << false << T::Iota << "EU029";
        QTest::newRow("digit and letters: a callsign") << "5nn" << false << T::MonitorCallsign
                                                       << "5NN";
        QTest::newRow("digits and another character") << "59+" << false << T::Nothing << "";
        QTest::newRow("no digits, no letters") << "+?" << false << T::Nothing << "";
        QTest::newRow("locator") << " jo65aa " << false << T::MonitorLocator << "JO65AA";
        QTest::newRow("all digits is no locator") << "123456" << false << T::RstReceived
                                                  << "123456";
        QTest::newRow("qth flag") << "odense" << true << T::Qth << "Odense";
        QTest::newRow("qth flag does not take a locator") << "jo65aa" << true
                                                          << T::MonitorLocator << "JO65AA";
    }
    void monitorWordRouting() {
        QFETCH(QString, word);
        QFETCH(bool, qthFlag);
        QFETCH(QsoWords::MonitorWordTarget, target);
        QFETCH(QString, text);
        const QsoWords::MonitorWord routed = QsoWords::routeMonitorWord(word, qthFlag);
        QCOMPARE(routed.target, target);
        if (target != QsoWords::MonitorWordTarget::Nothing) {
            QCOMPARE(routed.text, text);
        }
    }

    void locatorInLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("found");
        QTest::newRow("report then locator") << "UR 599 599 IO91WM" << "JO65DQ" << "IO91WM";
        QTest::newRow("a frequency ends the search") << "QRG 14070000 IO91WM" << "JO65DQ" << "";
        QTest::newRow("inside a longer word") << "loc (io91wm)" << "JO65DQ" << "IO91WM";
        QTest::newRow("the own locator echoed back is passed over")
            << "ur loc jo65dq my loc io91wm" << "JO65DQ" << "IO91WM";
        QTest::newRow("only the first locator") << "io91wm jo62qm" << "JO65DQ" << "IO91WM";
        QTest::newRow("none") << "tnx fer qso" << "JO65DQ" << "";
        QTest::newRow("two characters before it in a word end the search")
            << "loc:io91wm" << "JO65DQ" << "";
    }
    void locatorInLine() {
        QFETCH(QString, line);
        QFETCH(QString, own);
        QFETCH(QString, found);
        QCOMPARE(QsoWords::locatorInLine(line, own).value_or(QString()), found);
    }

    void wwlListMatchesTheWholeCallsign() {
        const QString path = dir_.filePath("WWL.lst");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; remark OZ1ABC     XX00XX\n"
                   "OZ1ABCD    JO55AA\n"
                   "OZ1ABC     JO65DQ Copenhagen\n"
                   "SHORT      JO\n");
        file.close();
        QCOMPARE(WwlList::locatorOf(path, "OZ1ABC").value_or(QString()), QStringLiteral("JO65DQ"));
        QCOMPARE(WwlList::locatorOf(path, "OZ1ABCD").value_or(QString()),
                 QStringLiteral("JO55AA"));
        QVERIFY(!WwlList::locatorOf(path, "OZ1AB"));
        QVERIFY(!WwlList::locatorOf(path, "SHORT"));  // a line too short has no locator
        QVERIFY(!WwlList::locatorOf(path, ""));
        QVERIFY(!WwlList::locatorOf(dir_.filePath("missing.lst"), "OZ1ABC"));
        // the delivered list follows the same layout
        QCOMPARE(WwlList::locatorOf(MORVIK_SOURCE_DIR "/data/Lister/WWL.lst", "G4XYZ")
                     .value_or(QString()),
                 QStringLiteral("IO91WM"));
    }

    void fileNamesStayInTheirFolder_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("name");
        QTest::newRow("portable") << "OZ1ABC/P" << "/saved/OZ1ABC-P.txt";
        QTest::newRow("climbing out") << "../../etc/x" << "/saved/----etc-x.txt";
        QTest::newRow("backslash and control") << "a\\b\nc\x01" << "/saved/a-bc.txt";
        QTest::newRow("dots alone") << ".." << "/saved/-.txt";
        QTest::newRow("empty") << "  " << "";
    }
    void fileNamesStayInTheirFolder() {
        QFETCH(QString, callsign);
        QFETCH(QString, name);
        const QString path = savedQsoPath("/saved", callsign);
        QCOMPARE(path, name);
        if (!path.isEmpty()) {
            QCOMPARE(path.count(u'/'), 2);
            QVERIFY(!path.contains(".."));
        }
    }

    void appendWritesOneWholeRecord() {
        const QString path = dir_.filePath("append.dat");
        QsoValue qso;
        qso.callsign = "oz1abc/p";
        qso.name = " Hans ";
        qso.qth = "Odense";
        qso.rstSent = "599";
        qso.rstReceived = "579";
        qso.locator = "JO65DQ -> JO55AA - 80 Km 270\u00b0";
        qso.dxcc = "OZ    EU Denmark                           ";
        qso.iota = "EU029";
        qso.info = "first qso";
        QsoLogContext context{"20m", "14070", "BPSK", "-27", "1500", "25"};

        // a trailing partial record is overwritten, so the file stays whole records
        QFile partial(path);
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write(QByteArray(100, 'x'));
        partial.close();

        const AppendResult result = append_log_record(qso, context, kMoment, kList, path);
        QCOMPARE(result.outcome, AppendOutcome::Appended);
        QCOMPARE(result.number, 1);
        QCOMPARE(QFileInfo(path).size(), qint64(LogRecord::kSize));
        const LogRecord r = *Logbook(path).read(1);
        QCOMPARE(r.field(LogField::QsoDateTime), QStringLiteral("20261213-140509     "));
        QCOMPARE(r.trimmed(LogField::Callsign), QStringLiteral("OZ1ABC/P"));
        QCOMPARE(r.trimmed(LogField::Name), QStringLiteral("Hans"));
        QCOMPARE(r.trimmed(LogField::Band), QStringLiteral("20m"));
        QCOMPARE(r.trimmed(LogField::QsoFrequency), QStringLiteral("14070"));
        QCOMPARE(r.field(LogField::Dxcc), QStringLiteral("OZ    EU Denmark").leftJustified(25));
        QCOMPARE(r.trimmed(LogField::Locator), qso.locator);
        QCOMPARE(r.trimmed(LogField::TxPower), QStringLiteral("25"));
        QCOMPARE(r.trimmed(LogField::Mode), QStringLiteral("BPSK"));
        QCOMPARE(r.trimmed(LogField::ImdValue), QStringLiteral("27"));  // magnitude of -27 dB
        QCOMPARE(r.trimmed(LogField::AudioFrequency), QStringLiteral("1500"));
        QVERIFY(!r.trimmed(LogField::Latitude).isEmpty());  // from dxcc.lst

        // no callsign: nothing written
        QsoValue empty = qso;
        empty.callsign = "  ";
        QCOMPARE(append_log_record(empty, context, kMoment, kList, path).outcome,
                 AppendOutcome::NoCallsign);
        QCOMPARE(QFileInfo(path).size(), qint64(LogRecord::kSize));
    }

    void aFailedWriteIsReported() {
        QsoValue qso;
        qso.callsign = "OZ1ABC";
        // a folder where the log should be, and a device that is always full
        QDir(dir_.path()).mkpath("folder.dat");
        QCOMPARE(append_log_record(qso, {}, kMoment, kList, dir_.filePath("folder.dat")).outcome,
                 AppendOutcome::WriteFailed);
        if (QFileInfo::exists("/dev/full")) {
            QCOMPARE(append_log_record(qso, {}, kMoment, kList, "/dev/full").outcome,
                     AppendOutcome::WriteFailed);
        }
    }

    void previousContactIsTheNewestWholeCallsign() {
        const QString path = dir_.filePath("previous.dat");
        const Logbook log(path);
        log.append(contact("OZ1ABC", "Hans"));
        log.append(contact("OZ1ABC/P", "Portable"));
        log.append(contact("OZ1ABC", "Hans again"));
        log.append(contact("DL1VERYLONGCALL", "Long"));  // stored cut to DL1VERYLON
        log.append(contact("G4XYZ", "John"));
        QCOMPARE(log.lastContactWith("OZ1ABC")->number, 3);
        QCOMPARE(log.lastContactWith("OZ1ABC/P")->record.trimmed(LogField::Name),
                 QStringLiteral("Portable"));
        QVERIFY(!log.lastContactWith("OZ1AB"));
        QCOMPARE(log.lastContactWith("DL1VERYLONGCALL")->number, 4);
    }

    void previousContactFillsOnlyEmptyBoxes() {
        LogRecord r = contact("OZ1ABC", "Hans", "OZ    EU Denmark");
        r.setField(LogField::Qth, "Odense");
        r.setField(LogField::Iota, "EU029");
        QsoValue qso;
        qso.callsign = "OZ1ABC";
        qso.name = "Jens";
        qso.rstSent = "599";
        PreviousContact::fillEmptyBoxes(qso, r);
        QCOMPARE(qso.name, QStringLiteral("Jens"));
        QCOMPARE(qso.qth, QStringLiteral("Odense"));
        QCOMPARE(qso.iota, QStringLiteral("EU029"));
        QCOMPARE(qso.dxcc, QStringLiteral("OZ    EU Denmark"));
        QCOMPARE(qso.rstSent, QStringLiteral("599"));

        r.setField(LogField::QsoFrequency, "14070");
        r.setField(LogField::Band, "20m");
        r.setField(LogField::RstReceived, "599");
        r.setField(LogField::SerialReceived, "12");
        const QStringList lines = PreviousContact::checkLogText("OZ1ABC", r).split("\r\n");
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], QStringLiteral("You had a qso with OZ1ABC before, on 20261201-101010 "
                                          "at 14070"));
        QCOMPARE(lines[2], QStringLiteral("RST/#    : 599-12"));
        QCOMPARE(lines[7], QStringLiteral("IOTA     : EU029"));
    }

    void lastThreeAndContestList() {
        const QString path = dir_.filePath("three.dat");
        const Logbook log(path);
        log.append(contact("OZ1AAA", "One"));
        log.append(contact("OZ1BBB", "Two"));
        QCOMPARE(last_three_qsos(path), QStringLiteral("Der er mindre end 3 qso'er i loggen"));
        log.append(contact("OZ1CCC", "Three"));
        const QStringList lines = last_three_qsos(path).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("20261201-101010      OZ1CCC     Three"));
        QCOMPARE(lines[2], QStringLiteral("20261201-101010      OZ1AAA     One"));
        log.append(contact("OZ1DDD", "Four"));
        const QStringList all = contest_log_list(path).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(all.size(), 4);
        QVERIFY(all.first().contains("Four"));
        QVERIFY(all.last().contains("One"));
    }

    void contestLogState() {
        ContestLog contest;
        QVERIFY(!contest.setContestMode(true));  // no contest log open
        const QString path = dir_.filePath("2026-12-13 - CQWW.log");
        Logbook(path).append(contact("OZ1ABC", "Old"));
        QVERIFY(contest.create(path));
        QCOMPARE(Logbook(path).count(), 0);  // the confirmed overwrite starts empty
        QCOMPARE(contest.label(), QStringLiteral("2026-12-13 - CQWW"));
        QVERIFY(contest.setContestMode(true));
        QCOMPARE(contest.logInUse("book.dat"), path);
        QVERIFY(!contest.setContestMode(false));
        QVERIFY(!contest.isOpen());
        QCOMPARE(contest.logInUse("book.dat"), QStringLiteral("book.dat"));
        QVERIFY(!contest.open(dir_.filePath("missing.log")));
        QCOMPARE(ContestLog::defaultFileName(QDate(2026, 3, 4)), QStringLiteral("2026-03-04 - "));
    }

    void newEntityInContestModeLooksAtTheContestLog() {
        const QString book = dir_.filePath("book.dat");
        const QString contest = dir_.filePath("contest.log");
        QFile::remove(book);
        QFile::remove(contest);
        const auto denmark = dxcc_lookup("OZ1ABC", kList, book);
        Logbook(book).append(contact("OZ1ABC", "Hans", denmark.boxText));
        QFile(contest).open(QIODevice::WriteOnly);
        const auto normal = callsignEntryLookup("OZ9ZZZ", kList, book, book);
        QVERIFY(!normal.dxcc.isNew);
        const auto inContest = callsignEntryLookup("OZ1ABC", kList, book, contest);
        QVERIFY(inContest.dxcc.isNew);
        QVERIFY(inContest.lastContact);  // the previous contact always comes from the logbook
    }

    void qsoValueNotifiesChangesOnly() {
        QsoInProgress qso;
        QSignalSpy spy(&qso, &QsoInProgress::fieldChanged);
        qso.setText(QsoField::Name, "Hans");
        qso.setText(QsoField::Name, "Hans");
        QCOMPARE(spy.count(), 1);
        QsoValue value = qso.value();
        value.qth = "Odense";
        qso.setValue(value);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(qso.value().qth, QStringLiteral("Odense"));
        qso.clear();
        QCOMPARE(spy.count(), 4);
        QCOMPARE(qso.value(), QsoValue());
    }
};

QTEST_GUILESS_MAIN(TestLogbookQso)
#include "test_logbook_qso.moc"
