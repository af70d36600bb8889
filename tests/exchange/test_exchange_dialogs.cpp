// The export, import-with-preview and Cabrillo dialogs, driven by their object names.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "ExchangeFixture.h"
#include "exchange/AdifReader.h"
#include "exchange/ui/AdifExportDialog.h"
#include "exchange/ui/AdifImportDialog.h"
#include "exchange/ui/CabrilloHeaderDialog.h"

using namespace ExchangeFixture;

namespace {

template <class T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) {
        qFatal("no control %s", name);
    }
    return c;
}

void fill(const Logbook& log) {
    log.append(record({"DL1XYZ", "20240105-101530", "20m", "14070.150", "BPSK", "JO62QM"}));
    log.append(record({"G4ABC", "20240105-103000", "40m", "7040.150", "PSK63"}));
    log.append(record({"W1AW", "20240105-104500", "80m", "3580.150", "BPSK"}));
}

}  // namespace

class TestExchangeDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void exportTheViewersRows() {
        const Logbook log(dir_->filePath("OZ1ABC.dat"));
        fill(log);
        AdifExportDialog d(log.path(), {3, 1}, programFolder(), "", "JO65HP");
        QCOMPARE(child<QLabel>(d, "adifExportWhat")->text(),
                 QStringLiteral("The rows shown: 2 QSOs"));
        QCOMPARE(child<QLineEdit>(d, "adifExportCallsign")->text(), QStringLiteral("OZ1ABC"));
        QCOMPARE(child<QLineEdit>(d, "adifExportFile")->accessibleName(),
                 QStringLiteral("ADIF file"));
        const QString out = dir_->filePath("rows.adi");
        child<QLineEdit>(d, "adifExportFile")->setText(out);
        QSignalSpy done(&d, &AdifExportDialog::exported);
        child<QPushButton>(d, "adifExportRun")->click();
        QCOMPARE(done.count(), 1);
        QLabel* status = child<QLabel>(d, "adifExportStatus");
        QVERIFY2(status->text().startsWith("2 QSOs written"), qPrintable(status->text()));
        QCOMPARE(status->accessibleName(), status->text());
        const AdifFile file = AdifReader::read(out);
        QCOMPARE(file.records.size(), 2);
        QCOMPARE(file.records[0].value("CALL"), QStringLiteral("W1AW"));

        child<QLineEdit>(d, "adifExportLocator")->setText("nowhere");
        child<QPushButton>(d, "adifExportRun")->click();
        QCOMPARE(status->text(), QStringLiteral("\"nowhere\" is no locator"));
        QCOMPARE(done.count(), 1);
    }

    void importShowsThePreviewFirst() {
        const Logbook source(dir_->filePath("SOURCE.dat"));
        fill(source);
        const QString adi = dir_->filePath("in.adi");
        AdifExportDialog e(source.path(), {}, programFolder(), "SM5XYZ", "JO89XX");
        child<QLineEdit>(e, "adifExportFile")->setText(adi);
        child<QPushButton>(e, "adifExportRun")->click();

        const Logbook log(dir_->filePath("OZ1ABC.dat"));
        log.append(*source.read(2));  // already logged: a duplicate
        AdifImportDialog d(log.path(), programFolder(), "JO65HP");
        QPushButton* run = child<QPushButton>(d, "adifImportRun");
        QVERIFY(!run->isEnabled());
        d.setInputPath(adi);
        QTableWidget* rows = child<QTableWidget>(d, "adifImportRows");
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("DL1XYZ"));
        QCOMPARE(rows->item(1, 2)->text(), QStringLiteral("W1AW"));
        QCOMPARE(child<QLabel>(d, "adifImportStatus")->text(),
                 QStringLiteral("3 QSOs in the file, 1 duplicates skipped, 2 to add"));
        QCOMPARE(log.count(), 1);  // the preview writes nothing
        QVERIFY(run->isEnabled());

        QSignalSpy imported(&d, &AdifImportDialog::imported);
        run->click();
        QCOMPARE(imported.count(), 1);
        QCOMPARE(imported[0][0].toInt(), 2);
        QCOMPARE(imported[0][1].toInt(), 2);
        QCOMPARE(log.count(), 3);
        QCOMPARE(child<QLabel>(d, "adifImportStatus")->text(),
                 QStringLiteral("2 QSOs added as records 0002-0003, 1 duplicates skipped"));
        QVERIFY(!run->isEnabled());  // a second click cannot add them twice
    }

    void badFileCannotBeImported() {
        const Logbook log(dir_->filePath("OZ1ABC.dat"));
        AdifImportDialog d(log.path(), programFolder(), "JO65HP");
        d.setInputPath(fixture("truncated.adi"));
        QVERIFY(!child<QPushButton>(d, "adifImportRun")->isEnabled());
        QVERIFY(child<QLabel>(d, "adifImportStatus")->text().startsWith("line 3, field NAME:"));
        QCOMPARE(child<QTableWidget>(d, "adifImportRows")->rowCount(), 0);

        d.setInputPath(fixture("long_fields.adi"));
        QVERIFY(child<QPlainTextEdit>(d, "adifImportNotes")->toPlainText().contains("cut to 10"));
        QVERIFY(child<QPushButton>(d, "adifImportRun")->isEnabled());
        child<QLineEdit>(d, "adifImportFile")->setText(fixture("latin1.adi"));
        QVERIFY(!child<QPushButton>(d, "adifImportRun")->isEnabled());  // preview first
        QCOMPARE(log.count(), 0);
    }

    void cabrilloHeaderAsksTheContest() {
        const Logbook contest(dir_->filePath("contest.log"));
        contest.append(
            record({"DL1XYZ", "20240302-120512", "20m", "14070.150", "BPSK", "", "", "1"}));
        CabrilloHeaderDialog d(contest.path(), "OZ1ABC", "JO65HP");
        const QString out = dir_->filePath("out.cbr");
        child<QLineEdit>(d, "cabrilloFile")->setText(out);
        child<QPushButton>(d, "cabrilloRun")->click();
        QCOMPARE(child<QLabel>(d, "cabrilloStatus")->text(),
                 QStringLiteral("Not written: the contest name is missing"));
        QVERIFY(!QFile::exists(out));

        child<QLineEdit>(d, "cabrilloContest")->setText("EU-PSK-DX");
        child<QComboBox>(d, "cabrilloPower")->setCurrentText("QRP");
        child<QComboBox>(d, "cabrilloQsoMode")->setCurrentText("DG");
        QCOMPARE(child<QComboBox>(d, "cabrilloPower")->accessibleName(),
                 QStringLiteral("Category power"));
        child<QPushButton>(d, "cabrilloRun")->click();
        const QByteArray text = fileBytes(out);
        QVERIFY(text.contains("CATEGORY-POWER: QRP\r\n"));
        QVERIFY(text.contains("GRID-LOCATOR: JO65HP\r\n"));
        QVERIFY(text.contains("QSO: 14070 DG 2024-03-02 1205 OZ1ABC "));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestExchangeDialogs)
#include "test_exchange_dialogs.moc"
