#include <QtTest>

#include "ReviewFixture.h"
#include "core/BlankText.h"
#include "geo/Pelkor.h"
#include "lists/DxccList.h"
#include "review/LogRecordEditor.h"

namespace {
const QString kList = QStringLiteral(MORVIK_BUILD_DIR "/Lister/dxcc.lst");
const LogRecordEditor::Context kContext{kList, QStringLiteral("JO65HP")};
const QString kLine = QStringLiteral("JO65HP -> JO40AA - 600 Km 220\u00b0");

// The distance line the locator component gives for JO65HP to JO40AA.
QString realLine() {
    Pelkor p;
    p.setFromLocator(QStringLiteral("JO65HP"));
    p.setToLocator(QStringLiteral("JO40AA"));
    return QStringLiteral("JO65HP -> JO40AA - %1 Km %2\u00b0").arg(p.Distance()).arg(p.Bearing());
}

LogRecordEditor editorFor(const Contact& c, int n = 12) {
    return LogRecordEditor(n, recordOf(c), kContext);
}
}  // namespace

class TestReviewEditor : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheRecord() {
        const LogRecordEditor e = editorFor({"OZ1ABC", kOz, "Ole", "", "", kLine});
        QCOMPARE(LogRecordEditor::title(0), QStringLiteral("QSO # *"));
        QCOMPARE(e.value(0), QStringLiteral("QSO # - 0012"));
        const QStringList titles = {"Time / Date",   "Callsign",  "Name",       "QTH",
                                    "RSTS",          "RSTR",      "Band",       "Qso Freq",
                                    "QSO# Received", "DXCC",      "WW-Locator", "Info",
                                    "Latitude",      "Longitude", "TX Power",   "IOTA",
                                    "PSK Mode",      "IMD Value", "Audio Freq"};
        for (int row = 1; row < LogRecordEditor::kRows; ++row) {
            QCOMPARE(LogRecordEditor::title(row), titles.at(row - 1));
        }
        QCOMPARE(e.value(1), QStringLiteral("20240105-101500"));
        QCOMPARE(e.value(2), QStringLiteral("OZ1ABC"));
        QCOMPARE(e.value(7), QStringLiteral("20m PSK31"));
        QCOMPARE(e.value(11), kLine);
        QCOMPARE(e.value(19), QStringLiteral("1000"));
        // Unchanged values give back the same record.
        QCOMPARE(e.record(), recordOf({"OZ1ABC", kOz, "Ole", "", "", kLine}));
        for (int row : {0, 8, 10, 13, 14}) {
            QVERIFY(!LogRecordEditor::isEditable(row));
        }
        QVERIFY(LogRecordEditor::hasList(7) && LogRecordEditor::hasList(17));
        QCOMPARE(LogRecordEditor::nextRow(19), 1);
        QCOMPARE(LogRecordEditor::nextRow(3), 4);
    }

    void callsignRecomputesTheEntity() {
        LogRecordEditor e = editorFor({"OZ1ABC", kOz});
        e.enterText(2, QStringLiteral("dl1abc"));
        QCOMPARE(e.value(2), QStringLiteral("DL1ABC"));
        QCOMPARE(e.value(10), trimBlanks(DxccList::match(kList, "DL1ABC")->boxText()));
        QVERIFY(e.value(10).startsWith(QStringLiteral("DL    EU Fed. Rep. of Germany")));
        QCOMPARE(e.value(13), QStringLiteral("51.00.00N"));
        QCOMPARE(e.value(14), QStringLiteral("010.00.00E"));
        QCOMPARE(e.record().field(LogField::Dxcc), QStringLiteral("DL    EU Fed. Rep. of Ger"));
        // A prefix the list does not know leaves the entity and its position alone.
        e.enterText(2, QStringLiteral("QQ1AA"));
        QCOMPARE(e.value(2), QStringLiteral("QQ1AA"));
        QVERIFY(e.value(10).startsWith(QStringLiteral("DL ")));
        QCOMPARE(e.value(13), QStringLiteral("51.00.00N"));
    }

    // Only the other station's locator is edited; the line is rebuilt from the own locator.
    void locatorEditsTheOtherStationOnly_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("result");
        QTest::newRow("line rebuilt") << kLine << "JO40AA"
                                      << "JO40AA" << realLine();
        QTest::newRow("lower case") << ""
                                    << "jo40aa"
                                    << "" << realLine();
        QTest::newRow("empty stays empty") << kLine << "  "
                                           << "JO40AA"
                                           << "";
        QTest::newRow("no locator") << ""
                                    << "Paris"
                                    << ""
                                    << "PARIS";
        QTest::newRow("plain locator") << "JO40AA"
                                       << "JO40AA"
                                       << "JO40AA" << realLine();
    }
    void locatorEditsTheOtherStationOnly() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, result);
        LogRecordEditor e = editorFor({"OZ1ABC", kOz, "", "", "", stored});
        QCOMPARE(e.editStart(11, QStringLiteral(" ")), offered);
        QCOMPARE(e.editStart(11, QStringLiteral("j")), QStringLiteral("J"));
        e.enterText(11, typed);
        QCOMPARE(e.value(11), result);
        QCOMPARE(e.record().trimmed(LogField::Locator), result);
    }

    void editStartsWithTheKeyOrTheValue() {
        const LogRecordEditor e = editorFor({"OZ1ABC", kOz, "Ole"});
        QCOMPARE(e.editStart(3, QStringLiteral("k")), QStringLiteral("k"));
        QCOMPARE(e.editStart(2, QStringLiteral("k")), QStringLiteral("K"));
        QCOMPARE(e.editStart(3, QStringLiteral(" ")), QStringLiteral("Ole"));
        QCOMPARE(e.editStart(3, QStringLiteral("\b")), QStringLiteral("Ole"));
    }

    void bandAndModeComeFromListLines() {
        LogRecordEditor e = editorFor({"OZ1ABC", kOz});
        e.chooseListLine(7, QStringLiteral("40m;PSK31;7040.150"));
        QCOMPARE(e.value(7), QStringLiteral("40mPSK31"));
        QCOMPARE(e.value(8), QStringLiteral("7040.150"));
        e.chooseListLine(17, QStringLiteral("QPSK USB"));
        QCOMPARE(e.value(17), QStringLiteral("QPSK USB"));
        const LogRecord r = e.record();
        QCOMPARE(r.trimmed(LogField::Band), QStringLiteral("40mPSK31"));
        QCOMPARE(r.trimmed(LogField::QsoFrequency), QStringLiteral("7040.150"));
        QCOMPARE(r.trimmed(LogField::Mode), QStringLiteral("QPSK USB"));

        const QStringList modes = LogRecordEditor::readListFile(
            QStringLiteral(MORVIK_SOURCE_DIR "/data/Lister/Modes.lst"));
        QCOMPARE(modes.first(), QStringLiteral("BPSK"));
        QVERIFY(modes.contains(QStringLiteral("PSK63")));
        QVERIFY(LogRecordEditor::readListFile(QStringLiteral("/nonexistent/Modes.lst")).isEmpty());
    }

    void longValuesAreCutWhenSaved() {
        LogRecordEditor e = editorFor({"OZ1ABC", kOz});
        e.enterText(2, QStringLiteral("OZ1ABCDEFGHIJ"));
        e.enterText(18, QStringLiteral("123"));
        QCOMPARE(e.record().field(LogField::Callsign), QStringLiteral("OZ1ABCDEFG"));
        QCOMPARE(e.record().field(LogField::ImdValue), QStringLiteral("12"));
    }
};

QTEST_GUILESS_MAIN(TestReviewEditor)
#include "test_review_editor.moc"
