#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "tools/PaletteFile.h"
#include "tools/ui/Palform.h"

class PalformTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QStringList loaded_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    void write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray contents(const char* name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    std::unique_ptr<Palform> maker() {
        loaded_.clear();
        return std::make_unique<Palform>(dir_.path(), path("Paltest.tmp"),
                                         [this](const QString& p) { loaded_.append(p); });
    }

private slots:
    void lines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("white") << "255 255 255" << QColor(255, 255, 255);
        QTest::newRow("entry text") << " 000 128 255" << QColor(0, 128, 255);
        QTest::newRow("extra parts") << "1 2 3 4" << QColor(1, 2, 3);
        QTest::newRow("two numbers") << "1 2" << QColor();
        QTest::newRow("out of range") << "256 0 0" << QColor();
        QTest::newRow("words") << "red green blue" << QColor();
    }
    void lines() {
        QFETCH(QString, line);
        QFETCH(QColor, colour);
        QCOMPARE(PaletteFile::colourOf(line).value_or(QColor()), colour);
    }

    void aHugeLineIsRefusedAndQuotedShort() {
        write("huge.pal", QByteArray(5'000'000, '1'));
        const PaletteFile::ReadResult read = PaletteFile::read(path("huge.pal"));
        QVERIFY(!read.ok);
        QVERIFY(read.error.size() < 200 + path("huge.pal").size());
    }

    void swatchClicksSaveWithoutTheLeadingBlank() {
        auto form = maker();
        form->pickForSwatch(0, Qt::white);
        form->pickForSwatch(2, QColor(0, 128, 255));
        QCOMPARE(form->list()->item(0)->text(), QStringLiteral(" 255 255 255"));
        QVERIFY(form->saveTo(path("mine.pal")));
        const QByteArray saved = contents("mine.pal");
        QVERIFY(saved.startsWith("255 255 255\r\n\r\n000 128 255\r\n"));
        QCOMPARE(saved.count("\r\n"), 20);
    }

    void clearListKeepsTwentyEntries() {
        auto form = maker();
        form->clearList();
        QCOMPARE(form->list()->count(), 20);
        form->pickForSwatch(19, Qt::red);  // after a clear the entry still exists
        QCOMPARE(form->list()->item(19)->text(), QStringLiteral(" 255 000 000"));
    }

    void twentyFiveLinesFillTheListAndLeaveTheSwatches() {
        QByteArray bytes;
        for (int i = 0; i < 25; ++i) {
            bytes += PaletteFile::lineOf(QColor(i, i, i)).toLatin1() + "\r\n";
        }
        write("long.pal", bytes);
        auto form = maker();
        const QColor before = form->swatchColour(3);
        QVERIFY(form->loadFrom(path("long.pal")));
        QCOMPARE(form->list()->count(), 25);
        QCOMPARE(form->swatchColour(3), before);
        form->update();
        QCOMPARE(form->swatchColour(3), QColor(3, 3, 3));
        QCOMPARE(form->swatchColour(19), QColor(19, 19, 19));
    }

    void updateOnAnEmptyListFillsWhite() {
        auto form = maker();
        form->update();
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(form->list()->item(i)->text(), QStringLiteral(" 255 255 255"));
            QCOMPARE(form->swatchColour(i), QColor(Qt::white));
        }
    }

    void showHandsTheTestFileToTheWaterfall() {
        auto form = maker();
        form->show_();  // an empty list: still written and loaded
        QCOMPARE(loaded_, QStringList{path("Paltest.tmp")});
        QCOMPARE(contents("Paltest.tmp"), QByteArray("\r\n").repeated(20));
        form->pickForSwatch(0, Qt::blue);
        form->show_();
        QVERIFY(contents("Paltest.tmp").startsWith("000 000 255\r\n"));
    }

    void clicksWithoutATargetDoNothing() {
        auto form = maker();
        form->pickForSwatch(1, Qt::green);
        form->list()->clearSelection();
        form->list()->setCurrentItem(nullptr);
        form->pickColour(Qt::red);
        form->apply();  // nothing selected
        form->moveEntry(1);
        QCOMPARE(form->list()->item(1)->text(), QStringLiteral(" 000 255 000"));
        form->list()->setCurrentRow(1);
        form->moveEntry(1);  // onto itself: kept
        QCOMPARE(form->list()->item(1)->text(), QStringLiteral(" 000 255 000"));
        form->list()->setCurrentRow(4);
        form->moveEntry(1);
        QCOMPARE(form->list()->item(4)->text(), QStringLiteral(" 000 255 000"));
        QVERIFY(form->list()->item(1)->text().isEmpty());
        form->apply();
        QCOMPARE(form->list()->item(4)->text(), QStringLiteral(" 255 000 000"));
    }

    void shippedPalettesRead() {
        const QDir pal(QStringLiteral(MORVIK_SOURCE_DIR "/data/Pal"));
        const QStringList files = pal.entryList({"*.pal"});
        QVERIFY(files.size() >= 4);
        for (const QString& name : files) {
            const PaletteFile::ReadResult read = PaletteFile::read(pal.filePath(name));
            QVERIFY2(read.ok, qPrintable(name));
            for (const QString& line : read.lines) {
                QVERIFY2(PaletteFile::colourOf(line), qPrintable(name + ": " + line));
            }
        }
    }
};

QTEST_MAIN(PalformTest)
#include "test_palform.moc"
