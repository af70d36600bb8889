/*
 * Checks the macro store and the set file format against a temporary settings folder. MacroBank
 * writes each macro under an operator application name through SettingsStore, so a fresh bank
 * built with the same name sees earlier writes. MacroSetFile writes a fixed-size file of 24
 * records of 520 bytes and loads it back. It refuses any other size and lists the records that
 * hold control bytes. The bank's colour, caption and first-index helpers are checked last.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/SettingsStore.h"
#include "macros/MacroBank.h"
#include "macros/MacroSetFile.h"

class MacroBankTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Every one of the kMacroCount slots gets its own title and a two-line text, so a swapped or
    // lost record changes the comparison.
    static MacroSetFile::Macros sample() {
        MacroSetFile::Macros macros;
        for (int n = 0; n < MacroBank::kMacroCount; ++n) {
            macros[n] = {QStringLiteral("T%1").arg(n),
                         QStringLiteral("<start>cq %1 de <mycall>\r\npse k<stop>").arg(n)};
        }
        return macros;
    }

private slots:
    // SettingsStore is pointed at the temporary folder before any bank is built, so no test reads
    // or writes real settings.
    void initTestCase() { SettingsStore::setFolder(dir_.path()); }

    void storeKeepsMacrosPerOperator() {
        MacroBank bank(operatorApplicationName("XY1AB"));
        QCOMPARE(bank.macro(10), MacroBank::Macro{});  // nothing built in
        bank.setMacro(10, {"CQ", "cq de <mycall> "});
        bank.setSetFileName("Contest");
        // A new bank for the same operator reads the stored values back, while a bank for another
        // operator stays empty.
        QCOMPARE(MacroBank(operatorApplicationName("XY1AB")).macro(10),
                 (MacroBank::Macro{"CQ", "cq de <mycall> "}));
        QCOMPARE(MacroBank(operatorApplicationName("XY1AB")).setFileName(), QStringLiteral("Contest"));
        QCOMPARE(MacroBank(operatorApplicationName("OZ1ABC")).macro(10), MacroBank::Macro{});
        // The store keeps the title in section Macro under the key "Title 10".
        QCOMPARE(SettingsStore::read(operatorApplicationName("XY1AB"), "Macro", "Title 10"),
                 QStringLiteral("CQ"));
    }

    void setFileRoundTripsByteForByte() {
        QString error;
        QVERIFY(MacroSetFile::save(path("set.txt"), sample(), &error));
        QFile file(path("set.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each record is 520 bytes whatever its text, so 24 records give 12480 bytes. Record 3
        // starts at offset 1560, and its first 20 bytes hold the title padded with blanks.
        QCOMPARE(bytes.size(), 24 * 520);
        QCOMPARE(bytes.mid(520 * 3, 20), QByteArray("T3").leftJustified(20, ' '));
        const MacroSetFile::LoadResult loaded = MacroSetFile::load(path("set.txt"));
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.macros, sample());
        QVERIFY(loaded.unusualBytes.isEmpty());
        // Saved again, the file is the same to the byte.
        QVERIFY(MacroSetFile::save(path("again.txt"), loaded.macros, &error));
        QFile again(path("again.txt"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);
    }

    void blanksAtTheEndsAreLostInASetFile() {
        MacroSetFile::Macros macros{};
        macros[0] = {"  title ", "text ends in a blank "};
        QVERIFY(MacroSetFile::save(path("blank.txt"), macros, nullptr));
        const auto loaded = MacroSetFile::load(path("blank.txt"));
        // Title and text are trimmed on load, so blanks at either end do not survive the round
        // trip.
        QCOMPARE(loaded.macros[0], (MacroBank::Macro{"title", "text ends in a blank"}));
    }

    void aFileOfAnotherSizeIsRefused_data() {
        QTest::addColumn<int>("size");
        // Only a file of exactly 24 * 520 bytes is accepted. Empty files, files one record short
        // and files one byte long all fail, and so does a missing file.
        QTest::newRow("empty") << 0;
        QTest::newRow("a text file") << 300;
        QTest::newRow("one record short") << 23 * 520;
        QTest::newRow("one byte long") << 24 * 520 + 1;
    }
    void aFileOfAnotherSizeIsRefused() {
        QFETCH(int, size);
        QFile file(path("other.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, 'x'));
        file.close();
        const MacroSetFile::LoadResult loaded = MacroSetFile::load(path("other.txt"));
        QVERIFY(!loaded.ok);
        QVERIFY2(loaded.error.contains("not a macro set file"), qPrintable(loaded.error));
        QVERIFY(!MacroSetFile::load(path("missing.txt")).ok);
    }

    void controlBytesLoadAndAreNamed() {
        QByteArray bytes(24 * 520, ' ');
        // Records 5 and 17 hold control bytes. They still load, but their indexes are listed in
        // unusualBytes, and the carriage return in record 2 is not listed.
        bytes[5 * 520 + 30] = '\x01';
        bytes[17 * 520 + 3] = '\x7f';
        bytes[2 * 520 + 25] = '\r';  // a line break of a multi-line macro is text
        QFile file(path("odd.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const MacroSetFile::LoadResult loaded = MacroSetFile::load(path("odd.txt"));
        QVERIFY(loaded.ok);
        QCOMPARE(loaded.unusualBytes, (QList<int>{5, 17}));
    }

    void bankColoursAndCaptions() {
        QCOMPARE(MacroBank::colourOf(0), QColor(192, 255, 192));
        QCOMPARE(MacroBank::colourOf(1), QColor(255, 255, 192));
        QCOMPARE(MacroBank::colourOf(2), QColor(255, 192, 192));
        // firstOf(1) is 8, so each bank spans eight buttons.
        QCOMPARE(MacroBank::firstOf(1) + 2, 10);  // button 2 of the Shift bank is macro 10
        QCOMPARE(MacroBank::captionOf(2), QStringLiteral("Ctrl"));
    }
};

QTEST_GUILESS_MAIN(MacroBankTest)
#include "test_macro_bank.moc"
