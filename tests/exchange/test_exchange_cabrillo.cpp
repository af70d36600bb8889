// Cabrillo 3 export of a contest log, checked line by line against a fixture.

#include <QTemporaryDir>
#include <QtTest>

#include "ExchangeFixture.h"
#include "exchange/CabrilloWriter.h"

using namespace ExchangeFixture;

class TestExchangeCabrillo : public QObject {
    Q_OBJECT
private slots:
    void contestLogLineByLine() {
        QTemporaryDir dir;
        const Logbook contest(dir.filePath("2024-03-02 - PSK.log"));
        contest.append(
            record({"DL1XYZ", "20240302-120512", "20m", "14070.150", "BPSK", "", "", "1"}));
        contest.append(
            record({"OZ/G4ABC/P", "20240302-121800", "40m", "7040", "QPSK USB", "", "", "0023"}));
        LogRecord noSerial = record({"W1AW", "20240302-235900", "6m", "50290", "PSK63"});
        noSerial.setField(LogField::RstReceived, "");
        contest.append(noSerial);
        contest.append(record({"JA1XYZ", "20240303-000100", "2m", "", "BPSK", "", "", "4"}));

        CabrilloHeader h;
        h.contest = "eu-psk-dx";
        h.callsign = "oz1abc";
        h.categoryPower = "QRP";
        h.gridLocator = "jo65hp";
        h.name = "Jørgen Hansen";
        h.soapbox = "Fine\nconditions";
        const QString out = dir.filePath("out.cbr");
        const CabrilloResult r = writeCabrillo(contest, h, out);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.written, 4);
        QCOMPARE(r.notes, QStringList({"QSO 0003: no serial number received"}));

        const QList<QByteArray> got = fileBytes(out).split('\n');
        const QList<QByteArray> want = fileBytes(fixture("contest.cbr")).split('\n');
        QCOMPARE(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            if (want[i].startsWith("CREATED-BY:")) {
                QVERIFY(got[i].startsWith("CREATED-BY: Morvik "));
                continue;
            }
            QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("line %1:\n got  %2\n want %3")
                                                       .arg(i + 1)
                                                       .arg(QString::fromLatin1(got[i]),
                                                            QString::fromLatin1(want[i]))));
        }
    }

    void headerNeedsContestAndCall() {
        QTemporaryDir dir;
        CabrilloHeader h;
        h.callsign = "OZ1ABC";
        const QString out = dir.filePath("out.cbr");
        QCOMPARE(writeCabrillo(Logbook(dir.filePath("none.log")), h, out).error,
                 QStringLiteral("the contest name is missing"));
        QVERIFY(!QFile::exists(out));
        h.contest = "X";
        h.callsign = " ";
        QCOMPARE(h.problem(), QStringLiteral("the callsign is missing"));
    }
};

QTEST_GUILESS_MAIN(TestExchangeCabrillo)
#include "test_exchange_cabrillo.moc"
