// The morvik-log command-line tool as scripts use it: export, import, Cabrillo, error exits.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ExchangeFixture.h"

using namespace ExchangeFixture;

class TestMorvikLogCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QByteArray build = qgetenv("MORVIK_BUILD_DIR");
        if (build.isEmpty()) {
            build = MORVIK_BUILD_DIR;
        }
        tool_ = QString::fromLocal8Bit(build) + "/morvik-log";
        QVERIFY2(QFile::exists(tool_), qPrintable(tool_));
    }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void exportThenImport() {
        const QString logPath = dir_->filePath("OZ1ABC.dat");
        const Logbook log(logPath);
        log.append(record({"DL1XYZ", "20240105-101530", "20m", "14070.150", "BPSK", "JO62QM"}));
        log.append(record({"G4ABC", "20240105-103000", "40m", "7040.150", "QPSK LSB"}));
        log.append(record({"W1AW", "20240105-104500", "80m", "3580.150", "PSK63"}));
        const QString adi = dir_->filePath("out.adi");

        auto r = run({"export-adif", logPath, adi, "--my-grid", "JO65HP", "--records", "1-2"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), "2 QSOs written to " + adi.toLocal8Bit() + ", 0 skipped");
        const QByteArray written = fileBytes(adi);
        QVERIFY(written.contains("<STATION_CALLSIGN:6>OZ1ABC"));  // from the file name
        QVERIFY(written.contains("<MY_GRIDSQUARE:6>JO65HP"));
        QVERIFY(!written.contains("W1AW"));

        const QString other = dir_->filePath("SM5XYZ.dat");
        r = run({"import-adif", other, adi, "--dry-run"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("2 would be added (dry run: nothing written)"), r.out);
        QVERIFY(!QFile::exists(other));

        r = run({"import-adif", other, adi, "--my-grid", "JO89XX"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("2 QSOs in " + adi.toLocal8Bit() +
                                ", 0 duplicates skipped, 2 added as records 0001-0002"),
                 r.out);
        QCOMPARE(Logbook(other).count(), 2);
        QCOMPARE(Logbook(other).read(2)->trimmed(LogField::Mode), QStringLiteral("QPSK LSB"));

        r = run({"import-adif", logPath, adi});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("2 duplicates skipped, nothing added"), r.out);
        QCOMPARE(log.count(), 3);
    }

    void importReportsCutsAndRefusesBadFiles() {
        const QString logPath = dir_->filePath("OZ1ABC.dat");
        auto r = run({"import-adif", logPath, fixture("long_fields.adi")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("note: line 2: CALL \"OZ/DL1ABC/P\" cut to 10 characters"), r.err);
        QCOMPARE(Logbook(logPath).count(), 1);

        const QByteArray before = fileBytes(logPath);
        r = run({"import-adif", logPath, fixture("truncated.adi")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("line 3, field NAME: the file ends inside the field's data"),
                 r.err);
        QVERIFY(r.err.contains("nothing was added"));
        QCOMPARE(fileBytes(logPath), before);
    }

    void cabrillo() {
        const QString contest = dir_->filePath("contest.log");
        Logbook(contest).append(
            record({"DL1XYZ", "20240302-120512", "20m", "14070.150", "BPSK", "", "", "1"}));
        const QString out = dir_->filePath("out.cbr");
        auto r = run({"export-cabrillo", contest, out, "--contest", "EU-PSK-DX", "--call", "OZ1ABC",
                      "--qso-mode", "DG"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(fileBytes(out).contains(
            "QSO: 14070 DG 2024-03-02 1205 OZ1ABC        599 001    DL1XYZ        579 1\r\n"));
    }

    void errorExits_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList() << 2 << "usage:";
        QTest::newRow("unknown command") << QStringList{"merge"} << 2 << "unknown command merge";
        QTest::newRow("missing out") << QStringList{"export-adif", "x.dat"} << 2
                                     << "export-adif needs LOGBOOK.dat and OUT.adi";
        QTest::newRow("no logbook") << QStringList{"export-adif", "missing.dat", "o.adi"} << 1
                                    << "no logbook at missing.dat";
        QTest::newRow("bad grid") << QStringList{"import-adif", "x.dat", "in.adi", "--my-grid",
                                                 "XX99"}
                                  << 2 << "--my-grid: \"XX99\" is no locator";
        QTest::newRow("bad records")
            << QStringList{"export-adif", "x.dat", "o.adi", "--records", "3-1"} << 2
            << "--records: \"3-1\" is no list";
        QTest::newRow("unknown option")
            << QStringList{"import-adif", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("missing input")
            << QStringList{"import-adif", "x.dat", "missing.adi"} << 1 << "cannot read missing.adi";
        QTest::newRow("no contest")
            << QStringList{"export-cabrillo", "c.log", "o.cbr", "--call", "OZ1ABC"} << 2
            << "the contest name is missing";
    }
    void errorExits() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFile(dir_->filePath("x.dat")).open(QIODevice::WriteOnly);
        QFile(dir_->filePath("c.log")).open(QIODevice::WriteOnly);
        const Result r = run(args, dir_->path());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message.toLocal8Bit()), r.err);
        QVERIFY(!QFile::exists(dir_->filePath("o.adi")) && !QFile::exists(dir_->filePath("o.cbr")));
    }

private:
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList& args, const QString& workingDir = {}) {
        QProcess p;
        p.setWorkingDirectory(workingDir);
        // The build folder's lists, whatever folder the tool runs in.
        p.start(tool_, args.isEmpty() ? args : QStringList(args) << "--lists" << programFolder());
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }

    QString tool_;
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(TestMorvikLogCli)
#include "test_morvik_log_cli.moc"
